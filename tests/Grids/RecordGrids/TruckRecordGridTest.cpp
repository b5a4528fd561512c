/*
 * Checks which rows, cell captions and data bindings the truck and trailer set-up procedures give
 * a vertical grid. The fixture puts one-record in-memory tables behind three data sources of a
 * truck module; a test then runs a set-up procedure against that module and compares the grid with
 * expected lines of text made by describe(). The truck_id in a table's record tells which list the
 * grid ended up bound to. Tests that need a missing field swap the truck source's table before
 * they run the procedure, because set-up reads the fields of the table bound at that moment.
 */
#include <gtest/gtest.h>

#include "Grids/InitVerticalGrid.h"
#include "RecordGridModules.h"
#include "ModuleFixtures.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Ui/VerticalGrid/VerticalGrid.h"

namespace {

using Kind = Ui::VerticalGridRow::Kind;

// truck_id has to stay first, because makeTable() writes the id into column 0. Tests copy this
// list and take names out of it to get a table that lacks a field.
const QStringList TruckFields = {
    "truck_id", "owner", "driver", "description", "vehicle_type", "tare", "tare_date", "manual_tare",
    "days_since_last_tared", "agw", "allow_overloads", "rgw", "allowed", "vehicle_licence", "vehicle_licence_expiry",
    "vehicle_registration", "image_driver_signature", "use_image_driver_signature", "customer_id", "use_last_customer_id",
    "contract_id", "use_last_contract", "contract_item", "use_last_contract_item", "zone", "use_last_zone", "trailer_1",
    "trailer_1_tare", "trailer_2", "trailer_2_tare", "phone1_description", "phone1", "phone2_description", "phone2",
    "contact_name", "contact_email", "contact_other", "payroll_code", "use_stored_tare",
    "row_id"}; // the signature detail of the truck list follows it by row_id

// The table is handed to the owner when it is constructed, and the tests keep plain pointers that
// they don't delete.
Data::MemTable *makeTable(QObject *owner, const QStringList &fields, const QString &truckId)
{
    auto *table = new Data::MemTable(owner);
    for (const QString &name : fields)
        table->addFieldDef(name, Data::FieldType::String, 20);
    table->open();
    // The record is as long as the field list and its values start as invalid QVariants, so
    // columns other than the first carry no data. An empty field list would put row[0] out of
    // range.
    QVariantList row(fields.size());
    row[0] = truckId;
    table->appendRecord(row);
    return table;
}

// Category captions start at the margin and rows are indented by two spaces, which is how the
// tests tell them apart. A cell on manual_tare with the caption Tare Method that can't be edited
// becomes: manual_tare "Tare Method" ro. Cells of one row are joined by a plus sign.
QStringList describe(Ui::VerticalGrid &grid)
{
    QStringList lines;
    for (const Ui::VerticalGridRow *row : grid.allRows()) {
        if (row->kind() == Kind::Category) {
            lines << row->caption;
        } else if (row->kind() == Kind::MultiEditor) {
            QStringList cells;
            for (const auto &cell : row->cells) {
                // A cell without a field still takes its place in the line, as in "agw+(none)".
                QString text = cell.fieldName.isEmpty() ? QStringLiteral("(none)") : cell.fieldName;
                if (!cell.caption.isEmpty())
                    text += QStringLiteral(" \"%1\"").arg(cell.caption);
                if (!cell.properties.editing)
                    text += QStringLiteral(" ro");
                cells << text;
            }
            lines << QStringLiteral("  ") + cells.join(QLatin1Char('+'));
        } else {
            // A plain row yields its field name alone, so a comparison says nothing about its
            // caption or whether it can be edited.
            lines << QStringLiteral("  ") + row->fieldName;
        }
    }
    return lines;
}

class TruckInspectorTest : public InspectorModuleTest {
protected:
    void SetUp() override
    {
        InspectorModuleTest::SetUp();
        // The module comes before the tables because it is their owner.
        truckModule = make<TDMTruck>(0);
        trucks = makeTable(truckModule, TruckFields, QStringLiteral("T-17"));
        truckSource = bindSource(truckModule, QStringLiteral("DataSourceTruck"), trucks);
        // Both trailer tables have the same fields as the truck table, so the ids TR-1 and TR-2
        // are what tells the three lists apart.
        bindSource(truckModule, QStringLiteral("DataSourceTrailer1"), makeTable(truckModule, TruckFields, QStringLiteral("TR-1")));
        bindSource(truckModule, QStringLiteral("DataSourceTrailer2"), makeTable(truckModule, TruckFields, QStringLiteral("TR-2")));
    }

    QWidget form;
    // The form owns the grid as its child. It is declared first because members are initialised in
    // order of declaration.
    Ui::VerticalGrid *grid = new Ui::VerticalGrid(&form);
    TDMTruck *truckModule = nullptr;
    Data::MemTable *trucks = nullptr;
    Data::DataSource *truckSource = nullptr;
};

TEST_F(TruckInspectorTest, TheTruckInspectorsCategoriesAndRows)
{
    int heard = 0;
    // Connected before the set-up so that the count covers the whole build.
    QObject::connect(truckSource, &Data::DataSource::dataChange, [&] { ++heard; });
    InitVerticalGridTruck(grid, truckModule, QString());
    EXPECT_EQ(heard, 0); // the truck list's listeners heard nothing of the build
    const QStringList rows = describe(*grid);
    // The pattern keeps lines that begin with something other than a space, which are the category
    // captions. Their order is compared too.
    EXPECT_EQ(rows.filter(QRegularExpression(QStringLiteral("^\\S"))),
              (QStringList{"General", "Weights", "Licencing", "Identification", "Auto Recall", "Trailers",
                           "Contact Information", "Unattended"}));
    // These are samples and are looked up by whole line, so a changed caption, read-only mark or
    // order of cells fails here, while a change to a row not listed goes unnoticed.
    for (const char *line : {"  tare+tare_date ro", "  manual_tare \"Tare Method\" ro+days_since_last_tared ro",
                             "  agw+allow_overloads", "  rgw+allowed ro", "  zone+use_last_zone \"Recall\"",
                             "  trailer_2+trailer_2_tare", "  payroll_code", "  use_stored_tare"})
        EXPECT_TRUE(rows.contains(QString::fromLatin1(line))) << line;
    EXPECT_EQ(grid->dataSource(), truckSource);
    // Set-up must leave the table's controls enabled and the source's signals flowing. The edit of
    // owner below shows the latter: if the source were still blocked, heard would stay at 0.
    EXPECT_FALSE(trucks->controlsDisabled());
    trucks->first();
    trucks->edit();
    trucks->fieldByName(QStringLiteral("owner"))->setValue(QStringLiteral("Prairie"));
    EXPECT_GT(heard, 0); // and hear again afterwards
}

// A row of several cells is captioned by its cells: their own captions, else their fields' labels.
TEST_F(TruckInspectorTest, RowsOfSeveralCellsShowTheCaptionsOfTheirCells)
{
    // The label is set before the build. The header then starts with "Tare", while tare_date,
    // which was given no label, appears under its field name.
    trucks->fieldByName(QStringLiteral("tare"))->setDisplayLabel(QStringLiteral("Tare"));
    InitVerticalGridTruck(grid, truckModule, QString());
    QStringList captions;
    QAbstractItemModel *model = grid->model();
    for (int category = 0; category < model->rowCount(); ++category) {
        const QModelIndex parent = model->index(category, 0);
        for (int child = 0; child < model->rowCount(parent); ++child) {
            const QModelIndex header = model->index(child, 0, parent);
            // The cast relies on the model keeping a pointer to the row in each index it hands
            // out. The two loops reach categories and their direct children, no deeper.
            if (static_cast<Ui::VerticalGridRow *>(header.internalPointer())->kind() == Kind::MultiEditor)
                captions << header.data().toString();
        }
    }
    // manual_tare shows the caption of its cell, "Tare Method", and days_since_last_tared falls
    // back to its field name.
    EXPECT_EQ(captions.mid(0, 2), (QStringList{"Tare / tare_date", "Tare Method / days_since_last_tared"}));
    EXPECT_TRUE(captions.contains(QStringLiteral("zone / Recall"))) << captions.join(", ").toStdString();
    EXPECT_FALSE(captions.contains(QString())) << captions.join(", ").toStdString();
}

TEST_F(TruckInspectorTest, TheUnattendedRowsAreOptional)
{
    QStringList fields = TruckFields;
    fields.removeAll(QStringLiteral("payroll_code"));
    fields.removeAll(QStringLiteral("use_stored_tare"));
    truckSource->setDataSet(makeTable(truckModule, fields, QStringLiteral("T-9")));
    InitVerticalGridTruck(grid, truckModule, QString());
    // With both fields gone the category stays as a heading without rows, so its caption is the
    // last line. Missing fields are tolerated here, unlike vehicle_registration in the last test.
    EXPECT_EQ(describe(*grid).last(), QStringLiteral("Unattended"));
}

TEST_F(TruckInspectorTest, TrailerInspectorsBindTheirOwnList)
{
    const QList<QPair<TInitVerticalGridProc, QString>> cases = {{InitVerticalGridTrailer1, QStringLiteral("TR-1")},
                                                                {InitVerticalGridTrailer2, QStringLiteral("TR-2")}};
    // The same grid is set up twice without being cleared in between. As the whole list of rows is
    // compared, the second pass also shows that set-up replaces the rows of the first.
    for (const auto &[setUp, expected] : cases) {
        setUp(grid, truckModule, QString());
        ASSERT_NE(grid->dataSet(), nullptr);
        EXPECT_EQ(grid->dataSet()->fieldByName(QStringLiteral("truck_id"))->asString(), expected);
        EXPECT_EQ(describe(*grid),
                  (QStringList{"General", "  truck_id", "  owner", "  description", "  vehicle_type", "Licencing",
                               "  vehicle_licence+vehicle_licence_expiry", "  vehicle_registration", "Weights",
                               "  tare+manual_tare \"Tare Method\" ro", "  tare_date ro+days_since_last_tared ro",
                               "  agw+(none)", "  rgw+allowed ro"}));
        // Plain rows have no name and show their field's label.
        const Ui::VerticalGridRow *first = grid->allRows().at(1);
        // Row 0 of the list is the category General, so at(1) is the plain truck_id row.
        EXPECT_TRUE(first->objectName().isEmpty());
        EXPECT_EQ(grid->model()->index(0, 0, grid->model()->index(0, 0)).data().toString(), QStringLiteral("truck_id"));
    }
}

TEST_F(TruckInspectorTest, AnOwnerOfAnotherClassLeavesTheGridEmpty)
{
    TDMOrder order;
    // The source has the name that the truck set-up works with, but it is given to an order
    // module. An empty grid therefore comes from the class of the owner and not from a source that
    // can't be found.
    auto *source = new Data::DataSource(trucks, &order);
    source->setObjectName(QStringLiteral("DataSourceTruck"));
    for (const TInitVerticalGridProc &setUp : {TInitVerticalGridProc(InitVerticalGridTruck),
                                               TInitVerticalGridProc(InitVerticalGridTrailer1),
                                               TInitVerticalGridProc(InitVerticalGridTrailer2)}) {
        setUp(grid, &order, QString());
        EXPECT_EQ(grid->rowCount(), 0);
        EXPECT_EQ(grid->dataSource(), nullptr);
    }
}

TEST_F(TruckInspectorTest, AMissingFieldRestoresControlsAndListeners)
{
    QStringList fields = TruckFields;
    fields.removeAll(QStringLiteral("vehicle_registration"));
    auto *table = makeTable(truckModule, fields, QStringLiteral("T-3"));
    truckSource->setDataSet(table);
    // The exception leaves the procedure midway through the build, so the two checks below show
    // that it puts the controls and signals back on the way out. They look at the swapped-in
    // table, not at trucks.
    EXPECT_THROW(InitVerticalGridTruck(grid, truckModule, QString()), VdError);
    EXPECT_FALSE(table->controlsDisabled());
    EXPECT_FALSE(truckSource->signalsBlocked());
}

} // namespace
