/*
 * Runs an order's schedule action against a real database and checks which ticket table is chosen,
 * what the dialog shows and which tickets are written. SetUp builds the schema, the ticket tables,
 * one customer, one material and one order with one item, and the tests then change the stored
 * rows or the current records. The action opens a modal dialog, so `schedule` starts a timer first
 * and answers the page from within the dialog's own event loop. Rows changed by direct SQL reach
 * the module's queries through a refresh, which the tests do before they schedule.
 */
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QPushButton>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QScopeGuard>
#include <QTimer>

#include "ChooserAnswerer.h"
#include "Database/Lookups/DMLookupTables.h"
#include "MasterData/Modules/DMCustomer.h"
#include "MasterData/Modules/DMOrder.h"
#include "MasterData/Modules/Support/MasterDataSchema.h"
#include "MasterDataFixture.h"
#include "Platform/Ui/Core/Component.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Tickets/Data/DMTicketNumber.h"
#include "Tickets/Tables/TicketTableFamily.h"
#include "Tickets/Filter/FrameLayoutOrderScheduleTickets.h"
#include "Tickets/Data/Reactions/TicketMasterData.h"
#include "Tickets/Data/Reactions/TicketMasterDataModules.h"

namespace {

// An order of one item, without zones, and the two ticket tables it may schedule into.
class OrderScheduleTest : public MasterDataFixture, public testing::WithParamInterface<TestEngine> {
protected:
    void SetUp() override
    {
        MasterDataFixture::SetUp();
        if (!useEngine(GetParam()))
            VENDREL_SERVER_NOT_AVAILABLE("");
        DMLookupTables = new TDMLookupTables(nullptr);
        connected();
        UpdateMasterDataSchemas();
        numbers.reset(Ui::Create<TDMTicketNumber>(nullptr));
        exec("DELETE FROM vndrel30_ticket_number");
        exec("INSERT INTO vndrel30_ticket_number (table_name, description, next_ticket_number) VALUES "
             "('shipment_ticket', 'Shipments', 1), ('receipt_ticket', 'Receipts', 1)");
        // Opened after the two rows are inserted, because the ticket table family is updated from
        // this query and the lookup tables then load their ticket tables.
        numbers->QueryTicketNumber->open();
        TicketTableFamily::Update(numbers->QueryTicketNumber);
        DMLookupTables->LoadTicketTables();
        exec("INSERT INTO vndrel30_customer (customer_id, name, company_id, ticket_table) VALUES ('ACME', 'Acme Gravel', 'C1', 'shipment_ticket')");
        exec("INSERT INTO vndrel30_material (material_code, description) VALUES ('SAND', 'Washed sand')");
        orders.reset(Ui::Create<TDMOrder>(nullptr));
        orders->OpenQueries();
        // Posting a new order offers its materials in a chooser window. Ticking SAND beforehand
        // gives the order its single item; without an answer set up first, the post below would
        // meet the window unprepared.
        chooser.tick("material_code", {"SAND"});
        orders->QueryOrder->append();
        orders->QueryOrder->fieldByName("contract_id")->setAsString("O-1");
        orders->QueryOrder->fieldByName("purchase_order")->setAsString("PO 9");
        orders->QueryOrder->post();
        chooser.cancelAll();
        // The item gets receipt_ticket while its customer has shipment_ticket, so the table the
        // tickets land in shows which level was used. The update goes past the dataset, hence the
        // refresh.
        exec("UPDATE vndrel30_contract_item SET ticket_table = 'receipt_ticket'");
        orders->QueryItems->refresh();
    }

    void TearDown() override
    {
        // The modules go before the lookup tables and before the fixture's own teardown, the
        // reverse of the order in which they were set up. The global pointer is cleared so that it
        // does not dangle into the next test.
        orders.reset();
        numbers.reset();
        delete DMLookupTables;
        DMLookupTables = nullptr;
        MasterDataFixture::TearDown();
    }

    void exec(const char *sql) const { module->GetConnection()->execSQL(QString::fromUtf8(sql)); }
    int tickets(const char *table) const { return count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE parent_serial_number = -4").arg(QLatin1String(table))); }

    // Runs the order's schedule action while the dialog is answered: `answer` sees the page.
    void schedule(const std::function<void(TFrameLayoutOrderScheduleTickets *)> &answer)
    {
        // Cleared first, so an empty caption after the call means that no dialog with a schedule
        // page was answered.
        shownCaption.clear();
        QTimer poll;
        poll.setInterval(5);
        // Until the page exists each tick returns and the next one looks again, 5 ms later. The
        // timer is local, so if no dialog opens, polling ends when this method returns.
        QObject::connect(&poll, &QTimer::timeout, [this, &poll, answer] {
            auto *window = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            auto *page = window ? window->findChild<TFrameLayoutOrderScheduleTickets *>() : nullptr;
            if (!page)
                return;
            // Stopped before the answer runs: an answer may process events itself, and a further
            // tick would then answer the same page a second time.
            poll.stop();
            shownCaption = window->windowTitle();
            answer(page);
        });
        poll.start();
        orders->ActionSchedule->trigger();
    }

    ChooserAnswerer chooser;
    std::unique_ptr<TDMTicketNumber> numbers;
    std::unique_ptr<TDMOrder> orders;
    QString shownCaption;
};

TEST_P(OrderScheduleTest, TheItemsTicketTableWinsOverTheOrdersWhichWinsOverTheCustomers)
{
    struct Case {
        const char *item, *order, *expected;
    };
    // An empty name counts as not set and passes the choice on. With item and order both empty,
    // the customer's shipment_ticket is left.
    for (const Case &c : {Case{"receipt_ticket", "shipment_ticket", "receipt_ticket"}, Case{"", "receipt_ticket", "receipt_ticket"},
                          Case{"", "", "shipment_ticket"}}) {
        orders->QueryItems->edit();
        orders->QueryItems->fieldByName("ticket_table")->setAsString(QLatin1String(c.item));
        orders->QueryOrder->edit();
        orders->QueryOrder->fieldByName("ticket_table")->setAsString(QLatin1String(c.order));
        EXPECT_EQ(orders->ScheduleTicketTableName(), QLatin1String(c.expected)) << c.item << "/" << c.order;
        // Both edits are dropped, so each case starts from the stored rows.
        orders->QueryItems->cancel();
        orders->QueryOrder->cancel();
    }
}

TEST_P(OrderScheduleTest, OKWithThreeWritesThreeScheduledTicketsIntoTheItemsTableAndCancelWritesNone)
{
    // The texts start as "unset" so that an empty string proves the page was reached and its boxes
    // were read.
    QString zone = "unset", vehicleType = "unset", purchaseOrder;
    schedule([&](TFrameLayoutOrderScheduleTickets *page) {
        zone = page->cxLookupComboBoxZone->currentText();
        vehicleType = page->cxLookupComboBoxVehicleType->currentText();
        page->cxButtonCancel->click();
    });
    EXPECT_EQ(shownCaption, "Create Scheduled Tickets");
    EXPECT_EQ(zone, "") << "an order without zones gives no zone";
    EXPECT_EQ(vehicleType, "");
    EXPECT_EQ(tickets("receipt_ticket") + tickets("shipment_ticket"), 0) << "Cancel writes no ticket";

    schedule([&](TFrameLayoutOrderScheduleTickets *page) {
        purchaseOrder = page->cxTextEditPurchaseOrder->text();
        page->cxSpinEditTicketCount->setValue(3);
        page->cxButtonOK->click();
    });
    EXPECT_EQ(purchaseOrder, "PO 9");
    EXPECT_EQ(tickets("receipt_ticket"), 3);
    EXPECT_EQ(count("SELECT COUNT(*) FROM receipt_ticket WHERE contract_id = 'O-1' AND customer_id = 'ACME' AND purchase_order = 'PO 9'"), 3);
    EXPECT_EQ(tickets("shipment_ticket"), 0);
}

// The company box reads as the weighing screens' does: the code with its company's name, "1 (no
// name)" on a new site whose company has no record yet or one without a name; the scheduled
// tickets keep the code.
TEST_P(OrderScheduleTest, TheCompanyBoxNamesTheOrdersCompanyAndTheTicketsKeepItsCode)
{
    // The program's ticket module fills the company in from its own truck and order lists.
    InstallTicketMasterDataModules();
    // The factory is a static shared by the whole test program. The guard resets it even when an
    // assertion leaves the test early.
    const auto uninstall = qScopeGuard([] { TTicketMasterData::DefaultFactory() = nullptr; });
    exec("UPDATE vndrel30_customer SET company_id = '1'");
    exec("UPDATE vndrel30_contract SET company_id = '1'");
    orders->CustomerModule->QueryCustomer->refresh();
    orders->QueryOrder->refresh();
    orders->QueryItems->refresh();
    struct Site {
        const char *record; // the company record's insert, or none
        const char *shown;
        const char *shot;
    };
    // The cases build on one another in this order: no company record, then a record with an empty
    // name, then that same record renamed. The third is an UPDATE and needs the row the second
    // inserted.
    for (const Site &site : {Site{nullptr, "1 (no name)", "new-site"},
                             Site{"INSERT INTO vndrel30_company_info (company_id, name) VALUES ('1', '')", "1 (no name)", "unnamed"},
                             Site{"UPDATE vndrel30_company_info SET name = 'North Yard' WHERE company_id = '1'", "1 - North Yard", "named"}}) {
        SCOPED_TRACE(site.shown);
        if (site.record)
            exec(site.record);
        DMLookupTables->LoadCompanyInfo();
        // Emptied in each round, so the count of 2 below covers this round's tickets alone.
        exec("DELETE FROM receipt_ticket");
        QString shown;
        schedule([&](TFrameLayoutOrderScheduleTickets *page) {
            const QComboBox *company = page->cxLookupComboBoxCompanyID;
            // With no entry selected a combo box has index -1 and displays its placeholder, so
            // that is the text a user would read.
            shown = company->currentIndex() >= 0 ? company->currentText() : company->placeholderText();
            if (const QString shots = qEnvironmentVariable("VENDREL_SCREENSHOT_DIR"); !shots.isEmpty())
                page->window()->grab().save(QDir(shots).filePath(QStringLiteral("schedule-company-%1.png").arg(QLatin1String(site.shot))));
            page->cxSpinEditTicketCount->setValue(2);
            page->cxButtonOK->click();
        });
        EXPECT_EQ(shown, QLatin1String(site.shown));
        EXPECT_EQ(count("SELECT COUNT(*) FROM receipt_ticket WHERE parent_serial_number = -4 AND company_id = '1'"), 2)
            << "the tickets keep the company's code";
    }
}

TEST_P(OrderScheduleTest, NoTicketTableAtAnyLevelIsToldAndWritesNothing)
{
    exec("UPDATE vndrel30_contract_item SET ticket_table = NULL");
    exec("UPDATE vndrel30_contract SET ticket_table = NULL");
    exec("UPDATE vndrel30_customer SET ticket_table = NULL");
    orders->CustomerModule->QueryCustomer->refresh();
    orders->QueryOrder->refresh();
    orders->QueryItems->refresh();
    // Messages are counted from here, so the check below expects exactly one more whatever came
    // before.
    const qsizetype shown = dialogs().size();
    schedule([](TFrameLayoutOrderScheduleTickets *page) { page->cxButtonOK->click(); });
    EXPECT_TRUE(shownCaption.isEmpty()) << "no dialog opens";
    ASSERT_EQ(dialogs().size(), shown + 1);
    EXPECT_TRUE(dialogs().last().startsWith("No ticket table is set for this item")) << dialogs().last().toStdString();
    EXPECT_EQ(tickets("receipt_ticket") + tickets("shipment_ticket"), 0);
}

TEST_P(OrderScheduleTest, OnSmallScreensTheButtonsShowWithoutScrollingAndTheDateShowsNoTime)
{
    // The work area is passed in rather than taken from the screen, so small screens can be
    // checked on any display.
    for (const QRect workArea : {QRect(0, 0, 1366, 768), QRect(0, 0, 1280, 800)}) {
        QString dateText, failures;
        schedule([&](TFrameLayoutOrderScheduleTickets *page) {
            QWidget *window = page->window();
            window->resize(TDMOrder::ScheduleDialogSize(workArea));
            // The resize takes effect in the layout and scroll bar once pending events have run;
            // measuring earlier could read the old geometry.
            QApplication::processEvents();
            // VENDREL_LOOK_SECONDS keeps the window open for a look under a real X server.
            QTest::qWait(qEnvironmentVariableIntValue("VENDREL_LOOK_SECONDS") * 1000);
            const auto *scroll = page->dxLayoutControlFrameLayout->verticalScrollBar();
            if (scroll->maximum() > 0)
                failures += QStringLiteral("the page scrolls by %1 pixels; ").arg(scroll->maximum());
            for (QPushButton *button : {page->cxButtonOK, page->cxButtonCancel}) {
                // The button's rectangle is translated into window coordinates, since its own
                // position is relative to its parent. Problems are gathered as text and asserted
                // after the dialog has closed.
                const QRect shown(button->mapTo(window, QPoint(0, 0)), button->size());
                if (!button->isVisible() || !window->rect().contains(shown))
                    failures += button->text() + QStringLiteral(" is out of sight; ");
            }
            dateText = page->cxDateEditTicketDate->text();
            page->cxButtonCancel->click();
        });
        EXPECT_TRUE(failures.isEmpty()) << workArea.width() << " x " << workArea.height() << ": " << failures.toStdString();
        EXPECT_EQ(dateText, QLocale().toString(QDate::currentDate(), QLocale::ShortFormat)) << "today, without a time of day";
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, OrderScheduleTest, testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL, TestEngine::MariaDB), EngineName);

TEST(OrderScheduleSize, TheDialogTakesItsShareOfTheWorkArea)
{
    // The height of 780 is three quarters of 1040. The width is no single fraction: 1094 is about
    // 57% of 1920, while 1120 is 70% of 1600.
    EXPECT_EQ(TDMOrder::ScheduleDialogSize(QRect(0, 0, 1920, 1040)), QSize(1094, 780));
    EXPECT_EQ(TDMOrder::ScheduleDialogSize(QRect(0, 0, 1600, 900)).width(), 1120);
}

} // namespace
