/*
 * Fills in the scheduled-tickets page through its widgets and reads back with SQL what it wrote to
 * shipment_ticket. Each test that runs connects with that table first, then builds a page on it.
 * The count in the spin box decides how many rows OK or Apply inserts, and at 0 Apply is disabled.
 * The last test checks nothing and only puts the page on screen.
 */
#include <QComboBox>
#include <QDialog>
#include <QTimer>
#include <QVBoxLayout>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

#include "TicketFilterFixture.h"
#include "Tickets/FrameLayoutOrderScheduleTickets.h"

namespace {

class ScheduleTicketsTest : public TicketFilterFixture {
protected:
    // The page has no parent, so the returned pointer owns it and the page ends with the caller's
    // scope.
    std::unique_ptr<TFrameLayoutOrderScheduleTickets> makePage()
    {
        return std::unique_ptr<TFrameLayoutOrderScheduleTickets>(
            Ui::Create<TFrameLayoutOrderScheduleTickets>(nullptr, QStringLiteral("shipment_ticket")));
    }
    // The condition goes into the SQL as it stands: quotes inside a value must be doubled by the
    // caller, and counting all rows takes a condition such as 1 = 1.
    int count(const QString &where)
    {
        return db()->execSQLScalar("SELECT COUNT(*) FROM shipment_ticket WHERE " + where).toInt();
    }
};

TEST_P(ScheduleTicketsTest, ThreeScheduledTicketsCarryTheDialogsValues)
{
    connectWithTables({"shipment_ticket"});
    auto page = makePage();
    page->SetCustomerId("C-100");
    page->SetContractId("ORD-7");
    page->cxDateEditTicketDate->setDateTime(QDateTime(QDate(2026, 1, 15), QTime(7, 30)));
    page->cxLookupComboBoxTruckID->setCurrentText("T-12");
    page->cxLookupComboBoxOwner->setCurrentText("Haulers");
    page->cxTextEditTare->setText("14250");
    page->cxLookupComboBoxMaterialCode->setCurrentText("GRAVEL");
    page->cxTextEditPurchaseOrder->setText("PO 'north'");
    page->cxMemoNote->setPlainText("gate 2\nafter 7");
    page->cxSpinEditTicketCount->setValue(3);
    page->cxButtonOK->click();
    EXPECT_EQ(count("parent_serial_number = -4"), 3);
    // All values are tested on the same row, so 3 here, equal to the count above, means no ticket
    // missed a field.
    EXPECT_EQ(count("parent_serial_number = -4 AND customer_id = 'C-100' AND contract_id = 'ORD-7' AND truck_id = 'T-12' AND "
                    "carrier_id = 'Haulers' AND tare = 14250 AND material_code = 'GRAVEL' AND purchase_order = 'PO ''north''' AND "
                    "ticket_date_date = '2026-01-15'"),
              3);
    EXPECT_EQ(db()->execSQLScalar("SELECT note FROM shipment_ticket WHERE parent_serial_number = -4").toString(), "gate 2\nafter 7");
    // COUNT(DISTINCT) skips nulls and repeats, so 3 means each ticket got its own ml_uuid.
    EXPECT_EQ(db()->execSQLScalar("SELECT COUNT(DISTINCT ml_uuid) FROM shipment_ticket").toInt(), 3);
    EXPECT_EQ(page->cxSpinEditTicketCount->value(), 0);
    EXPECT_FALSE(page->ActionApply->isEnabled());
}

TEST_P(ScheduleTicketsTest, NoCountAndCancelWriteNothing)
{
    connectWithTables({"shipment_ticket"});
    {
        // The inner scope destroys the page before the rows are counted.
        auto page = makePage();
        page->cxSpinEditTicketCount->setValue(0);
        EXPECT_FALSE(page->ActionApply->isEnabled());
        page->cxButtonOK->click();
        page->cxSpinEditTicketCount->setValue(40);
        EXPECT_EQ(page->cxSpinEditTicketCount->value(), 25) << "at most 25";
        page->cxTextEditTare->setText("heavy");
        page->cxButtonCancel->click();
    }
    EXPECT_EQ(count("1 = 1"), 0) << "the pending row is dropped with the page";
    auto page = makePage();
    page->cxTextEditTare->setText("heavy");
    page->cxSpinEditTicketCount->setValue(2);
    page->ActionApply->trigger();
    EXPECT_EQ(count("parent_serial_number = -4 AND tare = 0"), 2) << "a tare that is no number gives 0";
}

// Shows the page in its window for a look under a real X server (VENDREL_LOOK_SECONDS set).
TEST_P(ScheduleTicketsTest, ShownForALook)
{
    // Gives 0 when the variable is unset or not a number, which skips the test.
    const int seconds = qEnvironmentVariableIntValue("VENDREL_LOOK_SECONDS");
    if (seconds <= 0 || QString(GetParam()) != "SQLite")
        GTEST_SKIP() << "only for a look";
    connectWithTables({"shipment_ticket"});
    QDialog window;
    window.setWindowTitle("Create Scheduled Tickets");
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    // Declared after the window, the page is destroyed first and leaves the window's children, so
    // it is not deleted twice.
    auto page = makePage();
    layout->addWidget(page.get());
    page->SetCustomerId("C-100");
    page->SetContractId("ORD-7");
    window.resize(620, 700);
    // Ends exec() below without a click: 5 seconds gives 5000 ms.
    QTimer::singleShot(seconds * 1000, &window, [&] { window.reject(); });
    window.exec();
}

INSTANTIATE_TEST_SUITE_P(Engines, ScheduleTicketsTest, testing::Values("SQLite", "PG"));

} // namespace
