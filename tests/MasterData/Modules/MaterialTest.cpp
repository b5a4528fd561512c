/*
 * Tests on one SQLite database what a material gets from its surroundings when it is saved, and
 * what a saved price passes on to the order items. The settings are stored before the module is
 * created, and the posted material stays the current record, so the tests read its fields straight
 * after the post. Results that must have reached the tables are counted in SQL.
 */
#include "MasterData/Modules/DMMaterial.h"
#include "MasterData/Modules/Support/MasterDataSchema.h"
#include "MasterData/Modules/DMOrder.h"
#include "MasterDataFixture.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Settings/Store/DMAppSettings.h"

namespace {

class MaterialTest : public MasterDataFixture {
protected:
    void SetUp() override
    {
        MasterDataFixture::SetUp();
        useFreshSqliteFile();
        connected();
        UpdateMasterDataSchemas();
        TDMOrder::UpdateSchema(); // the order items that a price update writes
        TDMAppSettings store;
        store.WriteString(QStringLiteral("WeighOut"), QStringLiteral("DefaultTicketTable"), QStringLiteral("shipment_ticket"));
        store.WriteString(QStringLiteral("WeighOut"), QStringLiteral("DefaultTicketUnit"), QStringLiteral("kg"));
        store.WriteString(QStringLiteral("WeighOut"), QStringLiteral("DefaultInvoiceUnit"), QStringLiteral("MT"));
        materials.reset(Ui::Create<TDMMaterial>(nullptr));
        materials->QueryMaterial->open();
    }

    void TearDown() override
    {
        materials.reset();
        MasterDataFixture::TearDown();
    }

    Data::Field *field(const char *name) const { return materials->QueryMaterial->fieldByName(QLatin1String(name)); }

    // Only the code and the description are filled in; whatever else the record holds after the
    // post was not set by the test.
    void addMaterial(const QString &code)
    {
        materials->QueryMaterial->insert();
        field("material_code")->setAsString(code);
        field("description")->setAsString(code + QStringLiteral(" stone"));
        materials->QueryMaterial->post();
    }

    std::unique_ptr<TDMMaterial> materials;
};

TEST_F(MaterialTest, ANewMaterialTakesThisComputersUnitsAndTicketTable)
{
    addMaterial(QStringLiteral("GRAVEL"));
    EXPECT_EQ(field("ticket_table")->asString(), QStringLiteral("shipment_ticket"));
    EXPECT_EQ(field("ticket_unit")->asString(), QStringLiteral("kg"));
    EXPECT_EQ(field("invoice_unit")->asString(), QStringLiteral("MT"));
    // No cost unit is set in SetUp; the new material's comes out equal to the invoice unit.
    EXPECT_EQ(field("cost_unit")->asString(), QStringLiteral("MT"));
    EXPECT_TRUE(field("source")->isNull()) << "no material has a source yet: none is made up";
    EXPECT_EQ(field("print_ticket")->asInteger(), 1);
    EXPECT_EQ(field("print_barcode")->asInteger(), 0);
    EXPECT_DOUBLE_EQ(field("unit_price")->asFloat(), 0);
    EXPECT_EQ(column(materials->FDMemTableDescription, "description"), QStringList{"GRAVEL stone"});

    // An empty cost unit is completed from the invoice unit before the save on SQLite.
    materials->QueryMaterial->edit();
    field("invoice_unit")->setAsString(QStringLiteral("IT"));
    field("cost_unit")->setAsString(QString());
    materials->QueryMaterial->post();
    // Read from the table, not from the field, so IT must have been stored and not merely shown.
    EXPECT_EQ(scalar(module->GetConnection(), QStringLiteral("SELECT cost_unit FROM vndrel30_material")).toString(), QStringLiteral("IT"));

    // A container added while the material is shown belongs to it.
    appendRow(materials->QueryMaterialContainer, {{"description", QStringLiteral("Tote")}, {"tare", 40}});
    // The row above names no material, so the join finds it only if material_row_id was filled in
    // for it.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM vndrel30_material_container c JOIN vndrel30_material m ON m.row_id = c.material_row_id")), 1);
}

// A change of a price offers to carry the prices into the order items of that material only.
TEST_F(MaterialTest, APriceChangeUpdatesTheOrderItemsOfThatMaterialWhenTheUserAgrees)
{
    addMaterial(QStringLiteral("SAND"));
    addMaterial(QStringLiteral("GRAVEL"));
    // GRAVEL was added last and is the current record, so this is its row id. Two items get that
    // id and the third an id 1000 higher, which belongs to neither material.
    const int gravel = field("row_id")->asInteger();
    module->GetConnection()->execSQL(QStringLiteral("INSERT INTO vndrel30_contract_item (material_row_id, unit_price) VALUES (%1, 1), (%1, 1), (%2, 1)")
                                         .arg(gravel)
                                         .arg(gravel + 1000));
    answerer->setButton(Ui::mbYes);

    materials->QueryMaterial->edit();
    field("description")->setAsString(QStringLiteral("Pea gravel"));
    materials->QueryMaterial->post();
    EXPECT_TRUE(dialogs().isEmpty()) << "a description is no price";

    ASSERT_TRUE(materials->QueryMaterial->locate(QStringLiteral("material_code"), QStringLiteral("GRAVEL")));
    materials->QueryMaterial->edit();
    // Two prices change in one post and one question is asked; Yes carries both into the two
    // GRAVEL items, while the third item keeps its price of 1.
    field("minimum_charge")->setAsFloat(25);
    field("unit_price")->setAsFloat(12.5);
    materials->QueryMaterial->post();
    ASSERT_EQ(dialogs().size(), 1);
    EXPECT_TRUE(dialogs().first().contains(QStringLiteral("GRAVEL")));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM vndrel30_contract_item WHERE unit_price = 12.5 AND minimum_charge = 25")), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM vndrel30_contract_item WHERE unit_price = 1")), 1);

    // With No the material's price becomes 14 and the items stay at 12.5; the count of 2 dialogs
    // includes the first question.
    answerer->setButton(Ui::mbNo);
    materials->QueryMaterial->edit();
    field("unit_price")->setAsFloat(14);
    materials->QueryMaterial->post();
    EXPECT_EQ(dialogs().size(), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM vndrel30_contract_item WHERE unit_price = 14")), 0);
}

TEST_F(MaterialTest, OnlyAnEmptyDescriptionIsRefused)
{
    // Two blanks pass: the text is not trimmed before it is tested for being empty.
    EXPECT_THROW(TDMMaterial::ValidateDescription(QString()), VdError);
    EXPECT_NO_THROW(TDMMaterial::ValidateDescription(QStringLiteral("  ")));
}

} // namespace
