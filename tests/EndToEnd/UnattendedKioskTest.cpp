#include <QDir>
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
#include "support/DataFolder.h"
#include "support/TestEnvironment.h"

namespace {

const QString Kiosk = QStringLiteral("Unattended Kiosk");

// A scale house's unattended terminal on its first day: the embedded database with two vehicle
// types and three trucks of one carrier, an indicator on a pseudo-terminal that the scale
// settings name, and the built program on its own X server, worked through X as a driver does.
class UnattendedKioskRoad : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        shots = qEnvironmentVariable("VENDREL_SCREENSHOT_DIR", home.filePath(QStringLiteral("shots")));
        QDir().mkpath(shots);
        TestEnvironment::usePrivateHome(home.path());
        PrepareTestDataFolder();
        ASSERT_TRUE(indicator.start(5000)) << indicator.error().toStdString();
        PointTheScaleAt(indicator.device());
        computer = std::make_unique<OfficeComputer>(QStringLiteral("kiosk"), home.path());
        ASSERT_TRUE(computer->error().isEmpty()) << computer->error().toStdString();
        ASSERT_NO_FATAL_FAILURE(StartForTheFirstTime(*computer));
        seedYard();
    }

    // Written as another computer would, through the database's own triggers.
    void seedYard()
    {
        Data::Connection connection;
        connection.setDriverName(QStringLiteral("SQLite"));
        connection.params().setValue(QStringLiteral("Database"), QDir(TDMFolderUtils().GetDataFolder()).filePath(QStringLiteral("Vendrel.sqlite")));
        connection.open();
        connection.execSQL(QStringLiteral("INSERT INTO vndrel30_vehicle_type (type, description) VALUES ('Tandem', 'Tandem dump')"));
        connection.execSQL(QStringLiteral("INSERT INTO vndrel30_vehicle_type (type, description) VALUES ('Semi', 'Semi trailer')"));
        for (const char *truck : {"T-101", "T-102", "T-103"})
            connection.execSQL(QStringLiteral("INSERT INTO vndrel30_truck (truck_id, vehicle_type, owner, tare) VALUES (:t, 'Tandem', 'Granite Haulers', 15000)"),
                               {QString::fromLatin1(truck)});
        connection.execSQL(QStringLiteral("INSERT INTO vndrel30_truck (truck_id, vehicle_type, owner, tare) VALUES ('S-201', 'Semi', 'Ridge Transport', 16500)"));
    }

    QString shot(const QString &name)
    {
        QTest::qWait(400);
        const QString path = QDir(shots).filePath(QStringLiteral("unattended-%1.png").arg(name));
        EXPECT_TRUE(computer->display().screenshot(path)) << computer->display().lastError().toStdString();
        return path;
    }

    bool pageShown(const QString &title, int timeoutMs = 15000)
    {
        return computer->screen().waitFor(Look::showing(title, Kiosk).ofClass(QStringLiteral("QLabel")), timeoutMs).has_value();
    }

    QTemporaryDir home{QDir::tempPath() + QStringLiteral("/vendrel-kiosk-XXXXXX")};
    QString shots;
    IndicatorProcess indicator;
    std::unique_ptr<OfficeComputer> computer;
};

TEST_F(UnattendedKioskRoad, TheScaleAtZeroLetsADriverChooseHisTruckAndTheStaffChordsAct)
{
    ProbedScreen &screen = computer->screen();
    ASSERT_TRUE(screen.click(Look::showing(Kiosk, MainWindowTitle()))) << screen.why().toStdString();
    ASSERT_TRUE(pageShown(QStringLiteral("Waiting for scale to return to zero, please move off scale..."))) << screen.why().toStdString();
    shot(QStringLiteral("zero"));
    // The operator ends the wait by hand while the scale still shows a load.
    ASSERT_TRUE(screen.keyIn(Kiosk, QStringLiteral("ctrl+alt+z")));
    ASSERT_TRUE(pageShown(QStringLiteral("Select a Vehicle Type"))) << screen.why().toStdString();
    ASSERT_TRUE(screen.click(Look::named(QStringLiteral("dxWizardControl1ButtonCancel"), Kiosk)));
    ASSERT_TRUE(screen.answerBox(QStringLiteral("Warning"), QStringLiteral("Yes")).has_value()) << screen.why().toStdString();
    ASSERT_TRUE(pageShown(QStringLiteral("Waiting for scale to return to zero, please move off scale...")));

    // The truck drives off and the next one comes: weight 0 ends the wait.
    ASSERT_TRUE(indicator.playWeight(0));
    ASSERT_TRUE(pageShown(QStringLiteral("Select a Vehicle Type"))) << screen.why().toStdString();
    ASSERT_TRUE(screen.click(Look::containing(QStringLiteral("Vehicle Type: Tandem"), Kiosk))) << screen.why().toStdString();
    ASSERT_TRUE(screen.click(Look::named(QStringLiteral("dxWizardControl1ButtonNext"), Kiosk)));
    // One carrier drives tandems: its page is passed over.
    ASSERT_TRUE(pageShown(QStringLiteral("Select a Truck"))) << screen.why().toStdString();
    ASSERT_TRUE(screen.waitFor(Look::containing(QStringLiteral("Truck ID: T-102"), Kiosk)).has_value());
    shot(QStringLiteral("truck-carousel"));
    ASSERT_TRUE(screen.click(Look::containing(QStringLiteral("Truck ID: T-102"), Kiosk))) << screen.why().toStdString();
    ASSERT_TRUE(screen.click(Look::named(QStringLiteral("dxWizardControl1ButtonNext"), Kiosk)));
    ASSERT_TRUE(pageShown(QStringLiteral("Select an Operation"))) << screen.why().toStdString();
    EXPECT_TRUE(screen.waitFor(Look::showing(QStringLiteral("Weigh Out"), Kiosk)).has_value());
    shot(QStringLiteral("operation"));

    ASSERT_TRUE(screen.keyIn(Kiosk, QStringLiteral("ctrl+alt+l")));
    EXPECT_TRUE(screen.waitFor(Look::named(QStringLiteral("cxGridLogDBTableView1"), Kiosk)).has_value()) << screen.why().toStdString();
    shot(QStringLiteral("process-log"));
}

} // namespace
