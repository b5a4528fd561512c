#include "Unattended/Common/DatabaseOutages.h"
#include "Unattended/Common/TouchScreenFit.h"
#include "Unattended/ReferenceTerminal/TerminalWeighingFixture.h"
#include "support/Operator/Alerts.h"
#include "support/Operator/WindowAnswers.h"
#include "support/SecondSession.h"
#include "Database/Helpers/LockWait.h"
#include "Settings/Store/FDConnectionSettings.h"
#include <QElapsedTimer>
#include <functional>

namespace {

// The terminal on a PostgreSQL server of the test's own, which the test stops in the middle of a
// visit and starts again.
class TerminalOutage : public OnPrivatePostgres<TerminalWeighingFixture> {
protected:
    // The one-pass visit of T2 (stored tare 12,000) to its Print page with 30,000 on the scale.
    void toOnePassPrint()
    {
        ASSERT_NO_FATAL_FAILURE(toPrintPage("T2", frame->cxButtonWeighOut));
        weigh(30000);
    }

    static QString onPanel(const QString &text) { return QString(text).replace("\r\n\r\n", " "); }
};

// The server stops on the Print page and Finish is tapped: nothing is stored, the driver reads so
// and what to do, through the outage and on the Zero page after it; no alert lies over the
// buttons. The next visit of the same truck stores its ticket once.
TEST_P(TerminalOutage, FinishDuringAnOutageStoresNothingTellsTheDriverAndTheNextVisitStoresOnce)
{
    printerRow();
    open();
    ASSERT_NO_FATAL_FAILURE(toOnePassPrint());
    const qsizetype alertsBefore = ShownAlertTexts().size();
    ASSERT_TRUE(server.stop()) << server.error.toStdString();
    press(Button::Finish);

    const QString notStored = "Your Ticket was not stored: the connection to the server was lost.\r\n\r\n"
                              "Please move off the scale and weigh again when the connection is back.";
    EXPECT_EQ(frame->LastSerialNumber(), 0);
    EXPECT_EQ(printMessage(), notStored);
    ASSERT_TRUE(WaitFor([&] { return infoPanel().startsWith("Lost connection to server."); }, 30000)) << infoPanel().toStdString();
    EXPECT_EQ(infoPanel(), "Lost connection to server. " + onPanel(notStored));
    for (Button kind : {Button::Cancel, Button::Back, Button::Finish})
        EXPECT_FALSE(button(kind)->isEnabled()) << "a tap during the outage stores nothing: " << int(kind);
    EXPECT_EQ(frameLogText("WMOnLost()"), "WMOnLost()|The visit stored nothing.|30000|");
    TouchScreenFit::Shoot(frame.get(), QStringLiteral("outage"), QStringLiteral("print-page-") + kioskName());
    // Told whole in the tile's room on a small screen, the buttons on the screen.
    EXPECT_EQ(TouchScreenFit::FaultsInTileRoom(frame.get(), QStringLiteral("outage-print-page-") + kioskName()).join(QLatin1Char('\n')).toStdString(), "");

    // The server is back: the station starts again at the Zero page, the notice still there.
    ASSERT_TRUE(server.restart()) << server.error.toStdString();
    ASSERT_TRUE(WaitFor([&] { return page() == Page::PageZero && infoPanel().contains("Waiting for scale to return to zero"); }, 60000))
        << "page " << page() << ": " << infoPanel().toStdString();
    EXPECT_EQ(infoPanel(), "Your Ticket was not stored: the connection to the server was lost. Please move off the scale and weigh again. "
                           "Waiting for scale to return to zero...");
    TouchScreenFit::Shoot(frame.get(), QStringLiteral("outage"), QStringLiteral("zero-page-") + kioskName());
    EXPECT_EQ(TouchScreenFit::FaultsInTileRoom(frame.get(), QStringLiteral("outage-zero-page-") + kioskName()).join(QLatin1Char('\n')).toStdString(), "");
    EXPECT_EQ(ticketRows(), 0);
    EXPECT_EQ(ShownAlertTexts().mid(alertsBefore), QStringList{}) << "no alert over the driver's buttons";

    // The truck moves off: the notice has been told, the next visit starts without it.
    weigh(0);
    ASSERT_TRUE(WaitFor([&] { return page() == Page::PageVehicleType; }, 10000));
    EXPECT_FALSE(infoPanel().contains("not stored")) << infoPanel().toStdString();

    // Weighed again: one ticket, 30,000 - 12,000.
    ASSERT_NO_FATAL_FAILURE(toOnePassPrint());
    press(Button::Finish);
    const int serial = frame->LastSerialNumber();
    ASSERT_GT(serial, 0) << frameLogText().c_str();
    EXPECT_EQ(ticketRows(), 1);
    const QVariantMap row = storedRow("tickets_a", serial);
    EXPECT_EQ(row.value("truck_id").toString(), "T2");
    EXPECT_EQ(row.value("gross").toInt(), 30000);
    EXPECT_EQ(row.value("tare").toInt(), 12000);
    EXPECT_EQ(row.value("net").toInt(), 18000);
    EXPECT_EQ(printMessage(), printedText());
}

// A visit whose ticket was printed before the server stopped lost nothing: the driver is not told
// to weigh again.
TEST_P(TerminalOutage, AnOutageAfterThePrintTellsTheDriverNothingWasLost)
{
    printerRow();
    open();
    ASSERT_NO_FATAL_FAILURE(toOnePassPrint());
    press(Button::Finish);
    ASSERT_GT(frame->LastSerialNumber(), 0) << frameLogText().c_str();
    ASSERT_TRUE(server.stop()) << server.error.toStdString();
    // The next statement on the program's connection finds the loss.
    try {
        DMDatabase->GetConnection()->execSQLScalar(QStringLiteral("SELECT 1"));
    } catch (const std::exception &) {
    }
    ASSERT_TRUE(WaitFor([&] { return infoPanel().startsWith("Lost connection to server."); }, 30000)) << infoPanel().toStdString();
    EXPECT_EQ(infoPanel(), "Lost connection to server.");
    EXPECT_EQ(frameLog("WMOnLost()"), QStringList{});
    ASSERT_TRUE(server.restart()) << server.error.toStdString();
    ASSERT_TRUE(WaitFor([&] { return page() == Page::PageZero; }, 60000));
    EXPECT_FALSE(infoPanel().contains("not stored")) << infoPanel().toStdString();
    EXPECT_EQ(ticketRows(), 1);
}

INSTANTIATE_TEST_SUITE_P(Engines, TerminalOutage,
                         testing::Values(UnattendedCase(TicketEngine::PostgreSQL),
                                         UnattendedCase(TicketEngine::PostgreSQL, UnattendedModule::Halvenrow)),
                         unattendedCaseName);

// The server ends the terminal's session on the Print page (an administrator, a restarted pool):
// Finish reconnects at once and stores the ticket once; the restore sends the terminal to its
// Zero page with nothing for the driver to do again.
class TerminalSessionKilled : public TerminalWeighingFixture {
protected:
    void killTheSession()
    {
        const bool pg = EngineOf(GetParam()) == TicketEngine::PostgreSQL;
        const QString session = db()->execSQLScalar(pg ? QStringLiteral("SELECT pg_backend_pid()") : QStringLiteral("SELECT CONNECTION_ID()")).toString();
        {
            QSqlDatabase other = scratch->open(QStringLiteral("session-killer"));
            ASSERT_TRUE(other.isOpen());
            const QString kill = pg ? QStringLiteral("SELECT pg_terminate_backend(%1)") : QStringLiteral("KILL %1");
            ASSERT_TRUE(QSqlQuery(other).exec(kill.arg(session)));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("session-killer"));
    }
};

TEST_P(TerminalSessionKilled, FinishReconnectsAndStoresTheTicketOnce)
{
    printerRow();
    open();
    ASSERT_NO_FATAL_FAILURE(toPrintPage("T2", frame->cxButtonWeighOut));
    weigh(30000);
    const qsizetype alertsBefore = ShownAlertTexts().size();
    ASSERT_NO_FATAL_FAILURE(killTheSession());
    press(Button::Finish);
    const int serial = frame->LastSerialNumber();
    ASSERT_GT(serial, 0) << frameLogText().c_str();
    ASSERT_TRUE(WaitFor([&] { return page() == Page::PageZero; }, 30000)) << "the restore starts again at the Zero page";
    EXPECT_FALSE(infoPanel().contains("not stored")) << infoPanel().toStdString();
    EXPECT_EQ(frameLog("WMOnLost()"), QStringList{});
    EXPECT_EQ(ticketRows(), 1);
    const QVariantMap row = storedRow("tickets_a", serial);
    EXPECT_EQ(row.value("gross").toInt(), 30000);
    EXPECT_EQ(row.value("net").toInt(), 18000);
    EXPECT_TRUE(jobsSettleAt(1));
    EXPECT_EQ(ShownAlertTexts().mid(alertsBefore), QStringList{}) << "no alert over the driver's buttons";
}

INSTANTIATE_TEST_SUITE_P(Engines, TerminalSessionKilled,
                         testing::Values(UnattendedCase(TicketEngine::PostgreSQL), UnattendedCase(TicketEngine::MariaDB),
                                         UnattendedCase(TicketEngine::MariaDB, UnattendedModule::Halvenrow)),
                         unattendedCaseName);

// The one-pass visit of T2 (stored tare 12,000) to its Print page with 30,000 on the scale, and Print
// tapped while another program or computer holds what the save writes, the given number of
// times: the station goes on answering while each save waits, the wait ends within the lock wait,
// nothing is stored, the driver is told and keeps the page and the choices; Print once it is let
// go stores one ticket.
class TerminalPrintsWhileHeld : public TerminalWeighingFixture {
protected:
    void printWhileHeld(const std::function<void()> &hold, const std::function<void()> &letGo, int taps)
    {
        printerRow();
        open();
        ASSERT_NO_FATAL_FAILURE(toPrintPage("T2", frame->cxButtonWeighOut));
        weigh(30000);
        hold();
        {
            WindowAnswers answers;
            ASSERT_TRUE(answers.listening()) << answers.error().toStdString();
            for (int tap = 1; tap <= taps; ++tap) {
                WindowAnswers::longestStallMs();
                QElapsedTimer waited;
                waited.start();
                press(Button::Finish);
                EXPECT_LT(WindowAnswers::longestStallMs(), 1000) << "the station did not answer while tap " << tap << " waited";
                EXPECT_LT(waited.elapsed(), TLockWait::Seconds * 1000 + 4000) << "tap " << tap << " waited past the lock wait";
                EXPECT_EQ(printMessage(), notStoredText()) << tap;
                EXPECT_EQ(page(), Page::PagePrint);
                for (Button kind : {Button::Cancel, Button::Back, Button::Finish})
                    EXPECT_TRUE(button(kind)->isEnabled()) << int(kind);
            }
        }
        letGo();
        EXPECT_EQ(ticketRows(), 0);
        press(Button::Finish);
        const int serial = frame->LastSerialNumber();
        ASSERT_GT(serial, 0) << frameLogText().c_str();
        EXPECT_EQ(ticketRows(), 1);
        const QVariantMap row = storedRow("tickets_a", serial);
        EXPECT_EQ(row.value("customer_id").toString(), "C1") << "the driver's choices were kept";
        EXPECT_EQ(row.value("net").toInt(), 18000) << "30,000 - 12,000";
    }
};

// Another program holds the whole SQLite file (no read either) as the driver taps Print, and
// taps it again; the site's data source waits three seconds for the file.
class TerminalLockedFile : public WaitingThreeSecondsForTheFile<TerminalPrintsWhileHeld> {};

TEST_P(TerminalLockedFile, APrintTheFileRefusesKeepsTheVisitAndPrintAfterItStoresOnce)
{
    std::unique_ptr<SqliteFileLock> lock;
    const auto hold = [&] {
        lock = std::make_unique<SqliteFileLock>(sqliteFile);
        ASSERT_TRUE(lock->held());
    };
    printWhileHeld(hold, [&] { lock.reset(); }, 2);
}

INSTANTIATE_TEST_SUITE_P(Engines, TerminalLockedFile, EveryKiosk(), unattendedCaseName);

// Another computer holds the ticket table on the server as the driver taps Print, and taps it
// again: past the site's lock wait (three seconds, set in the data source).
class TerminalHeldTable : public TerminalPrintsWhileHeld {
protected:
    bool useEngine(TicketEngine engine) override
    {
        if (!TerminalPrintsWhileHeld::useEngine(engine))
            return false;
        editDataSource([engine](TFDConnectionSettings &s) { s.ODBCAdvanced += SiteLockWaitText(engine, 3000); });
        return true;
    }
};

TEST_P(TerminalHeldTable, APrintLeftWaitingIsToldKeepsTheVisitAndPrintAfterItStoresOnce)
{
    HeldByOtherComputer other(*db());
    printWhileHeld([&] { other.holdTable(QStringLiteral("tickets_a")); }, [&] { other.letGo(); }, 2);
}

INSTANTIATE_TEST_SUITE_P(Engines, TerminalHeldTable,
                         testing::Values(UnattendedCase(TicketEngine::PostgreSQL), UnattendedCase(TicketEngine::PostgreSQL, UnattendedModule::Halvenrow),
                                         UnattendedCase(TicketEngine::MariaDB), UnattendedCase(TicketEngine::MariaDB, UnattendedModule::Halvenrow)),
                         unattendedCaseName);

} // namespace
