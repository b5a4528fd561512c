#include "FuelDepotKioskFixture.h"
#include "Unattended/Common/DatabaseOutages.h"
#include "Unattended/Common/TouchScreenFit.h"
#include "support/Operator/Alerts.h"
#include "support/Operator/WindowAnswers.h"
#include "support/SecondSession.h"
#include "Database/Helpers/LockWait.h"
#include "Settings/Store/FDConnectionSettings.h"
#include <QElapsedTimer>

namespace {

// The kiosk on a PostgreSQL server of the test's own, which the test stops on the Print page.
// The weigh-in of T1 at 14,000, stored once beside the rows there were, as the driver is told.
class FuelDepotKioskStoresOnce : public FuelDepotKioskFixture {
protected:
    void expectOneWeighInOfT1(int before)
    {
        ASSERT_EQ(ticketRows(), before + 1) << frameLogText();
        const QVariantMap row = storedRow("shipment_ticket", count("SELECT MAX(serial_number) FROM shipment_ticket"));
        EXPECT_EQ(row.value("truck_id").toString(), "T1");
        EXPECT_EQ(row.value("tare").toInt(), 14000);
        EXPECT_EQ(row.value("parent_serial_number").toInt(), -1);
        EXPECT_EQ(printMessage(), "Your Truck has been Weighed In.\r\n\r\nPlease move off the scale.");
    }
};

class FuelDepotKioskOutage : public OnPrivatePostgres<FuelDepotKioskStoresOnce> {
protected:
    static QString onPanel(const QString &text) { return QString(text).replace("\r\n\r\n", " "); }
};

// Finish taps into a stopped server: no weigh-in is stored, the driver reads so through the
// outage and on the Zero page after it, and the next visit's weigh-in is stored once.
TEST_P(FuelDepotKioskOutage, AWeighInDuringAnOutageStoresNothingTellsTheDriverAndTheNextVisitStoresOnce)
{
    printerRow();
    open();
    const int before = ticketRows();
    ASSERT_NO_FATAL_FAILURE(weighInToPrintPage());
    weigh(14000);
    const qsizetype alertsBefore = ShownAlertTexts().size();
    ASSERT_TRUE(server.stop()) << server.error.toStdString();
    press(Button::Finish);

    const QString notStored = "Your Ticket was not stored: the connection to the server was lost.\r\n\r\n"
                              "Please move off the scale and weigh again when the connection is back.";
    EXPECT_EQ(printMessage(), notStored);
    ASSERT_TRUE(WaitFor([&] { return infoPanel().startsWith("Lost connection to server."); }, 30000)) << infoPanel().toStdString();
    EXPECT_EQ(infoPanel(), "Lost connection to server. " + onPanel(notStored));
    EXPECT_FALSE(button(Button::Finish)->isEnabled());
    EXPECT_EQ(frameLogText("WMOnLost()"), "WMOnLost()|The visit stored nothing.|14000|");
    TouchScreenFit::Shoot(frame.get(), QStringLiteral("outage"), QStringLiteral("print-page-fuel-depot"));
    // Told whole in the tile's room on a small screen, the buttons on the screen.
    EXPECT_EQ(TouchScreenFit::FaultsInTileRoom(frame.get(), QStringLiteral("outage-print-page-fuel-depot")).join(QLatin1Char('\n')).toStdString(), "");

    ASSERT_TRUE(server.restart()) << server.error.toStdString();
    ASSERT_TRUE(WaitFor([&] { return page() == Page::PageZero && infoPanel().contains("Waiting for scale to return to zero"); }, 60000))
        << "page " << page() << ": " << infoPanel().toStdString();
    EXPECT_EQ(infoPanel(), "Your Ticket was not stored: the connection to the server was lost. Please move off the scale and weigh again. "
                           "Waiting for scale to return to zero...");
    TouchScreenFit::Shoot(frame.get(), QStringLiteral("outage"), QStringLiteral("zero-page-fuel-depot"));
    EXPECT_EQ(TouchScreenFit::FaultsInTileRoom(frame.get(), QStringLiteral("outage-zero-page-fuel-depot")).join(QLatin1Char('\n')).toStdString(), "");
    EXPECT_EQ(ticketRows(), before);
    EXPECT_EQ(ShownAlertTexts().mid(alertsBefore), QStringList{}) << "no alert over the driver's buttons";

    ASSERT_NO_FATAL_FAILURE(weighInToPrintPage());
    EXPECT_FALSE(infoPanel().contains("not stored")) << infoPanel().toStdString();
    weigh(14000);
    press(Button::Finish);
    expectOneWeighInOfT1(before);
}

INSTANTIATE_TEST_SUITE_P(Engines, FuelDepotKioskOutage, testing::Values(TicketEngine::PostgreSQL), ticketEngineName);

// Another program holds the whole SQLite file (no read either; the site's data source waits three
// seconds for it), or another computer holds the ticket table on the server (the site's lock wait
// of three seconds in the data source), as the driver taps Finish on the weigh-in's Print page,
// and again: the kiosk goes on answering while each save waits, nothing is stored, the driver is
// told in the kiosk's words and keeps the page; Finish once it is let go stores the weigh-in once.
class FuelDepotKioskHeld : public FuelDepotKioskStoresOnce {
protected:
    bool useEngine(TicketEngine engine) override
    {
        if (!FuelDepotKioskStoresOnce::useEngine(engine))
            return false;
        editDataSource([engine](TFDConnectionSettings &s) { s.ODBCAdvanced += SiteLockWaitText(engine, 3000); });
        return true;
    }
};

TEST_P(FuelDepotKioskHeld, AWeighInLeftWaitingIsToldKeepsThePageAndFinishAfterItStoresOnce)
{
    printerRow();
    open();
    const int before = ticketRows();
    ASSERT_NO_FATAL_FAILURE(weighInToPrintPage());
    weigh(14000);
    {
        std::unique_ptr<SqliteFileLock> file;
        HeldByOtherComputer other(*db());
        if (GetParam() == TicketEngine::SQLite) {
            file = std::make_unique<SqliteFileLock>(sqliteFile);
            ASSERT_TRUE(file->held());
        } else {
            other.holdTable(QStringLiteral("shipment_ticket"));
        }
        WindowAnswers answers;
        ASSERT_TRUE(answers.listening()) << answers.error().toStdString();
        for (int tap = 1; tap <= 2; ++tap) {
            WindowAnswers::longestStallMs();
            QElapsedTimer waited;
            waited.start();
            press(Button::Finish);
            EXPECT_LT(WindowAnswers::longestStallMs(), 1000) << "the kiosk did not answer while tap " << tap << " waited";
            EXPECT_LT(waited.elapsed(), TLockWait::Seconds * 1000 + 4000) << "tap " << tap << " waited past the lock wait";
            EXPECT_EQ(printMessage(), "Your Ticket could not be saved.\r\n\r\nPlease see the scale office.") << tap;
            EXPECT_EQ(page(), Page::PagePrint);
            for (Button kind : {Button::Cancel, Button::Back, Button::Finish})
                EXPECT_TRUE(button(kind)->isEnabled()) << int(kind);
        }
    }
    EXPECT_EQ(ticketRows(), before);
    press(Button::Finish);
    expectOneWeighInOfT1(before);
}

INSTANTIATE_TEST_SUITE_P(Engines, FuelDepotKioskHeld, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL, TicketEngine::MariaDB),
                         ticketEngineName);

} // namespace
