#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <iostream>
#include <memory>

#include "EndToEnd/Harness/FirstStart.h"
#include "EndToEnd/Site/IndicatorProcess.h"
#include "EndToEnd/Harness/OfficeComputer.h"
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
        ASSERT_TRUE(home.isValid());
        shots = qEnvironmentVariable("VENDREL_SCREENSHOT_DIR", home.filePath(QStringLiteral("shots")));
        QDir().mkpath(shots);
        database = std::make_unique<ScratchDatabase>(ScratchDatabase::Engine::PostgreSQL, *TestEnvironment::postgres());
        ASSERT_NO_FATAL_FAILURE(setUpComputer(house, QStringLiteral("house"), houseIndicator));
        ASSERT_NO_FATAL_FAILURE(setUpComputer(terminal, QStringLiteral("terminal"), terminalIndicator));
    }

    void TearDown() override
    {
        terminal.reset();
        house.reset();
        site.reset();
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
    // Today's totals as a table.
    if (!houseScreen.probe().rows(QStringLiteral("cxGridTotalsByDate"), MainWindowTitle()))
        ASSERT_TRUE(houseScreen.click(Look::named(QStringLiteral("cxButtonChartView"), MainWindowTitle()))) << houseScreen.why().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return houseScreen.probe().rows(QStringLiteral("cxGridTotalsByDate"), MainWindowTitle()).has_value(); }, 15000))
        << houseScreen.why().toStdString();
    EXPECT_LE(houseLoadsToday(), 0) << "no load weighed yet";

    // The driver weighs in at the terminal.
    ProbedScreen &terminalScreen = terminal->screen();
    ASSERT_TRUE(terminalScreen.click(Look::showing(Kiosk, MainWindowTitle()), 60000)) << terminalScreen.why().toStdString();
    ASSERT_NO_FATAL_FAILURE(driverChooses(QStringLiteral("Weigh In")));
    ASSERT_TRUE(terminalIndicator.playWeight(14000));
    QTest::qWait(600);
    ASSERT_TRUE(terminalScreen.click(Look::named(QStringLiteral("dxWizardControl1ButtonFinish"), Kiosk)));
    ASSERT_TRUE(terminalScreen.waitFor(Look::containing(QStringLiteral("Your Truck has been Weighed In."), Kiosk), 30000).has_value())
        << terminalScreen.why().toStdString();
    QElapsedTimer live;
    live.start();
    const QString number = siteScalar(QStringLiteral("SELECT ticket_number FROM shipment_ticket WHERE truck_id = 'T-102' AND parent_serial_number = -1")).toString();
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
    QTest::qWait(600);
    ASSERT_TRUE(terminalScreen.click(Look::named(QStringLiteral("dxWizardControl1ButtonFinish"), Kiosk)));
    // The driver is told what became of the ticket: this new site's terminal has no printer on
    // paper, and its first print made the row that files the ticket as PDF.
    const std::optional<ShownThing> told = terminalScreen.waitFor(Look::containing(QStringLiteral("Your Ticket "), Kiosk), 30000);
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

} // namespace
