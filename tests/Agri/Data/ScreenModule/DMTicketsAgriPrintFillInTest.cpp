/*
 * Follows values from the screen's editors into the ticket in progress, the row being inserted in
 * QueryTicketScratchPad. Editors are made from the module's repository items and bound to pad
 * fields, text is typed into them, and the tests read the Found flags and the fields. Field rules
 * are also tried by setting the field directly, as the screen does when a box is left. Every test
 * starts with the pad in a new, unposted row.
 */
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <gtest/gtest.h>

#include "AgriPrintFixture.h"
#include "Platform/Sys/Program/VdError.h"
#include "Platform/Ui/DataControls/EditRepository.h"
#include "Settings/Store/AppSettings.h"
#include "Tickets/Screen/Data/TicketsPrintOrderLists.h"

namespace {

class AgriPrintTicketInProgress : public AgriPrintFixture {
protected:
    void SetUp() override
    {
        AgriPrintFixture::SetUp();
        useEngine(TicketEngine::SQLite);
        connectWithTables({"grain_a"});
        // The module takes its order lists from this factory, so it is set before makeAgri(). The
        // lambda reads dryingSource when it is called, which is why the drying table can be filled
        // in further down, provided that happens before the module is built.
        TTicketOrderLists::DefaultFactory() = [this](TDMTruck *) {
            auto lists = orderLists.lists();
            lists->DataSourceMaterialDrying = dryingSource;
            return lists;
        };
        drying = orderLists.table("Drying", {"moisture_text"}, {});
        // The table comes with a text field only. Fields can be redefined only while it is closed,
        // so it is closed, given three number fields and opened again.
        drying->close();
        drying->clearFieldDefs();
        drying->addFieldDef("moisture", Data::FieldType::Float);
        drying->addFieldDef("shrinkage", Data::FieldType::Float);
        drying->addFieldDef("drying_cost", Data::FieldType::Float);
        drying->open();
        // The table has two steps: moisture 14.5 with shrinkage 1.25 and cost 0.04, and moisture
        // 16 with 3.5 and 0.09. Anything between or beside them is no step.
        drying->appendRecord({14.5, 1.25, 0.04});
        drying->appendRecord({16.0, 3.5, 0.09});
        dryingSource = orderLists.sources["Drying"];
        makeAgri();
        db()->execSQL("INSERT INTO vndrel30_truck (truck_id, owner, vehicle_type, tare) VALUES ('T1', 'OWN1', 'TRI', 12000), "
                      "('TR1', 'TOWN', 'TRAILER', 3000)");
        // The screen opens the truck lists before the ticket in progress.
        agri->DMTruck->OpenQueries();
        // The truck and trailer went in by plain SQL, so the list is read again to hold them.
        agri->DMTruck->QueryTruck->refresh();
        pad()->open();
        // The new row takes its defaults here, and it leaves the pad in insert state, which the
        // lookups need to act on typed text.
        pad()->append();
    }

    Data::Query *pad() { return agri->QueryTicketScratchPad; }
    Data::Field *padField(const char *name) { return pad()->fieldByName(QString::fromLatin1(name)); }

    // An editor of the item as the screen binds it to a field of the ticket in progress.
    QComboBox *lookupEditor(Ui::EditRepositoryItem *item, const char *field)
    {
        // The widget has no parent, so the editors list owns it and keeps it alive through the
        // test.
        editors.emplace_back(item->createEditor(nullptr));
        auto *combo = qobject_cast<QComboBox *>(editors.back().get());
        TDMTicketsPrint::SetLookupEditorBinding(combo, item, agri->DataSourceTicketScratchPad, field);
        // QComboBox ignores setEditText() unless it is editable.
        combo->setEditable(true);
        return combo;
    }

    QLineEdit *textEditor(Ui::EditRepositoryItem *item, const char *field)
    {
        editors.emplace_back(item->createEditor(nullptr));
        auto *line = qobject_cast<QLineEdit *>(editors.back().get());
        TDMTicketsPrint::SetLookupEditorBinding(line, item, agri->DataSourceTicketScratchPad, field);
        return line;
    }

    // Typed over whatever the editor showed (a combo shows its list's first key when made).
    static void type(QComboBox *combo, const QString &text)
    {
        // A line edit signals only a real change of text. Without the clearing, typing "TR1" a
        // second time, as the closed-list check does, would go unnoticed.
        combo->setEditText(QString());
        combo->setEditText(text);
    }

    static void focus(QWidget *editor)
    {
        // Focus goes only to a shown widget in an active window, and it arrives with the events
        // processed here. Some platforms grant none, so tests that depend on it ask hasFocus()
        // first.
        editor->show();
        editor->activateWindow();
        editor->setFocus();
        QCoreApplication::processEvents();
    }

    TicketsPrintOrderLists orderLists;
    Data::MemTable *drying = nullptr;
    Data::DataSource *dryingSource = nullptr;
    std::vector<std::unique_ptr<QWidget>> editors;
};

TEST_F(AgriPrintTicketInProgress, TypedLookupsAreMatchedAgainstTheirListsOnlyWhileTheTicketIsEdited)
{
    QComboBox *truck = lookupEditor(agri->cxEditRepositoryTicketLookupComboBoxTruckID, "truck_id");
    type(truck, "T1");
    EXPECT_TRUE(agri->TruckFound);
    focus(truck);
    type(truck, "NEW-TRUCK");
    EXPECT_FALSE(agri->TruckFound);
    // The flag follows typing with or without focus, but the field is checked only where the
    // editor really had it.
    if (truck->hasFocus()) {
        EXPECT_EQ(padField("truck_id")->asString(), "NEW-TRUCK") << "the typed text stays on the ticket";
    }
    QComboBox *trailer = lookupEditor(agri->cxEditRepositoryTicketLookupComboBoxTrailer1, "trailer_1");
    type(trailer, "TR1");
    EXPECT_TRUE(agri->Trailer1Found);
    agri->DMTruck->DataSourceTrailer1->dataSet()->close();
    type(trailer, "TR1");
    EXPECT_FALSE(agri->Trailer1Found) << "a closed trailer list holds nothing";

    QComboBox *customer = lookupEditor(agri->cxEditRepositoryTicketLookupComboBoxCustomerID, "customer_id");
    type(customer, "C1");
    EXPECT_TRUE(agri->CustomerFound);
    // O11 is looked up with C1 as the current row of the customer list.
    orderLists.customers->locate("customer_id", "C1");
    QComboBox *order = lookupEditor(agri->cxEditRepositoryTicketLookupComboBoxContractID, "contract_id");
    type(order, "O11");
    EXPECT_TRUE(agri->ContractFound);
    pad()->cancel();
    // Read after the cancel, so the later comparison is with the browsing row and not with the one
    // just dropped.
    const QString before = padField("customer_id")->asString();
    focus(customer);
    type(customer, "C2");
    EXPECT_TRUE(agri->CustomerFound) << "a browsing pad leaves the flag as it was";
    EXPECT_EQ(padField("customer_id")->asString(), before);
}

TEST_F(AgriPrintTicketInProgress, ATareIsAWholeNumberOrNothing)
{
    QLineEdit *tare = textEditor(agri->cxEditRepositoryTicketTextEditTare, "tare");
    focus(tare);
    if (!tare->hasFocus())
        GTEST_SKIP() << "no input focus on this platform";
    tare->setText("12500");
    EXPECT_EQ(padField("tare")->asInteger(), 12500);
    tare->setText("12a");
    // Text that is no whole number empties the field; it neither keeps 12500 nor takes the leading
    // 12.
    EXPECT_TRUE(padField("tare")->isNull());
    tare->setText("");
    EXPECT_TRUE(padField("tare")->isNull());
}

// A moisture goes to the ticket when the operator leaves the box (the screen writes it then),
// not while it is typed: "16.5" passes "16", a step of its own, which must not grade the load on
// the way. Written, a moisture the table lacks is refused, and so is a grade below zero.
TEST_F(AgriPrintTicketInProgress, AMoistureIsNotWrittenWhileTypedAndOneTheTableLacksIsRefused)
{
    QComboBox *moisture = lookupEditor(agri->erTicketLookupComboBoxMoisture, "moisture");
    focus(moisture);
    // "16" on its own is a step of the table and would bring shrinkage 3.5 if it were written, so
    // an empty shrinkage at that point is the telling check.
    for (const char *typed : {"1", "16", "16.", "16.5"}) {
        type(moisture, typed);
        EXPECT_TRUE(padField("moisture")->isNull()) << typed;
        EXPECT_TRUE(padField("shrinkage")->isNull()) << typed;
    }
    padField("moisture")->setAsFloat(16);
    EXPECT_THROW(padField("moisture")->setAsFloat(15), VdError) << "15 is no step of the table";
    // 16.005 is only 0.005 away from a step, so a match by rounding or by a loose tolerance would
    // let it through.
    EXPECT_THROW(padField("moisture")->setAsFloat(16.005), VdError) << "nor is a number next to one";
    // A refused value leaves the earlier one in the field.
    EXPECT_DOUBLE_EQ(padField("moisture")->asFloat(), 16);
    EXPECT_THROW(padField("shrinkage")->setAsFloat(-1), VdError);
}

TEST_F(AgriPrintTicketInProgress, ANewTicketTakesTheSitesWeightUnitAndTheDriverOnTheScale)
{
    EXPECT_EQ(padField("driver_on_scale")->asInteger(), 1);
    // Pairs the stored measurement system with the unit expected on the ticket: 0 gives kg, 1
    // gives lb.
    for (const auto &[system, unit] : {std::pair{0, "kg"}, {1, "lb"}}) {
        {
            TAppSettings settings;
            settings.SetMeasurementSystem(system);
            settings.Save();
        }
        // The unit is a default set when the row is made, so the old row is dropped and a new one
        // appended after each change of the setting.
        pad()->cancel();
        pad()->append();
        EXPECT_EQ(padField("ticket_unit")->asString(), unit);
    }
    {
        // The loop ends with pounds saved, and saved settings outlast this test, so the metric
        // system is put back.
        TAppSettings metric;
        metric.SetMeasurementSystem(0);
        metric.Save();
    }
}

} // namespace
