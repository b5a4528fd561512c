#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <memory>

#include "Database/PrivatePostgres.h"
#include "EndToEnd/Harness/FirstStart.h"
#include "EndToEnd/Site/IndicatorProcess.h"
#include "EndToEnd/Harness/OfficeComputer.h"
#include "EndToEnd/Harness/RoadHome.h"
#include "EndToEnd/Site/SiteDatabase.h"
#include "EndToEnd/Site/SiteSetup.h"
#include "support/Data/DataFolder.h"
#include "support/Data/ScratchDatabase.h"
#include "support/TestEnvironment.h"

namespace {

const QString Kiosk = QStringLiteral("Unattended Kiosk");

// A yard with an unattended terminal at its inbound scale and a scale house at the other, each
// a computer of its own (home, data folder, indicator, X screen with a window manager) on one
// PostgreSQL database. The drivers work the terminal; the operator watches the scale house.
class TerminalAndScaleHouse : public testing::Test {
protected:
    void SetUp() override
    {
        VENDREL_REQUIRE_SERVER(TestEnvironment::postgres());
        ASSERT_NO_FATAL_FAILURE(setUpTheComputersOn(*TestEnvironment::postgres()));
    }

    void TearDown() override
    {
        terminal.reset();
        house.reset();
        site.reset();
        database.reset();
    }

    // Both computers' homes, their data source a new database of that server.
    void setUpTheComputersOn(const TestEnvironment::ServerAddress &server)
    {
        ASSERT_TRUE(home.isValid());
        shots = RoadShotsFolder(home);
        database = std::make_unique<ScratchDatabase>(ScratchDatabase::Engine::PostgreSQL, server);
        ASSERT_NO_FATAL_FAILURE(setUpComputer(house, QStringLiteral("house"), houseIndicator));
        ASSERT_NO_FATAL_FAILURE(setUpComputer(terminal, QStringLiteral("terminal"), terminalIndicator));
    }

    void setUpComputer(std::unique_ptr<OfficeComputer> &computer, const QString &name, IndicatorProcess &indicator)
    {
        const QString folder = home.filePath(name);
        const QString refused = PrepareASiteComputer(folder, indicator, 0, *database);
        ASSERT_TRUE(refused.isEmpty()) << refused.toStdString();
        computer = std::make_unique<OfficeComputer>(name, folder);
        ASSERT_TRUE(computer->error().isEmpty()) << computer->error().toStdString();
    }

    void siteExec(const QString &sql)
    {
        const QString refused = site->exec(sql);
        ASSERT_TRUE(refused.isEmpty()) << refused.toStdString() << "\n" << sql.toStdString();
    }
    QVariant siteScalar(const QString &sql) { return site->scalar(sql); }

    QString shot(OfficeComputer &computer, const QString &name)
    {
        QTest::qWait(400);
        const QString path = QDir(shots).filePath(QStringLiteral("terminal-and-house-%1-%2.png").arg(computer.name(), name));
        EXPECT_TRUE(computer.display().screenshot(path)) << computer.display().lastError().toStdString();
        return path;
    }

    bool pageShown(const QString &title, int timeoutMs = 20000)
    {
        return terminal->screen().waitFor(Look::showing(title, Kiosk).ofClass(QStringLiteral("QLabel")), timeoutMs).has_value();
    }
    void tapAndGoOn(const QString &card)
    {
        ProbedScreen &screen = terminal->screen();
        ASSERT_TRUE(screen.click(Look::containing(card, Kiosk))) << card.toStdString() << ": " << screen.why().toStdString();
        ASSERT_TRUE(screen.click(Look::named(QStringLiteral("dxWizardControl1ButtonNext"), Kiosk))) << screen.why().toStdString();
    }
    // From the Zero page with the scale empty to the Print page of the operation, by touch.
    void driverChooses(const QString &operation)
    {
        ASSERT_TRUE(terminalIndicator.playWeight(0));
        if (!pageShown(QStringLiteral("Select a Vehicle Type")))
            shot(*terminal, QStringLiteral("no-vehicle-type-page"));
        ASSERT_TRUE(pageShown(QStringLiteral("Select a Vehicle Type"), 1000)) << terminal->screen().why().toStdString();
        ASSERT_NO_FATAL_FAILURE(tapAndGoOn(QStringLiteral("Vehicle Type: Tandem")));
        ASSERT_TRUE(pageShown(QStringLiteral("Select a Truck"))) << terminal->screen().why().toStdString();
        ASSERT_NO_FATAL_FAILURE(tapAndGoOn(QStringLiteral("Truck ID: T-102")));
        ASSERT_TRUE(pageShown(QStringLiteral("Select an Operation"))) << terminal->screen().why().toStdString();
        ASSERT_TRUE(terminal->screen().click(Look::showing(operation, Kiosk))) << terminal->screen().why().toStdString();
        // The page names the button that prints: Finish at a weigh-in.
        const QString button = operation == QLatin1String("Weigh In") ? QStringLiteral("Finish") : QStringLiteral("Print");
        ASSERT_TRUE(pageShown(QStringLiteral("Tap the %1 button to print a ticket").arg(button))) << terminal->screen().why().toStdString();
    }

    // The terminal's first start, the yard's vehicle types and trucks, the scale house's first
    // start with its weighing screen open.
    void startTheYard()
    {
        ASSERT_NO_FATAL_FAILURE(StartForTheFirstTime(*terminal));
        site = std::make_unique<SiteDatabase>(database.get());
        for (const char *row : {"INSERT INTO vndrel30_vehicle_type (type, description) VALUES ('Tandem', 'Tandem dump')",
                                "INSERT INTO vndrel30_vehicle_type (type, description) VALUES ('Semi', 'Semi trailer')",
                                "INSERT INTO vndrel30_truck (truck_id, vehicle_type, owner, tare) VALUES ('S-201', 'Semi', 'Ridge Transport', 16500)",
                                "INSERT INTO vndrel30_truck (truck_id, vehicle_type, owner, tare) VALUES ('T-101', 'Tandem', 'Granite Haulers', 15000)",
                                "INSERT INTO vndrel30_truck (truck_id, vehicle_type, owner, tare) VALUES ('T-102', 'Tandem', 'Granite Haulers', 15000)"})
            ASSERT_NO_FATAL_FAILURE(siteExec(QString::fromLatin1(row)));
        ASSERT_NO_FATAL_FAILURE(StartForTheFirstTime(*house));
        // The scale house's operator has the weighing screen open.
        ProbedScreen &houseScreen = house->screen();
        ASSERT_TRUE(houseScreen.click(Look::named(QStringLiteral("dxTileControl1ItemTicket"), MainWindowTitle()), 30000)) << houseScreen.why().toStdString();
        ASSERT_TRUE(houseScreen.waitFor(Look::named(QStringLiteral("IncompleteGrid"), MainWindowTitle()), 30000)) << houseScreen.why().toStdString();
    }

    // Truck T-102 weighs in at the terminal with that weight on the scale, by touch.
    void driverWeighsIn(int pounds)
    {
        ProbedScreen &screen = terminal->screen();
        ASSERT_NO_FATAL_FAILURE(driverChooses(QStringLiteral("Weigh In")));
        ASSERT_TRUE(terminalIndicator.playWeight(pounds));
        // The terminal's display shows the weight once its scale has read it.
        ASSERT_TRUE(screen.waitFor(Look::showing(QString::number(pounds), Kiosk).ofClass(QStringLiteral("Ui::GaugeControl")), 20000))
            << "the display does not show " << pounds << "; " << screen.why().toStdString();
        ASSERT_TRUE(screen.click(Look::named(QStringLiteral("dxWizardControl1ButtonFinish"), Kiosk)));
        ASSERT_TRUE(screen.waitFor(Look::containing(QStringLiteral("Your Truck has been Weighed In."), Kiosk), 30000).has_value()) << screen.why().toStdString();
    }
    // The number of truck T-102's open weigh-in; empty when none is stored.
    QString storedWeighIn()
    {
        return siteScalar(QStringLiteral("SELECT ticket_number FROM shipment_ticket WHERE truck_id = 'T-102' AND parent_serial_number = -1")).toString();
    }

    bool houseListsIncomplete(const QString &number)
    {
        return house->screen().probe().cell(QStringLiteral("IncompleteGrid"), MainWindowTitle(), QStringLiteral("Ticket Number"), number).has_value();
    }
    // The loads of today's totals on the scale house's screen (its table, not its chart).
    int houseLoadsToday()
    {
        ProbedScreen &screen = house->screen();
        const QString grid = QStringLiteral("cxGridTotalsByDate");
        const std::optional<UiProbeClient::Rows> rows = screen.probe().rows(grid, MainWindowTitle());
        if (!rows)
            return -1;
        const int loads = rows->column(QStringLiteral("Loads"));
        if (loads < 0)
            return -1;
        int total = 0;
        for (const QStringList &row : rows->rows)
            total += row.at(loads).toInt();
        return total;
    }

    QTemporaryDir home{QDir::tempPath() + QStringLiteral("/vendrel-yard-pc-XXXXXX")};
    QString shots;
    std::unique_ptr<ScratchDatabase> database;
    std::unique_ptr<SiteDatabase> site;
    IndicatorProcess houseIndicator, terminalIndicator;
    std::unique_ptr<OfficeComputer> house, terminal;
};

// A driver weighs a truck in and out at the terminal; the scale house lists the weigh-in as
// it is stored, drops it when the terminal completes it, and counts the load in today's totals,
// all without a click of its operator.
TEST_F(TerminalAndScaleHouse, TheScaleHouseListsTheTerminalsTicketsLive)
{
    QElapsedTimer road;
    road.start();
    ASSERT_NO_FATAL_FAILURE(startTheYard());
    ProbedScreen &houseScreen = house->screen();
    // Today's totals as a table.
    if (!houseScreen.probe().rows(QStringLiteral("cxGridTotalsByDate"), MainWindowTitle())) {
        ASSERT_TRUE(houseScreen.click(Look::named(QStringLiteral("cxButtonChartView"), MainWindowTitle()))) << houseScreen.why().toStdString();
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return houseScreen.probe().rows(QStringLiteral("cxGridTotalsByDate"), MainWindowTitle()).has_value(); }, 15000))
        << houseScreen.why().toStdString();
    EXPECT_LE(houseLoadsToday(), 0) << "no load weighed yet";

    // The driver weighs in at the terminal.
    ProbedScreen &terminalScreen = terminal->screen();
    ASSERT_TRUE(terminalScreen.click(Look::showing(Kiosk, MainWindowTitle()), 60000)) << terminalScreen.why().toStdString();
    ASSERT_NO_FATAL_FAILURE(driverWeighsIn(14000));
    QElapsedTimer live;
    live.start();
    const QString number = storedWeighIn();
    ASSERT_FALSE(number.isEmpty()) << "the weigh-in is not stored";
    shot(*terminal, QStringLiteral("01-weighed-in"));

    // The scale house lists it without a click.
    ASSERT_TRUE(QTest::qWaitFor([&] { return houseListsIncomplete(number); }, 20000)) << "the scale house does not list ticket " << number.toStdString();
    std::cout << "[ FIGURE   ] the terminal's weigh-in listed at the scale house after " << live.elapsed() << " ms" << std::endl;
    shot(*house, QStringLiteral("01-lists-the-weigh-in"));

    // Loaded, the truck weighs out at the terminal.
    ASSERT_TRUE(pageShown(QStringLiteral("Waiting for scale to return to zero, please move off scale..."), 30000)) << terminalScreen.why().toStdString();
    ASSERT_NO_FATAL_FAILURE(driverChooses(QStringLiteral("Weigh Out")));
    ASSERT_TRUE(terminalIndicator.playWeight(36000));
    ASSERT_TRUE(terminalScreen.waitFor(Look::showing(QStringLiteral("36000"), Kiosk).ofClass(QStringLiteral("Ui::GaugeControl")), 20000))
        << "the display does not show 36000; " << terminalScreen.why().toStdString();
    ASSERT_TRUE(terminalScreen.click(Look::named(QStringLiteral("dxWizardControl1ButtonFinish"), Kiosk)));
    // The driver is told what became of the ticket: this new site's terminal has no printer on
    // paper, and its first print made the row that files the ticket as PDF. (Looked for by more
    // than "Your Ticket": the Print page's own "To complete your Ticket, tap ..." holds that.)
    const std::optional<ShownThing> told = terminalScreen.waitFor(Look::containing(QStringLiteral("Your Ticket has been"), Kiosk), 30000);
    if (!told)
        shot(*terminal, QStringLiteral("02-not-told"));
    ASSERT_TRUE(told.has_value()) << terminalScreen.why().toStdString();
    EXPECT_TRUE(told->text.startsWith(QStringLiteral("Your Ticket has been filed as PDF (not printed on paper)."))) << told->text.toStdString();
    EXPECT_EQ(siteScalar(QStringLiteral("SELECT COUNT(*) FROM shipment_ticket WHERE truck_id = 'T-102' AND parent_serial_number = -2 "
                                        "AND gross = 36000 AND tare = 14000 AND net = 22000"))
                  .toInt(),
              1);

    // The scale house drops it from its incomplete tickets and counts it in today's loads.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !houseListsIncomplete(number); }, 20000)) << "the scale house still lists ticket " << number.toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return houseLoadsToday() == 1; }, 20000)) << "today's loads at the scale house: " << houseLoadsToday();
    shot(*house, QStringLiteral("02-counts-the-load"));
    std::cout << "[ FIGURE   ] the terminal and scale house road: " << road.elapsed() / 1000 << " s" << std::endl;
}

// The yard's computers on a PostgreSQL server of the test's own, which the road stops and starts.
class TerminalAndScaleHouseThroughAnOutage : public TerminalAndScaleHouse {
protected:
    void SetUp() override
    {
        VENDREL_REQUIRE_SERVER(PrivatePostgres::available());
        ASSERT_TRUE(server.start()) << server.error.toStdString();
        ASSERT_NO_FATAL_FAILURE(setUpTheComputersOn({QStringLiteral("127.0.0.1"), server.port(), PrivatePostgres::user(), PrivatePostgres::password()}));
    }

    // The scale house's status bar names the server (the long database name shortened in the
    // middle), or says Disconnected.
    QString houseConnection()
    {
        for (const ShownThing &panel :
             house->screen().probe().find(Look::named(QString(), MainWindowTitle()).ofClass(QStringLiteral("Ui::StatusTextPanel"))))
            if (panel.text.startsWith(QStringLiteral("PG : ")) || panel.text == QLatin1String("Disconnected"))
                return panel.text;
        return QStringLiteral("no connection panel");
    }
    bool houseConnected() { return houseConnection().startsWith(QStringLiteral("PG : 127.0.0.1 : ")); }
    bool terminalSays(const QString &text)
    {
        return !terminal->screen().probe().find(Look::containing(text, Kiosk)).isEmpty();
    }

    // Waits for the condition while watching that the terminal asks nobody anything.
    bool waitWithoutATerminalQuestion(const std::function<bool()> &condition, int timeoutMs)
    {
        return QTest::qWaitFor(
            [&] {
                if (terminal->screen().isShown(RecoveryQuestion))
                    terminalAsked = true;
                return condition();
            },
            timeoutMs);
    }

    const QString RecoveryQuestion = QStringLiteral("^Confirm$");
    bool terminalAsked = false;
    // Outlives the database and the computers (the fixture's TearDown ends them first).
    PrivatePostgres server;
};

// The database server goes away for about ten seconds while the operator watches the scale
// house's weighing screen and the terminal waits for its next driver, and is started again.
// Both come back by themselves: the scale house's question closes itself and tells why, the
// terminal asks nobody anything and takes the next driver, whose weigh-in the scale house lists
// as it is stored.
TEST_F(TerminalAndScaleHouseThroughAnOutage, BothComeBackByThemselvesAndTheNextWeighInIsListed)
{
    QElapsedTimer road;
    road.start();
    ASSERT_NO_FATAL_FAILURE(startTheYard());
    ProbedScreen &houseScreen = house->screen();
    ProbedScreen &terminalScreen = terminal->screen();
    ASSERT_TRUE(terminalScreen.click(Look::showing(Kiosk, MainWindowTitle()), 60000)) << terminalScreen.why().toStdString();
    ASSERT_TRUE(terminalIndicator.playWeight(0));
    ASSERT_TRUE(pageShown(QStringLiteral("Select a Vehicle Type"))) << terminalScreen.why().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return houseConnected(); }, 20000)) << houseConnection().toStdString();

    ASSERT_TRUE(server.stop()) << server.error.toStdString();
    QElapsedTimer away;
    away.start();
    // Each program's ping (every 5 s) finds the loss; slack for a loaded machine.
    EXPECT_TRUE(waitWithoutATerminalQuestion([&] { return houseConnection() == QLatin1String("Disconnected"); }, 30000))
        << houseConnection().toStdString();
    ASSERT_TRUE(houseScreen.waitForWindow(RecoveryQuestion, 30000)) << "no recovery question; " << houseScreen.shownWindows().toStdString();
    EXPECT_TRUE(houseScreen.boxText(RecoveryQuestion).contains(QStringLiteral("The active Data Source connection has been lost.")))
        << houseScreen.boxText(RecoveryQuestion).toStdString();
    EXPECT_TRUE(waitWithoutATerminalQuestion([&] { return terminalSays(QStringLiteral("Lost connection to server.")); }, 30000))
        << "the terminal does not tell its driver; " << terminalScreen.shownWindows().toStdString();
    std::cout << "[ FIGURE   ] both found the loss " << away.elapsed() << " ms after the server stopped" << std::endl;
    shot(*house, QStringLiteral("10-outage-question"));
    shot(*terminal, QStringLiteral("10-outage"));
    // The outage lasts its ten seconds: what is measured is the way back, not this wait.
    waitWithoutATerminalQuestion([] { return false; }, int(std::max<qint64>(0, 10000 - away.elapsed())));

    ASSERT_TRUE(server.restart()) << server.error.toStdString();
    QElapsedTimer back;
    back.start();
    // The note that tells why the question went shows for two seconds: it is looked for while
    // the question closes and the status bar names the server again.
    // The lists read again say nothing of changes nobody made.
    bool houseTold = false;
    QString changesTold;
    const auto houseBack = [&] {
        for (const ShownThing &note : houseScreen.probe().find(Look::containing(QStringLiteral(" record was "))))
            changesTold = note.text;
        if (!houseTold) {
            houseTold = !houseScreen.probe().find(Look::containing(QStringLiteral("the program reconnected by itself."))).isEmpty();
            if (houseTold)
                house->display().screenshot(QDir(shots).filePath(QStringLiteral("terminal-and-house-house-11-told.png")));
        }
        return houseTold && !houseScreen.isShown(RecoveryQuestion) && houseConnected();
    };
    EXPECT_TRUE(waitWithoutATerminalQuestion(houseBack, 40000))
        << (houseTold ? "" : "the scale house is not told why the question went; ") << houseConnection().toStdString() << "; "
        << houseScreen.shownWindows().toStdString();
    EXPECT_TRUE(changesTold.isEmpty()) << "the scale house is told: " << changesTold.toStdString();
    std::cout << "[ FIGURE   ] the scale house connected again " << back.elapsed() << " ms after the server came back" << std::endl;
    // The terminal waits for the next driver again.
    EXPECT_TRUE(waitWithoutATerminalQuestion([&] { return !terminalSays(QStringLiteral("Lost connection to server.")); }, 40000))
        << "the terminal stays offline; " << terminalScreen.shownWindows().toStdString();
    std::cout << "[ FIGURE   ] the terminal back " << back.elapsed() << " ms after the server came back" << std::endl;
    shot(*house, QStringLiteral("11-back"));
    EXPECT_FALSE(terminalAsked) << "the terminal asked a question nobody is there to answer";

    // The next driver weighs in, and the scale house lists the ticket without a click.
    ASSERT_NO_FATAL_FAILURE(driverWeighsIn(14000));
    QElapsedTimer live;
    live.start();
    const QString number = storedWeighIn();
    ASSERT_FALSE(number.isEmpty()) << "the weigh-in is not stored";
    // A weigh-in keeps the truck's weight as its tare until the weigh-out.
    EXPECT_EQ(siteScalar(QStringLiteral("SELECT COUNT(*) FROM shipment_ticket WHERE ticket_number = '%1' AND truck_id = 'T-102' "
                                        "AND vehicle_type = 'Tandem' AND carrier_id = 'Granite Haulers' AND gross = 0 AND tare = 14000 "
                                        "AND manual_tare = 0")
                             .arg(number))
                  .toInt(),
              1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return houseListsIncomplete(number); }, 20000)) << "the scale house does not list ticket " << number.toStdString();
    std::cout << "[ FIGURE   ] the weigh-in after the outage listed at the scale house after " << live.elapsed() << " ms" << std::endl;
    shot(*house, QStringLiteral("12-lists-the-weigh-in"));
    shot(*terminal, QStringLiteral("12-weighed-in"));
    std::cout << "[ FIGURE   ] the outage road: " << road.elapsed() / 1000 << " s" << std::endl;
}

} // namespace
