/*
 * Drives the page that creates scheduled tickets and checks the rows it stores. A choice on the
 * page goes to a pending ticket row, which the ticket module fills in further from truck,
 * customer, order and material lists held in memory; the page shows the result, and OK writes as
 * many copies as the count box says. The stored tickets are recognised by parent_serial_number =
 * -4. The lists have to be in place, through the default factory, before a page is made. Other
 * tests cover Cancel, a database that refuses the tickets, and the layout.
 */
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include "support/Data/MemTableRows.h"
#include "support/Operator/ErrorRanOut.h"
#include "support/WaitFor.h"
#include "TicketFilterFixture.h"
#include "Tickets/Data/DMTickets.h"
#include "Tickets/Filter/FrameLayoutOrderScheduleTickets.h"
#include "Tickets/Data/Reactions/TicketMasterData.h"

namespace {

using FieldType = Data::FieldType;

Data::MemTable *table(QObject *owner, std::initializer_list<std::pair<const char *, FieldType>> fields,
                      std::initializer_list<QVariantList> rows)
{
    return MakeMemTable(owner, "", fields, rows);
}

// The truck, customer, order and material lists the ticket module fills the pending row from:
// one customer with one order of one item.
struct ScheduleLists : QObject {
    ScheduleLists()
    {
        const auto S = FieldType::String;
        const auto I = FieldType::Integer;
        // The two trucks differ in owner, driver and tare, so a filled-in value shows which truck
        // it came from.
        trucks = table(this, {{"truck_id", S}, {"vehicle_type", S}, {"tare", I}, {"manual_tare", I}, {"allowed", I}, {"owner", S}, {"driver", S}},
                       {{"T-12", "DUMP", 14250, 0, 0, "Haulers", "Dan"}, {"T-13", "FLAT", 9000, 0, 0, "Movers", "Eve"}});
        customers = table(this, {{"row_id", I}, {"customer_id", S}, {"name", S}, {"company_id", S}}, {{1, "C-100", "Quarry Road", "K1"}});
        // The order's customer_row_id 1 points to the customer above, and its row_id 7 is what the
        // item below refers to. The quotes in the purchase order check that such text passes
        // through unharmed.
        orders = table(this, {{"row_id", I}, {"customer_row_id", I}, {"contract_id", S}, {"customer_id", S}, {"purchase_order", S}, {"company_id", S}},
                       {{7, 1, "ORD-7", "C-100", "PO 'north'", "K1"}});
        items = table(this, {{"contract_row_id", I}, {"item", S}, {"material_code", S}, {"source", S}, {"item_cost_code", S}, {"ticket_unit", S},
                             {"invoice_unit", S}},
                      {{7, "GRAVEL", "GRAVEL", "Pit", "CC", "kg", "MT"}});
        // SAND is a listed material but not one of the order's items, so a test can choose a
        // material that the order would not have filled in.
        materials = table(this, {{"material_code", S}, {"source", S}}, {{"GRAVEL", "Pit"}, {"SAND", "Pit"}});
        customerSource = new Data::DataSource(customers, this);
        orderSource = new Data::DataSource(orders, this);
        // Customer, order and item form a chain: the current customer's row_id 1 selects the
        // orders with customer_row_id 1, and the current order's row_id 7 selects the items with
        // contract_row_id 7.
        orders->setMasterFields("row_id");
        orders->setDetailFields("customer_row_id");
        orders->setMasterSource(customerSource);
        items->setMasterFields("row_id");
        items->setDetailFields("contract_row_id");
        items->setMasterSource(orderSource);
    }
    // Hands out a new object over the same tables. The customer and order sources are the ones the
    // chain above runs on, so moving to a customer through them also moves the orders and items.
    std::unique_ptr<TTicketMasterData> masterData()
    {
        auto data = std::make_unique<TTicketMasterData>();
        data->Trucks = new Data::DataSource(trucks, this);
        data->Customers = customerSource;
        data->Orders = orderSource;
        data->Items = new Data::DataSource(items, this);
        data->Materials = new Data::DataSource(materials, this);
        return data;
    }
    Data::MemTable *trucks, *customers, *orders, *items, *materials;
    Data::DataSource *customerSource, *orderSource;
};

class ScheduleTicketsTest : public TicketFilterFixture {
protected:
    void SetUp() override
    {
        TicketFilterFixture::SetUp();
        // Set before a test makes its page, so that the ticket module finds these lists instead of
        // real tables.
        TTicketMasterData::DefaultFactory() = [this] { return lists.masterData(); };
        if (answerer)
            answerer->setButton(Ui::mbYes);
    }
    void TearDown() override
    {
        // The factory captures this fixture, so it must be cleared before the fixture is
        // destroyed; the next test sets its own.
        TTicketMasterData::DefaultFactory() = nullptr;
        TicketFilterFixture::TearDown();
    }
    std::unique_ptr<TFrameLayoutOrderScheduleTickets> makePage()
    {
        return std::unique_ptr<TFrameLayoutOrderScheduleTickets>(
            Ui::Create<TFrameLayoutOrderScheduleTickets>(nullptr, QStringLiteral("shipment_ticket")));
    }
    // The condition is pasted into the statement as it stands, so callers double the quotes inside
    // text values. "1 = 1" counts all the tickets.
    int count(const QString &where)
    {
        return db()->execSQLScalar("SELECT COUNT(*) FROM shipment_ticket WHERE " + where).toInt();
    }
    ScheduleLists lists;
};

TEST_P(ScheduleTicketsTest, ChoicesFillTheDialogFromWhatTheTicketModuleFillsIn)
{
    connectWithTables({"shipment_ticket"});
    auto page = makePage();
    // Choosing the customer is enough: its one order is taken along, and the purchase order comes
    // with it.
    page->cxLookupComboBoxCustomerID->setCurrentText("C-100");
    EXPECT_EQ(page->cxLookupComboBoxContractID->currentText(), "ORD-7") << "the customer's only order";
    EXPECT_EQ(page->cxTextEditPurchaseOrder->text(), "PO 'north'");
    page->cxLookupComboBoxTruckID->setCurrentText("T-12");
    EXPECT_EQ(page->cxLookupComboBoxOwner->currentText(), "Haulers");
    EXPECT_EQ(page->cxLookupComboBoxDriver->currentText(), "Dan");
    // The tare is filled in because the answerer is set to Yes in SetUp.
    EXPECT_EQ(page->cxTextEditTare->text(), "14250") << "the truck's stored tare, the operator agreeing";
    page->cxLookupComboBoxItem->setCurrentText("GRAVEL");
    EXPECT_EQ(page->cxLookupComboBoxMaterialCode->currentText(), "GRAVEL");
    // Text outside the list is refused and the box returns to the material it held before.
    page->cxLookupComboBoxMaterialCode->setCurrentText("NOT LISTED");
    EXPECT_EQ(page->cxLookupComboBoxMaterialCode->currentText(), "GRAVEL") << "a material must be one of the list";
}

TEST_P(ScheduleTicketsTest, ThreeScheduledTicketsCarryTheDialogsValues)
{
    connectWithTables({"shipment_ticket"});
    auto page = makePage();
    page->SetCustomerId("C-100");
    page->SetContractId("ORD-7");
    page->cxDateEditTicketDate->setDateTime(QDateTime(QDate(2026, 1, 15), QTime(7, 30)));
    // The truck is chosen before the owner and tare because it fills them in itself. T-13 brings
    // Movers, Eve and 9000; the next lines replace the owner and the tare, so the stored row
    // combines Haulers and 14250 with the driver Eve.
    page->cxLookupComboBoxTruckID->setCurrentText("T-13");
    page->cxLookupComboBoxOwner->setCurrentText("Haulers");
    page->cxTextEditTare->setText("14250");
    page->cxLookupComboBoxMaterialCode->setCurrentText("SAND");
    page->cxTextEditPurchaseOrder->setText("PO 'south'");
    page->cxMemoNote->setPlainText("gate 2\nafter 7");
    // One click on OK writes three rows, alike except for values such as ml_uuid that must differ.
    page->cxSpinEditTicketCount->setValue(3);
    page->cxButtonOK->click();
    EXPECT_EQ(count("parent_serial_number = -4"), 3);
    // All the values are tested in one condition, so a count of 3 means that each ticket has every
    // one of them. The doubled quotes stand for PO 'south'.
    EXPECT_EQ(count("parent_serial_number = -4 AND customer_id = 'C-100' AND contract_id = 'ORD-7' AND truck_id = 'T-13' AND "
                    "carrier_id = 'Haulers' AND driver = 'Eve' AND tare = 14250 AND material_code = 'SAND' AND "
                    "purchase_order = 'PO ''south''' AND ticket_date_date = '2026-01-15'"),
              3)
        << "the dialog's values win over what the module filled in earlier";
    EXPECT_EQ(db()->execSQLScalar("SELECT note FROM shipment_ticket WHERE parent_serial_number = -4").toString(), "gate 2\nafter 7");
    EXPECT_EQ(db()->execSQLScalar("SELECT COUNT(DISTINCT ml_uuid) FROM shipment_ticket").toInt(), 3);
    EXPECT_EQ(count("driver_on_scale = 1 AND weighed_by IS NOT NULL AND gross = 0"), 3) << "the module's insert defaults";
    // The count drops back to 0 after a successful OK, which disables the action, so another click
    // would not store the same tickets again.
    EXPECT_EQ(page->cxSpinEditTicketCount->value(), 0);
    EXPECT_FALSE(page->ActionApply->isEnabled());
}

// The company box names the company beside its code, as every company lookup does; the order's
// company is shown when the customer is chosen, and the tickets store its code, not the words.
TEST_P(ScheduleTicketsTest, TheCompanyBoxNamesTheCompanyAndTheTicketsKeepItsCode)
{
    connectWithTables({"shipment_ticket"});
    QObject owner;
    // The second company has an empty name to bring out the form the box uses when there is
    // nothing to put beside the code.
    DMLookupTables->SetCompanyInfo(table(&owner, {{"company_id", FieldType::String}, {"name", FieldType::String}},
                                         {{"K1", "Kiln Hill Quarries"}, {"K2", ""}}));
    auto page = makePage();
    QStringList items;
    for (int i = 0; i < page->cxLookupComboBoxCompanyID->count(); ++i)
        items << page->cxLookupComboBoxCompanyID->itemText(i);
    EXPECT_EQ(items, (QStringList{"K1 - Kiln Hill Quarries", "K2 (no name)"}));
    // The company is not chosen here: it arrives with the customer's order, whose company_id is
    // K1, and the box turns that code into its longer text.
    page->cxLookupComboBoxCustomerID->setCurrentText("C-100");
    EXPECT_EQ(page->cxLookupComboBoxCompanyID->currentText(), "K1 - Kiln Hill Quarries") << "the order's company";
    page->cxSpinEditTicketCount->setValue(2);
    page->cxButtonOK->click();
    EXPECT_EQ(count("parent_serial_number = -4 AND company_id = 'K1'"), 2);
}

TEST_P(ScheduleTicketsTest, NoCountAndCancelWriteNothing)
{
    connectWithTables({"shipment_ticket"});
    {
        auto page = makePage();
        // A count of 0 disables the action, so the click on OK that follows has nothing to do.
        page->cxSpinEditTicketCount->setValue(0);
        EXPECT_FALSE(page->ActionApply->isEnabled());
        page->cxButtonOK->click();
        // The spin box limits the value to its maximum, so 40 becomes 25.
        page->cxSpinEditTicketCount->setValue(40);
        EXPECT_EQ(page->cxSpinEditTicketCount->value(), 25) << "at most 25";
        page->cxTextEditTare->setText("heavy");
        page->cxButtonCancel->click();
    }
    EXPECT_EQ(count("1 = 1"), 0) << "the pending row is dropped with the page";
    auto page = makePage();
    // This time the same text is applied instead of cancelled, to show what is stored for it.
    page->cxTextEditTare->setText("heavy");
    page->cxSpinEditTicketCount->setValue(2);
    page->ActionApply->trigger();
    EXPECT_EQ(count("parent_serial_number = -4 AND tare = 0"), 2) << "a tare that is no number gives 0";
}

// OK with the database refusing the tickets (their table gone): the refusal is told, nothing
// runs out into the toolkit, and the dialog stays open with its count for another try; with the
// table back the same OK stores the tickets and closes it.
TEST_P(ScheduleTicketsTest, TicketsTheDatabaseRefusesKeepTheDialogOpenForAnotherTry)
{
    connectWithTables({"shipment_ticket"});
    // A real dialog around the page makes its closing and its result observable. It is declared
    // before the page and so outlives it, which leaves the page to be deleted by its own pointer.
    QDialog window;
    auto *layout = new QVBoxLayout(&window);
    auto page = makePage();
    layout->addWidget(page.get());
    window.show();
    page->SetCustomerId("C-100");
    page->cxSpinEditTicketCount->setValue(2);
    db()->execSQL("ALTER TABLE shipment_ticket RENAME TO shipment_ticket_away");
    const qsizetype before = answerer->texts().size();
    EXPECT_FALSE(ErrorRanOut([&] { page->cxButtonOK->click(); })) << "the error went up through the toolkit";
    // Looks at the messages since the click; at least one must name the table that was refused.
    const QStringList told = answerer->texts().mid(before);
    ASSERT_FALSE(told.isEmpty());
    EXPECT_TRUE(told.join('\n').contains("shipment_ticket")) << told.join('\n').toStdString();
    EXPECT_TRUE(window.isVisible()) << "the dialog stays open";
    EXPECT_EQ(page->cxSpinEditTicketCount->value(), 2);

    db()->execSQL("ALTER TABLE shipment_ticket_away RENAME TO shipment_ticket");
    // Nothing is entered again: the customer and the count of 2 are still there from the failed
    // try. Exactly two rows afterwards show that the first try left none behind.
    page->cxButtonOK->click();
    EXPECT_EQ(count("parent_serial_number = -4 AND customer_id = 'C-100'"), 2);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.result(), QDialog::Accepted);
}

// The page in its window, as the order editor shows it: the chosen customer and order and the
// truck's fill-ins are shown, every control lies inside the window, and Cancel writes nothing.
// With VENDREL_LOOK_SECONDS set the window stays that long, for a look.
TEST_P(ScheduleTicketsTest, InItsWindowThePageShowsTheOrderAndTheTrucksFillIns)
{
    connectWithTables({"shipment_ticket"});
    QDialog window;
    window.setWindowTitle("Create Scheduled Tickets");
    auto *layout = new QVBoxLayout(&window);
    // Without margins the page takes the whole window, so the bounds check below measures the
    // page's own layout.
    layout->setContentsMargins(0, 0, 0, 0);
    auto page = makePage();
    layout->addWidget(page.get());
    page->SetCustomerId("C-100");
    page->SetContractId("ORD-7");
    page->cxLookupComboBoxTruckID->setCurrentText("T-12");
    window.resize(620, 700);
    window.show();
    // Lets the pending show and layout events run first, so the positions read below are the final
    // ones.
    QApplication::processEvents();
    EXPECT_EQ(page->cxLookupComboBoxCustomerID->currentText(), "C-100");
    EXPECT_EQ(page->cxLookupComboBoxContractID->currentText(), "ORD-7");
    EXPECT_EQ(page->cxLookupComboBoxOwner->currentText(), "Haulers");
    EXPECT_EQ(page->cxTextEditTare->text(), "14250");
    const QList<QWidget *> controls = {page->cxSpinEditTicketCount, page->cxDateEditTicketDate, page->cxLookupComboBoxCustomerID,
                                       page->cxLookupComboBoxTruckID, page->cxTextEditTare, page->cxMemoNote,
                                       page->cxButtonOK, page->cxButtonCancel};
    for (QWidget *control : controls) {
        EXPECT_TRUE(control->isVisible()) << control->objectName().toStdString();
        // The control's rectangle is moved into window coordinates. It has to lie wholly inside
        // the window's 620 by 700 area, so a control that is partly cut off fails too.
        const QRect inWindow(control->mapTo(&window, QPoint(0, 0)), control->size());
        EXPECT_TRUE(window.rect().contains(inWindow)) << control->objectName().toStdString() << " is cut off by the window";
    }
    // The condition never holds, so the wait lasts the full time; without the variable it is
    // skipped.
    if (const int look = qEnvironmentVariableIntValue("VENDREL_LOOK_SECONDS") * 1000; look > 0)
        WaitFor([] { return false; }, look);
    page->cxButtonCancel->click();
    EXPECT_EQ(count("1 = 1"), 0) << "Cancel writes no ticket";
}

INSTANTIATE_TEST_SUITE_P(Engines, ScheduleTicketsTest, testing::Values("SQLite", "PG"));

} // namespace
