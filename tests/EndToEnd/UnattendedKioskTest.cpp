/*
 * Works the kiosk of the built program from outside, once on each database engine, by clicks, keys
 * and looks at its screen. The fixture first lays out a site in a private home: data source,
 * simulated lamp module, indicator and scale settings. Only then does it run the first start and
 * add vehicle types and trucks. The tests steer the scale by playing weights, and check pages by
 * their labels and the lamps by the lines the module prints.
 */
#include <QDir>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

#include "FirstStart.h"
#include "IndicatorProcess.h"
#include "OfficeComputer.h"
#include "Platform/Data/Connection.h"
#include "Settings/Folders/DMFolderUtils.h"
#include "SiteSetup.h"
#include "Tickets/Settings/WeighOutSettings.h"
#include "Devices/ToolProcess.h"
#include "support/DataFolder.h"
#include "support/ScratchDatabase.h"
#include "support/TestEnvironment.h"

namespace {

// Serves both as the text clicked on the main window and as the title of the window in which the
// later looks search.
const QString Kiosk = QStringLiteral("Unattended Kiosk");

// A scale house's unattended terminal on its first day: the embedded database with two vehicle
// types and three trucks of one carrier, an indicator on a pseudo-terminal that the scale
// settings name, and the built program on its own X server, worked through X as a driver does.
enum class KioskEngine { SQLite, PostgreSQL };

// Becomes the last part of the test's name, where gtest takes only letters, digits and
// underscores.
std::string KioskEngineName(const testing::TestParamInfo<KioskEngine> &info)
{
    return info.param == KioskEngine::SQLite ? "SQLite" : "PostgreSQL";
}

class UnattendedKioskRoad : public testing::TestWithParam<KioskEngine> {
protected:
    // The order matters: the private home comes before any settings are saved, and all settings
    // before the program starts. A failed ASSERT leaves this method at once, and gtest then skips
    // the test body.
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        // Without the variable the pictures go into the temporary home and vanish with it; name a
        // folder there to keep them.
        shots = qEnvironmentVariable("VENDREL_SCREENSHOT_DIR", home.filePath(QStringLiteral("shots")));
        QDir().mkpath(shots);
        TestEnvironment::usePrivateHome(home.path());
        PrepareTestDataFolder();
        // On SQLite the database pointer stays null, and seedYard chooses its way of writing by
        // that.
        if (GetParam() == KioskEngine::PostgreSQL) {
            VENDREL_REQUIRE_SERVER(TestEnvironment::postgres());
            database = std::make_unique<ScratchDatabase>(ScratchDatabase::Engine::PostgreSQL, *TestEnvironment::postgres());
            UseTheServerDatabase(*database);
        }
        // The traffic light's I/O module, whose lamps the simulator prints as "OUTPUTS 0x.." lines.
        module = std::make_unique<Tool>(VENDREL_IO_SIM, QStringList());
        const QString listen = module->lineStarting(QStringLiteral("LISTEN "), 5000);
        ASSERT_FALSE(listen.isEmpty());
        {
            TWeighOutSettings settings;
            settings.IODeviceIPAddress = QStringLiteral("127.0.0.1:") + listen.mid(7);
            settings.Save();
        }
        // The device name is asked for only after the indicator has started, and the scale
        // settings are then pointed at it.
        ASSERT_TRUE(indicator.start(5000)) << indicator.error().toStdString();
        PointTheScaleAt(indicator.device());
        // The test's own name picks the mode, as SetUp runs before the body could ask for it. The
        // engine suffix does no harm to a substring search, but renaming a test so that
        // "UnattendedMode" appears or disappears changes how its program starts.
        if (std::string(testing::UnitTest::GetInstance()->current_test_info()->name()).find("UnattendedMode") != std::string::npos)
            startInUnattendedMode();
        computer = std::make_unique<OfficeComputer>(QStringLiteral("kiosk"), home.path());
        ASSERT_TRUE(computer->error().isEmpty()) << computer->error().toStdString();
        // A fatal failure inside the helper returns only from the helper, so the wrapper is needed
        // to stop here too. The rows follow the first start because they go into tables of the
        // database it makes.
        ASSERT_NO_FATAL_FAILURE(StartForTheFirstTime(*computer));
        seedYard();
    }

    // Written as another computer would, through the database's own triggers.
    void seedYard()
    {
        // All Tandem trucks share one owner, and the first test relies on that to get from the
        // vehicle type straight to the trucks. A second owner among them would bring the carrier
        // page into its path. The Semi belongs to someone else.
        const QStringList rows = {
            QStringLiteral("INSERT INTO vndrel30_vehicle_type (type, description) VALUES ('Tandem', 'Tandem dump')"),
            QStringLiteral("INSERT INTO vndrel30_vehicle_type (type, description) VALUES ('Semi', 'Semi trailer')"),
            QStringLiteral("INSERT INTO vndrel30_truck (truck_id, vehicle_type, owner, tare) VALUES ('T-101', 'Tandem', 'Granite Haulers', 15000)"),
            QStringLiteral("INSERT INTO vndrel30_truck (truck_id, vehicle_type, owner, tare) VALUES ('T-102', 'Tandem', 'Granite Haulers', 15000)"),
            QStringLiteral("INSERT INTO vndrel30_truck (truck_id, vehicle_type, owner, tare) VALUES ('T-103', 'Tandem', 'Granite Haulers', 15000)"),
            QStringLiteral("INSERT INTO vndrel30_truck (truck_id, vehicle_type, owner, tare) VALUES ('S-201', 'Semi', 'Ridge Transport', 16500)"),
        };
        if (database) {
            QSqlDatabase server = database->open(QStringLiteral("kiosk-seed"));
            for (const QString &row : rows) {
                QSqlQuery insert(server);
                ASSERT_TRUE(insert.exec(row)) << insert.lastError().text().toStdString();
            }
            return;
        }
        Data::Connection connection;
        connection.setDriverName(QStringLiteral("SQLite"));
        connection.params().setValue(QStringLiteral("Database"), QDir(TDMFolderUtils().GetDataFolder()).filePath(QStringLiteral("Vendrel.sqlite")));
        connection.open();
        for (const QString &row : rows)
            connection.execSQL(row);
    }

    QString shot(const QString &name)
    {
        // Gives the window time to finish painting. A picture that fails is reported, but the test
        // goes on.
        QTest::qWait(400);
        const QString path = QDir(shots).filePath(QStringLiteral("unattended-%1.png").arg(name));
        EXPECT_TRUE(computer->display().screenshot(path)) << computer->display().lastError().toStdString();
        return path;
    }

    bool pageShown(const QString &title, int timeoutMs = 15000)
    {
        // Restricted to labels, so another kind of widget with the same text does not pass for the
        // page. A time-out gives false and leaves it to the caller whether to stop.
        return computer->screen().waitFor(Look::showing(title, Kiosk).ofClass(QStringLiteral("QLabel")), timeoutMs).has_value();
    }

    // The site's own settings, written before the program starts.
    static void startInUnattendedMode()
    {
        TWeighOutSettings settings;
        settings.DetectVehiclePosition = 1;
        settings.Save();
    }

    // Declared before the members that use the folder, so it is removed after they are gone.
    QTemporaryDir home{QDir::tempPath() + QStringLiteral("/vendrel-kiosk-XXXXXX")};
    QString shots;
    // The lamp lines the module printed within the time.
    QStringList outputsWithin(int milliseconds)
    {
        // Listens for the whole time even when lines come early, so the time given is also how
        // long the test pauses. Lines of other kinds are read and dropped.
        QStringList lines;
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < milliseconds) {
            // Waits only for what is left: 1200 ms into a window of 1500, at most 300 more. The
            // clock can run out between the loop's check and this call, hence the floor of 1.
            const QString line = module->nextLine(int(qMax<qint64>(1, milliseconds - timer.elapsed())));
            if (line.startsWith(QLatin1String("OUTPUTS ")))
                lines << line;
        }
        return lines;
    }

    // Members are destroyed in reverse order: the computer running the program goes first, then
    // the indicator, the module and the database it was using.
    std::unique_ptr<ScratchDatabase> database;
    std::unique_ptr<Tool> module;
    IndicatorProcess indicator;
    std::unique_ptr<OfficeComputer> computer;
};

TEST_P(UnattendedKioskRoad, TheScaleAtZeroLetsADriverChooseHisTruckAndTheStaffChordsAct)
{
    ProbedScreen &screen = computer->screen();
    ASSERT_TRUE(screen.click(Look::showing(Kiosk, MainWindowTitle()))) << screen.why().toStdString();
    ASSERT_TRUE(pageShown(QStringLiteral("Waiting for scale to return to zero, please move off scale..."))) << screen.why().toStdString();
    shot(QStringLiteral("zero"));
    // Waiting for zero, the green lamp flashes.
    const QStringList flashing = outputsWithin(3500);
    // Flashing means that both the lit and the dark state turn up within the time, in whatever
    // order. The list's contains() compares whole lines, so a value with a further lamp lit would
    // not count.
    EXPECT_TRUE(flashing.contains("OUTPUTS 0x04") && flashing.contains("OUTPUTS 0x00")) << flashing.join(", ").toStdString();
    // The operator ends the wait by hand while the scale still shows a load.
    ASSERT_TRUE(screen.keyIn(Kiosk, QStringLiteral("ctrl+alt+z")));
    ASSERT_TRUE(pageShown(QStringLiteral("Select a Vehicle Type"))) << screen.why().toStdString();
    // Cancelling brings the kiosk back to its waiting page, so that the same wait can next be
    // ended by the weight alone.
    ASSERT_TRUE(screen.click(Look::named(QStringLiteral("dxWizardControl1ButtonCancel"), Kiosk)));
    ASSERT_TRUE(screen.answerBox(QStringLiteral("Warning"), QStringLiteral("Yes")).has_value()) << screen.why().toStdString();
    ASSERT_TRUE(pageShown(QStringLiteral("Waiting for scale to return to zero, please move off scale...")));

    // The truck drives off and the next one comes: weight 0 ends the wait.
    ASSERT_TRUE(indicator.playWeight(0));
    ASSERT_TRUE(pageShown(QStringLiteral("Select a Vehicle Type"))) << screen.why().toStdString();
    ASSERT_TRUE(screen.click(Look::containing(QStringLiteral("Vehicle Type: Tandem"), Kiosk))) << screen.why().toStdString();
    ASSERT_TRUE(screen.click(Look::named(QStringLiteral("dxWizardControl1ButtonNext"), Kiosk)));
    // The driver has begun: red alone.
    const QStringList begun = outputsWithin(1500);
    // Must stop the test, since last() may not be called on an empty list.
    ASSERT_FALSE(begun.isEmpty());
    // Only the last line counts, as lines from the flashing may still come before it.
    EXPECT_EQ(begun.last(), "OUTPUTS 0x01") << begun.join(", ").toStdString();
    // One carrier drives tandems: its page is passed over.
    ASSERT_TRUE(pageShown(QStringLiteral("Select a Truck"))) << screen.why().toStdString();
    ASSERT_TRUE(screen.waitFor(Look::containing(QStringLiteral("Truck ID: T-102"), Kiosk)).has_value());
    shot(QStringLiteral("truck-carousel"));
    ASSERT_TRUE(screen.click(Look::containing(QStringLiteral("Truck ID: T-102"), Kiosk))) << screen.why().toStdString();
    ASSERT_TRUE(screen.click(Look::named(QStringLiteral("dxWizardControl1ButtonNext"), Kiosk)));
    ASSERT_TRUE(pageShown(QStringLiteral("Select an Operation"))) << screen.why().toStdString();
    EXPECT_TRUE(screen.waitFor(Look::showing(QStringLiteral("Weigh Out"), Kiosk)).has_value());
    shot(QStringLiteral("operation"));

    // The staff chord is tried in the middle of a driver's choice, and the log's grid is looked
    // for in the kiosk's own window.
    ASSERT_TRUE(screen.keyIn(Kiosk, QStringLiteral("ctrl+alt+l")));
    EXPECT_TRUE(screen.waitFor(Look::named(QStringLiteral("cxGridLogDBTableView1"), Kiosk)).has_value()) << screen.why().toStdString();
    shot(QStringLiteral("process-log"));
}

// "Start in Unattended mode" with full screen on keeps the driver on the terminal: the page's
// back arrow does not lead to the start screen.
TEST_P(UnattendedKioskRoad, InUnattendedModeAndFullScreenTheTerminalCannotBeLeft)
{
    ProbedScreen &screen = computer->screen();
    ASSERT_TRUE(screen.click(Look::showing(Kiosk, MainWindowTitle()))) << screen.why().toStdString();
    ASSERT_TRUE(pageShown(QStringLiteral("Waiting for scale to return to zero, please move off scale..."))) << screen.why().toStdString();
    ASSERT_TRUE(screen.keyIn(Kiosk, QStringLiteral("F11")));
    QTest::qWait(800);
    ASSERT_TRUE(screen.click(Look::named(QStringLiteral("BackButton"), Kiosk))) << screen.why().toStdString();
    // The waiting page was already showing before the click, so a look made at once would succeed
    // even if the kiosk were about to close. The pause gives the back arrow time to act.
    QTest::qWait(800);
    EXPECT_TRUE(pageShown(QStringLiteral("Waiting for scale to return to zero, please move off scale..."), 2000)) << "the terminal stays";
    EXPECT_TRUE(screen.waitFor(Look::named(QStringLiteral("dxWizardControl1"), Kiosk), 2000).has_value());
    shot(QStringLiteral("kiosk-lock"));
}

// Two tests on two engines make four runs, each with its own home, devices and first start.
INSTANTIATE_TEST_SUITE_P(Engines, UnattendedKioskRoad, testing::Values(KioskEngine::SQLite, KioskEngine::PostgreSQL), KioskEngineName);

} // namespace
