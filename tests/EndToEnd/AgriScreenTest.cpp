// An agricultural site's computer: with the industry setting on grain (WeighOutViewType 2) the
// start screen's Ticket tile opens the agricultural weighing screen, and the scale's weight
// shows on it once the scale has connected, on a small and a wide screen.
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <algorithm>
#include <memory>

#include "CupsScheduler.h"
#include "FirstStart.h"
#include "IndicatorProcess.h"
#include "OfficeComputer.h"
#include "SiteSetup.h"
#include "Platform/Data/Connection.h"
#include "Tickets/Settings/WeighOutSettings.h"
#include "support/DataFolder.h"
#include "support/SmallTicketLayout.h"
#include "support/ScratchDatabase.h"
#include "support/TestEnvironment.h"

namespace {

// One run of the tests: the database the site keeps its records in and the size of the screen the
// program is shown on.
struct AgriSite {
    bool postgres;
    QSize screen;
};

// Builds the last part of a test's name, such as SQLite_1366x768. GoogleTest takes only letters,
// digits and underscores here and needs each name to be unique within a suite, so a new field in
// AgriSite that tells two runs apart must show up in this name too.
std::string AgriSiteName(const testing::TestParamInfo<AgriSite> &info)
{
    return std::string(info.param.postgres ? "PostgreSQL" : "SQLite") + "_" + std::to_string(info.param.screen.width()) + "x" +
           std::to_string(info.param.screen.height());
}

// The members are destroyed from the last to the first, so home goes last: the database, the
// scale's device link and the screenshots may all lie in its folder until then. The order of the
// declarations therefore matters.
class AgriScreenOnTheProgram : public testing::TestWithParam<AgriSite> {
protected:
    // Everything the program will find on the site is laid down before its computer is made:
    // private home, data folder, database, scale, trucks, settings. A failed ASSERT leaves only
    // SetUp, but GoogleTest then skips the test body, so computer is not used while null.
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        TestEnvironment::usePrivateHome(home.path());
        PrepareTestDataFolder();
        // Without the variable the pictures go into the temporary home and vanish with it; set it
        // to a folder elsewhere to keep them.
        shots = qEnvironmentVariable("VENDREL_SCREENSHOT_DIR", home.filePath(QStringLiteral("shots")));
        QDir().mkpath(shots);
        if (GetParam().postgres) {
            VENDREL_REQUIRE_SERVER(TestEnvironment::postgres());
            // Stays null in the SQLite runs. In the PostgreSQL runs the object lives as long as
            // the fixture.
            scratch = std::make_unique<ScratchDatabase>(ScratchDatabase::Engine::PostgreSQL, *TestEnvironment::postgres());
            UseTheServerDatabase(*scratch);
        }
        // 32500 is the weight both tests of the net label wait for. Changing it also changes the
        // expected nets, the signature text and the stored gross further down.
        ASSERT_TRUE(indicator.start(32500, home.filePath(QStringLiteral("ttyScale")))) << indicator.error().toStdString();
        PointTheScaleAt(indicator.device());
        WeighTrucksInAndOut();
        TWeighOutSettings settings;
        // The choice of the weighing screen is stored before the computer exists, so the program
        // meets it at its first start and the Ticket tile leads to the grain screen.
        settings.WeighOutViewType = 2;
        settings.Save();
        computer = std::make_unique<OfficeComputer>(QStringLiteral("grain"), home.path(), GetParam().screen);
        ASSERT_TRUE(computer->error().isEmpty()) << computer->error().toStdString();
    }

    // The computer has to end here and not in the destructor: a derived fixture's members, such as
    // the CUPS scheduler, are destroyed before this class's members and would otherwise be gone
    // while the computer still exists.
    void TearDown() override { computer.reset(); }

    void shot(const QString &name)
    {
        const AgriSite site = GetParam();
        // The database and the screen size are part of the name, so the runs don't overwrite each
        // other's pictures: agri-screen-sqlite-1366x768-01-home.png.
        const QString path = QDir(shots).filePath(QStringLiteral("agri-screen-%1-%2x%3-%4.png")
                                                      .arg(site.postgres ? QStringLiteral("pg") : QStringLiteral("sqlite"))
                                                      .arg(site.screen.width())
                                                      .arg(site.screen.height())
                                                      .arg(name));
        // EXPECT and not ASSERT: a picture that can't be taken fails the test but lets the
        // remaining steps run.
        EXPECT_TRUE(computer->display().screenshot(path)) << computer->display().lastError().toStdString();
    }

    QTemporaryDir home;
    QString shots;
    std::unique_ptr<ScratchDatabase> scratch;
    IndicatorProcess indicator;
    std::unique_ptr<OfficeComputer> computer;
};

TEST_P(AgriScreenOnTheProgram, TheTicketTileOpensTheGrainScreenWhichShowsTheScalesWeight)
{
    // A fatal failure inside a helper function only returns from that helper. The wrapper ends the
    // test as well, so that no click is tried on a program that didn't come up.
    ASSERT_NO_FATAL_FAILURE(StartForTheFirstTime(*computer));
    ProbedScreen &screen = computer->screen();
    const QString main = MainWindowTitle();
    shot(QStringLiteral("01-home"));
    ASSERT_TRUE(screen.click(Look::named(QStringLiteral("dxTileControl1ItemTicket"), main), 30000)) << screen.why().toStdString();
    ASSERT_TRUE(screen.waitFor(Look::named(QStringLiteral("cxButtonPrint"), main), 60000)) << screen.why().toStdString();
    // Two seconds after the screen shows, the scale connects and its weight comes in.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // The label is looked up afresh on each poll, since it may not be there yet or may
            // still show an earlier text. The check for an empty list must come first, as first()
            // needs an element.
            const QList<ShownThing> net = screen.probe().find(Look::named(QStringLiteral("LabelNetWtValue"), main));
            return !net.isEmpty() && net.first().text == QLatin1String("32500");
        },
        30000))
        << "the net shows the scale's weight; " << screen.shownWindows().toStdString();
    // The truck box and the totals grid belong to the screen that is already up, so five seconds
    // are enough here, against sixty for opening it.
    ASSERT_TRUE(screen.waitFor(Look::named(QStringLiteral("cxDBLookupComboBoxTruckID"), main), 5000)) << screen.why().toStdString();
    ASSERT_TRUE(screen.waitFor(Look::named(QStringLiteral("cxGridTotalsByDate"), main), 5000)) << screen.why().toStdString();
    shot(QStringLiteral("02-grain-screen"));
}

// The weighed-in list on the built program: a load another computer weighed in is brought back
// into the ticket when the operator enters the list, and the daily totals show the day's tickets.
class AgriWeighingOnTheProgram : public AgriScreenOnTheProgram {
protected:
    // The print queue is set up before the base class makes the computer, so the printer is
    // already there when the program starts. The base SetUp comes last because a fatal failure in
    // it would not stop statements placed after it.
    void SetUp() override
    {
        ASSERT_TRUE(cups.isRunning()) << cups.error().toStdString();
        ASSERT_TRUE(cups.addQueue(QStringLiteral("Grain_Printer"), true)) << cups.error().toStdString();
        AgriScreenOnTheProgram::SetUp();
    }
    CupsScheduler cups;
};

TEST_P(AgriWeighingOnTheProgram, AWaitingLoadComesBackAndTheTicketListShowsTheDay)
{
    ASSERT_NO_FATAL_FAILURE(StartForTheFirstTime(*computer));
    ProbedScreen &screen = computer->screen();
    const QString main = MainWindowTitle();
    ASSERT_TRUE(screen.click(Look::named(QStringLiteral("dxTileControl1ItemTicket"), main), 30000)) << screen.why().toStdString();
    ASSERT_TRUE(screen.waitFor(Look::named(QStringLiteral("cxButtonPrint"), main), 60000)) << screen.why().toStdString();
    {
        // The screen has made its ticket table; another computer weighed a truck in and stored a ticket.
        std::unique_ptr<Data::Connection> site = OpenTheSiteFile();
        // The table is named by the settings and not by the test. The rows can only be added now,
        // after the wait for the Print button, because the INSERT into this table needs it to
        // exist.
        const QString table = TWeighOutSettings().DefaultTicketTable;
        ASSERT_FALSE(table.isEmpty());
        // The tare of 12000 and the trailer's 5000 give the 17000 awaited below. The table name is
        // stored in upper case here, so finding this load also relies on the program matching the
        // name without regard to case, unless it is upper case already.
        site->execSQL(QStringLiteral("INSERT INTO vndrel30_weighed_in (ticket_table, truck_id, tare, trailer_2_tare, weight_in, time_in, ml_uuid) "
                                     "VALUES (:t, 'T1', 12000, 5000, 31000, :d, 'a1')"),
                      {table.toUpper(), QDateTime::currentDateTime()});
        // A table name can't be a bound value, so it is put into the text in quotes. The weights
        // agree with each other: 36500 gross less 14000 tare is 22500 net.
        site->execSQL(QStringLiteral("INSERT INTO \"%1\" (ml_uuid, truck_id, tare, net, gross, ticket_date, ticket_date_date) "
                                     "VALUES ('b2', 'T7', 14000, 22500, 36500, :d, :dd)").arg(table),
                      {QDateTime::currentDateTime(), QDate::currentDate().toString(Qt::ISODate)});
        // Clears the printers already entered, which leaves the Grain_Printer row added below as
        // the only one.
        site->execSQL(QStringLiteral("DELETE FROM vndrel30_ticket_number_printer"));
        // The folder and file name must match report_path and report_file_name in the printer row
        // that follows.
        ASSERT_TRUE(WriteSmallTicketLayout(home.filePath(QStringLiteral("grain.fr3"))));
        site->execSQL(QStringLiteral("INSERT INTO vndrel30_ticket_number_printer (table_name, machine_id, printer_name, description, enabled, "
                                     "num_of_pages, report_path, report_file_name) VALUES (:t, '%', 'Grain_Printer', 'Office', 1, 1, :p, 'grain.fr3')"),
                      {table, home.path()});
    }
    // The inspector makes room for the list when it is closed.
    const QList<ShownThing> closers = screen.probe().find(Look::showing(QStringLiteral("\u2715")).in(main));
    // Needed before the next step: std::min_element returns end() for an empty list, which must
    // not be dereferenced.
    ASSERT_FALSE(closers.isEmpty()) << screen.shownWindows().toStdString();
    // The topmost is the inspector's.
    screen.click(*std::min_element(closers.begin(), closers.end(), [](const ShownThing &a, const ShownThing &b) { return a.rect.y() < b.rect.y(); }));
    // Entering the list reads it again, offers Weigh Out and fills the ticket from its row.
    ASSERT_TRUE(screen.click(Look::named(QStringLiteral("WeighedInGrid"), main))) << screen.why().toStdString();
    ASSERT_TRUE(screen.waitFor(Look::named(QStringLiteral("cxButtonWeighOut"), main), 15000, true)) << screen.why().toStdString();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const QList<ShownThing> tare = screen.probe().find(Look::named(QStringLiteral("LabelTareValue"), main));
            // 17000 is the truck's 12000 plus the trailer's 5000, so a ticket filled with only one
            // of the two tares keeps the test waiting until it fails.
            return !tare.isEmpty() && tare.first().text == QLatin1String("17000");
        },
        15000))
        << "the total tare of the waiting load";
    shot(QStringLiteral("03-weighed-in-recalled"));

    // The daily totals as the ticket list.
    ASSERT_TRUE(screen.click(Look::named(QStringLiteral("cxComboBoxDailyTotalsGroupByName"), main))) << screen.why().toStdString();
    // The list's last item, chosen in its open list with the keys.
    QTest::qWait(500);
    // The keys are sent without naming a control, so the list opened by the click must be up by
    // then; hence the pause above. End moves to the last item whatever the number of items, Return
    // picks it.
    screen.x().key(QStringLiteral("End"));
    screen.x().key(QStringLiteral("Return"));
    // The day of the list, confirmed, reads the tickets again (one came from another computer).
    ASSERT_TRUE(screen.click(Look::named(QStringLiteral("cxDateEditDailyTotalsFilterDate"), main))) << screen.why().toStdString();
    // The date itself is left as it is; moving on with Tab is what confirms it. The stored ticket
    // carries today's date and so falls on the day shown.
    screen.x().key(QStringLiteral("Tab"));
    // A cell at row 0, column 0 exists only once the grid has a row, so this waits for the tickets
    // to be read.
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.probe().cellAt(QStringLiteral("cxGridTotalsByDate"), main, 0, 0).has_value(); }, 15000))
        << "the stored ticket is listed; " << screen.shownWindows().toStdString();
    QTest::qWait(500);
    shot(QStringLiteral("04-totals-ticket-list"));
}

TEST_P(AgriWeighingOnTheProgram, AWaitingLoadIsWeighedOutWithTheDriversSignatureAndPrinted)
{
    {
        TWeighOutSettings settings;
        // This is a second settings object, saved after SetUp stored the view type through another
        // one. The test relies on the save keeping that value, because the grain screen must still
        // open.
        settings.SetSignatureCaptureEnabled(true);
        settings.Save();
    }
    ASSERT_NO_FATAL_FAILURE(StartForTheFirstTime(*computer));
    ProbedScreen &screen = computer->screen();
    const QString main = MainWindowTitle();
    ASSERT_TRUE(screen.click(Look::named(QStringLiteral("dxTileControl1ItemTicket"), main), 30000)) << screen.why().toStdString();
    ASSERT_TRUE(screen.waitFor(Look::named(QStringLiteral("cxButtonPrint"), main), 60000)) << screen.why().toStdString();
    // Returns the result instead of asserting, so that the caller can stop the test itself. It
    // serves twice: for the bare scale weight and for the net after the load's tare is taken off.
    const auto netShows = [&](const QString &text) {
        return QTest::qWaitFor(
            [&] {
                const QList<ShownThing> net = screen.probe().find(Look::named(QStringLiteral("LabelNetWtValue"), main));
                return !net.isEmpty() && net.first().text == text;
            },
            30000);
    };
    // No load is on the ticket yet, so the net equals the scale's 32500. Seeing it first shows
    // that the later change to 20500 comes from the tare.
    ASSERT_TRUE(netShows(QStringLiteral("32500"))) << "the scale is read";
    const QString table = TWeighOutSettings().DefaultTicketTable;
    {
        // Another computer weighed the truck in; the ticket prints on the office printer.
        std::unique_ptr<Data::Connection> site = OpenTheSiteFile();
        // This load has no trailer tare, only 12000, which makes the net 20500. The weight_in of
        // 31000 matters later, when the load is weighed out.
        site->execSQL(QStringLiteral("INSERT INTO vndrel30_weighed_in (ticket_table, truck_id, customer_id, tare, weight_in, time_in, ml_uuid) "
                                     "VALUES (:t, 'T1', 'C1', 12000, 31000, :d, 'a1')"),
                      {table, QDateTime::currentDateTime()});
        site->execSQL(QStringLiteral("DELETE FROM vndrel30_ticket_number_printer"));
        ASSERT_TRUE(WriteSmallTicketLayout(home.filePath(QStringLiteral("grain.fr3"))));
        site->execSQL(QStringLiteral("INSERT INTO vndrel30_ticket_number_printer (table_name, machine_id, printer_name, description, enabled, "
                                     "num_of_pages, report_path, report_file_name) VALUES (:t, '%', 'Grain_Printer', 'Office', 1, 1, :p, 'grain.fr3')"),
                      {table, home.path()});
    }
    const QList<ShownThing> closers = screen.probe().find(Look::showing(QStringLiteral("\u2715")).in(main));
    ASSERT_FALSE(closers.isEmpty()) << screen.shownWindows().toStdString();
    screen.click(*std::min_element(closers.begin(), closers.end(), [](const ShownThing &a, const ShownThing &b) { return a.rect.y() < b.rect.y(); }));
    ASSERT_TRUE(screen.click(Look::named(QStringLiteral("WeighedInGrid"), main))) << screen.why().toStdString();
    ASSERT_TRUE(screen.waitFor(Look::named(QStringLiteral("cxButtonWeighOut"), main), 15000, true)) << screen.why().toStdString();
    // 32500 on the scale less the tare of 12000.
    ASSERT_TRUE(netShows(QStringLiteral("20500"))) << "the waiting load's tare is on the ticket";
    ASSERT_TRUE(screen.click(Look::named(QStringLiteral("cxButtonWeighOut"), main))) << screen.why().toStdString();

    // No truck of the list keeps a signature: the driver signs for the weights.
    const std::optional<ShownThing> canvas = screen.waitForStill(Look::named(QStringLiteral("SignatureCanvas")), 30000);
    ASSERT_TRUE(canvas.has_value()) << screen.shownWindows().toStdString();
    const std::optional<ShownThing> reason = screen.waitFor(Look::named(QStringLiteral("SignatureReason")), 5000);
    ASSERT_TRUE(reason.has_value());
    // On weighing out, the 31000 weighed in takes the place of the 12000 tare: 32500 less 31000 is
    // 1500. simplified() turns line breaks and runs of spaces into single spaces, and the final
    // space in the expected text keeps 15000 from passing as 1500.
    EXPECT_TRUE(reason->text.simplified().startsWith(QStringLiteral("Scale Weight: 32500 Tare: 31000 Net: 1500 "))) << reason->text.toStdString();
    const QRect area = canvas->rect;
    // The stroke runs from a quarter of the width left of the centre to a quarter right of it and
    // a little lower, so it stays inside the canvas at any size. On 400 by 120 it goes 200 across
    // and 20 down.
    screen.x().drag(area.center() - QPoint(area.width() / 4, 0), area.center() + QPoint(area.width() / 4, area.height() / 6));
    QTest::qWait(300);
    shot(QStringLiteral("07-weigh-out-signature"));
    // The OK button is looked for only in the window that shows the reason, so one in another
    // window can't be clicked instead.
    ASSERT_TRUE(screen.click(Look::showing(QStringLiteral("OK")).in(reason->window), 10000)) << screen.why().toStdString();

    // The stored ticket prints; the load has left the list.
    ASSERT_TRUE(QTest::qWaitFor([&] { return cups.completedJobs(QStringLiteral("Grain_Printer")) >= 1; }, 60000)) << screen.shownWindows().toStdString();
    QTest::qWait(1000);
    shot(QStringLiteral("08-weighed-out"));
    // QFile::copy doesn't overwrite, so the ticket of an earlier run in a kept folder has to go
    // first.
    QFile::remove(QDir(shots).filePath(QStringLiteral("agri-weighed-out-ticket.pdf")));
    QFile::copy(cups.outputFile(QStringLiteral("Grain_Printer")), QDir(shots).filePath(QStringLiteral("agri-weighed-out-ticket.pdf")));
    std::unique_ptr<Data::Connection> site = OpenTheSiteFile();
    // The common end of the queries below; its leading space separates it from the column name.
    const QString ticket = QStringLiteral(" FROM \"%1\" WHERE truck_id = 'T1'").arg(table);
    EXPECT_EQ(site->execSQLScalar(QStringLiteral("SELECT gross") + ticket).toInt(), 32500);
    EXPECT_EQ(site->execSQLScalar(QStringLiteral("SELECT tare") + ticket).toInt(), 31000);
    const int serial = site->execSQLScalar(QStringLiteral("SELECT serial_number") + ticket).toInt();
    // toInt() gives 0 for a missing or NULL number, so without this check the next comparison
    // could pass as 0 against 0.
    EXPECT_GT(serial, 0);
    // The load's row stays in the table after the weighing out and carries the serial number of
    // the ticket it became.
    EXPECT_EQ(site->execSQLScalar(QStringLiteral("SELECT serial_number FROM vndrel30_weighed_in WHERE ml_uuid = 'a1'")).toInt(), serial);
    EXPECT_EQ(site->execSQLScalar(QStringLiteral("SELECT COUNT(*) FROM \"%1_image_driver_signature\"").arg(table)).toInt(), 1);
}

// The printing tests run once, on SQLite and the small screen. The prefix Sites can serve both
// suites because the suite's name follows it.
INSTANTIATE_TEST_SUITE_P(Sites, AgriWeighingOnTheProgram, testing::Values(AgriSite{false, QSize(1366, 768)}), AgriSiteName);

// Both databases on both screen sizes, four runs in all.
INSTANTIATE_TEST_SUITE_P(Sites, AgriScreenOnTheProgram,
                         testing::Values(AgriSite{false, QSize(1366, 768)}, AgriSite{false, QSize(1920, 1080)}, AgriSite{true, QSize(1366, 768)},
                                         AgriSite{true, QSize(1920, 1080)}),
                         AgriSiteName);

} // namespace
