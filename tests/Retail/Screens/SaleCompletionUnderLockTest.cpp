// Print on the retail screen while another computer holds the sale: the completion (the header
// marked complete, the cash taken, the signature) waits beside the window, Cancel stores none of
// it, and once the other computer lets go the sale is completed with its cash to the cent.
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "MasterData/Modules/Support/MasterDataSchema.h"
#include "Platform/Report/Engine/ReportPrinters.h"
#include "Reports/Printers/DMTicketPrinter.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "RetailScreenFixture.h"
#include "support/Data/SmallTicketLayout.h"
#include "Tickets/Data/AtTheSiteLockWait.h"
#include "support/Operator/CancelledBeside.h"
#include "support/SecondSession.h"
#include "support/Operator/ScreenPicture.h"
#include "support/TableTaken.h"
#include "support/Display/ScreenPicture.h"

namespace {

// The retail screen over "tickets_a" with this computer's printer row and no printer on the
// computer (the completed sale is stored and not printed), and a second computer's session.
class SaleCompletionUnderLock : public RetailScreenFixture {
protected:
    void SetUp() override
    {
        RetailScreenFixture::SetUp();
        if (IsSkipped())
            return;
        Report::SetReportPrinterSource([] { return QStringList(); });
        Report::FillReportPrinters();
        UpdateMasterDataSchemas();
        WriteSmallTicketLayout(dir.filePath("retail.fr3"));
        { std::unique_ptr<TDMTicketPrinter> rows(Ui::Create<TDMTicketPrinter>(nullptr)); }
        db()->execSQL("DELETE FROM vndrel30_ticket_number_printer");
        db()->execSQL("INSERT INTO vndrel30_ticket_number_printer (table_name, machine_id, printer_name, description, ticket_operation, enabled, "
                      "pdf_write, pdf_email, num_of_pages, preview, report_path, report_file_name) "
                      "VALUES ('tickets_a', :m, 'Retail_Printer', 'Counter', 3, 1, 0, 0, 1, 0, :rp, 'retail.fr3')",
                      {TDMDatabase::GetMachineID(), dir.path()});
        DMLookupTables->LoadTicketPrinters();
        other = std::make_unique<HeldByOtherComputer>(*db());
    }
    void TearDown() override
    {
        other.reset();
        screen.reset();
        RetailScreenFixture::TearDown();
        TDMTicketPrinter::FreeSharedEventAlerter();
    }

    // Sale 31 open with lines of 10.00 and 2.75 (12.75 due), on the screen with the tender typed.
    void saleOnTheCounter(const char *tendered)
    {
        storeSale(31, -1, {10.00, 2.75});
        makeScreen();
        screen->resize(1366, 768);
        screen->show();
        goToSale(31);
        screen->AmountTendered->setFocus();
        QTest::keyClicks(screen->AmountTendered, QLatin1String(tendered));
    }
    void holdTheSale() { other->hold(QStringLiteral("SELECT serial_number FROM tickets_a WHERE serial_number = 31")); }
    void pressPrint() { screen->cxButtonPrint->click(); }

    int state() { return count("SELECT parent_serial_number FROM tickets_a WHERE serial_number = 31"); }
    int cashRows() { return count("SELECT COUNT(*) FROM vndrel30_ticket_cash_sale WHERE ticket_table = 'tickets_a' AND serial_number = 31"); }
    int paymentRows() { return count("SELECT COUNT(*) FROM tickets_a_payment WHERE serial_number = 31"); }
    QString cents(const char *select) { return QString::number(db()->execSQLScalar(QLatin1String(select)).toDouble(), 'f', 2); }
    QStringList told() const
    {
        QStringList texts = answerer->texts();
        texts.removeIf([](const QString &text) { return text.contains("Measurement System"); });
        return texts;
    }
    qint64 cancelWithin() const { return GetParam() == TicketEngine::PostgreSQL ? 3000 : 12000; }

    // The sale as the screen shows it once nothing of the completion is stored: open, current,
    // nothing pending.
    void expectTheSaleOpenAsStored()
    {
        EXPECT_EQ(state(), -1) << "the sale was completed";
        EXPECT_EQ(cashRows(), 0);
        EXPECT_EQ(paymentRows(), 0);
        EXPECT_FALSE(headers()->updatesPending());
        EXPECT_FALSE(items()->updatesPending());
        ASSERT_TRUE(headers()->locate(QStringLiteral("serial_number"), 31));
        EXPECT_EQ(headers()->fieldByName("parent_serial_number")->asInteger(), -1);
        EXPECT_FALSE(db()->inTransaction());
    }
    // Sale 31 complete with its cash: 20.00 tendered on 12.75 due, 7.25 change, 12.75 paid.
    void expectTheSaleCompleteWithItsCash()
    {
        EXPECT_EQ(state(), -2) << told().join('|').toStdString();
        EXPECT_EQ(cashRows(), 1);
        EXPECT_EQ(cents("SELECT amount_tendered FROM vndrel30_ticket_cash_sale WHERE serial_number = 31"), "20.00");
        EXPECT_EQ(cents("SELECT payment_total FROM vndrel30_ticket_cash_sale WHERE serial_number = 31"), "12.75");
        EXPECT_EQ(cents("SELECT amount_tendered - payment_total FROM vndrel30_ticket_cash_sale WHERE serial_number = 31"), "7.25");
        EXPECT_EQ(paymentRows(), 1);
        EXPECT_EQ(cents("SELECT payment_amount FROM tickets_a_payment WHERE serial_number = 31"), "12.75");
    }

    QTemporaryDir dir;
    std::unique_ptr<HeldByOtherComputer> other;
};

// Print while the other computer holds the sale: the window answers, the progress window names
// the sale, and Cancel leaves it open with no cash stored and nothing told; let go, Print
// completes it with its cash.
TEST_P(SaleCompletionUnderLock, CancelStoresNothingAndTheNextPrintCompletesTheSale)
{
    saleOnTheCounter("20");
    const qsizetype before = told().size();
    holdTheSale();
    int cashSeenWhileShown = -1;
    ExpectCancelledBesideTheWindow([&] { pressPrint(); }, "Completing sale 31...", cancelWithin(), [&] {
        cashSeenWhileShown = other->session().execSQLScalar("SELECT COUNT(*) FROM vndrel30_ticket_cash_sale").toInt();
        KeepScreenPictureSoon(QStringLiteral("retail-completion-waits-%1").arg(QString::fromStdString(ticketEngineName({GetParam(), 0}))));
    });
    EXPECT_EQ(cashSeenWhileShown, 0);
    EXPECT_EQ(told().mid(before), QStringList{});
    other->letGo();
    expectTheSaleOpenAsStored();

    goToSale(31);
    screen->AmountTendered->clear();
    QTest::keyClicks(screen->AmountTendered, QStringLiteral("20"));
    pressPrint();
    expectTheSaleCompleteWithItsCash();
    EXPECT_EQ(told().mid(before), QStringList{});
}

// The other computer lets go while the completion waits: it goes on by itself and the sale is
// complete with its cash, the window answering throughout.
TEST_P(SaleCompletionUnderLock, ACompletionWaitingGoesOnOnceTheOtherComputerLetsGo)
{
    saleOnTheCounter("20");
    const qsizetype before = told().size();
    holdTheSale();
    bool shown = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!shown && ShownProgressBeside()) {
            shown = true;
            other->letGo();
        }
    });
    watch.start(50);
    WindowAnswers answers;
    ASSERT_TRUE(answers.listening()) << answers.error().toStdString();
    WindowAnswers::longestStallMs();
    pressPrint();
    const qint64 stalled = WindowAnswers::longestStallMs();
    watch.stop();
    EXPECT_TRUE(shown) << "no progress window while the completion waited";
    EXPECT_LT(stalled, 1000) << "the window did not answer for " << stalled << " ms";
    expectTheSaleCompleteWithItsCash();
    EXPECT_EQ(told().mid(before), QStringList{});
}

INSTANTIATE_TEST_SUITE_P(Engines, SaleCompletionUnderLock, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL, TicketEngine::MariaDB),
                         ticketEngineName);

// Held past the site's lock wait: told once, the sale open as stored with its lines as they were,
// never priced again behind the clerk's back; let go, Print completes it with its cash to the
// cent (10.00 + 2.75 = 12.75 due on 20.00 tendered).
class SaleCompletionHeldPastTheWait : public AtTheSiteLockWait<SaleCompletionUnderLock> {};

TEST_P(SaleCompletionHeldPastTheWait, IsToldOnceAndTheNextPrintCompletesTheSaleWithItsCash)
{
    saleOnTheCounter("20");
    const qsizetype before = told().size();
    holdTheSale();
    pressPrint();
    other->letGo();
    const QStringList toldNow = told().mid(before);
    ASSERT_EQ(toldNow.size(), 1) << toldNow.join(" | ").toStdString();
    EXPECT_TRUE(toldNow.first().contains(QLatin1String(TDMTicketsRetail::SaleInUseMessage))) << toldNow.first().toStdString();
    expectTheSaleOpenAsStored();
    EXPECT_EQ(cents("SELECT SUM(item_total) FROM tickets_a_item WHERE parent_serial_number = 31"), "12.75") << "the lines were priced again";

    goToSale(31);
    screen->AmountTendered->clear();
    QTest::keyClicks(screen->AmountTendered, QStringLiteral("20"));
    pressPrint();
    expectTheSaleCompleteWithItsCash();
    EXPECT_EQ(told().mid(before).size(), 1) << told().mid(before).join(" | ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(Engines, SaleCompletionHeldPastTheWait, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL, TicketEngine::MariaDB),
                         ticketEngineName);

// Another computer holds the sales' table whole (an upgrade altering it, a table lock) as Print
// is pressed: the completion is told in use after the lock wait and nothing is stored; the sales
// are then read again beside the window, which answers throughout. The other computer lets go
// while that read waits: the list is whole, with the sale current and open as stored.
class SaleCompletionOnTheSalesTaken : public SaleCompletionUnderLock {};

TEST_P(SaleCompletionOnTheSalesTaken, IsToldInUseAndTheSalesAreReadAgainBesideTheWindowWhole)
{
    storeSale(32, -1, {1.00});
    saleOnTheCounter("20");
    ASSERT_EQ(headers()->recordCount(), 2);
    const qsizetype before = told().size();
    const QString engine = QString::fromStdString(ticketEngineName({GetParam(), 0}));
    answerer->setBeforeAnswer([engine] { KeepPictureOfTheWait(QStringLiteral("retail-completion-sales-taken-told-%1.png").arg(engine)); });
    const std::unique_ptr<Data::Connection> taker = OpenSecondSession(*db());
    TableTakenByAnotherComputer::takeOver(*taker, QStringLiteral("tickets_a"));
    bool taken = true;
    QStringList shown;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        const QProgressDialog *progress = ShownProgressBeside();
        if (progress && !shown.contains(progress->labelText()))
            shown << progress->labelText();
        if (taken && progress && progress->labelText() == QLatin1String("Reading the sales again...")) {
            TableTakenByAnotherComputer::giveBack(*taker);
            taken = false;
        }
    });
    watch.start(50);
    WindowAnswers answers;
    ASSERT_TRUE(answers.listening()) << answers.error().toStdString();
    WindowAnswers::longestStallMs();
    pressPrint();
    const qint64 stalled = WindowAnswers::longestStallMs();
    watch.stop();
    if (taken)
        TableTakenByAnotherComputer::giveBack(*taker);
    EXPECT_FALSE(taken) << "the sales were not read again beside the window: " << shown.join(" | ").toStdString();
    EXPECT_LT(stalled, 1000) << "the window did not answer for " << stalled << " ms";
    const QStringList toldNow = told().mid(before);
    ASSERT_EQ(toldNow.size(), 1) << toldNow.join(" | ").toStdString();
    EXPECT_TRUE(toldNow.first().contains(QLatin1String(TDMTicketsRetail::SaleInUseMessage))) << toldNow.first().toStdString();
    EXPECT_EQ(headers()->recordCount(), 2) << "the open sales whole";
    EXPECT_EQ(headers()->fieldByName("serial_number")->asInteger(), 31) << "the sale stays current";
    expectTheSaleOpenAsStored();
    KeepWindowPictures(screen.get(), QStringLiteral("retail-sale-open-after-sales-taken-%1").arg(engine));
}

INSTANTIATE_TEST_SUITE_P(Engines, SaleCompletionOnTheSalesTaken, testing::Values(TicketEngine::PostgreSQL, TicketEngine::MariaDB), ticketEngineName);

} // namespace
