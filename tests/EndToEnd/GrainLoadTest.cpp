// A grain load at an agricultural site, on the built program and a laptop's screen: the farm's
// truck comes in loaded, the operator types its number and the customer's and the grain's,
// weighs it in at the truck's stored tares, and the load waits in the weighed-in list for its
// weigh-out; the day's totals show the day.
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

#include "FirstStart.h"
#include "IndicatorProcess.h"
#include "OfficeComputer.h"
#include "SiteDatabase.h"
#include "SiteSetup.h"
#include "Tickets/Settings/WeighOutSettings.h"
#include "support/DataFolder.h"
#include "support/ScratchDatabase.h"
#include "support/TestEnvironment.h"

namespace {

enum class GrainEngine { SQLite, PostgreSQL };

class GrainLoad : public testing::TestWithParam<GrainEngine> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        TestEnvironment::usePrivateHome(home.path());
        PrepareTestDataFolder();
        shots = qEnvironmentVariable("VENDREL_SCREENSHOT_DIR", home.filePath(QStringLiteral("shots")));
        QDir().mkpath(shots);
        if (postgres()) {
            VENDREL_REQUIRE_SERVER(TestEnvironment::postgres());
            scratch = std::make_unique<ScratchDatabase>(ScratchDatabase::Engine::PostgreSQL, *TestEnvironment::postgres());
            UseTheServerDatabase(*scratch);
        }
        // The farm's truck stands loaded on the scale when the road begins.
        ASSERT_TRUE(indicator.start(52500, home.filePath(QStringLiteral("ttyScale")))) << indicator.error().toStdString();
        PointTheScaleAt(indicator.device());
        WeighTrucksInAndOut();
        TWeighOutSettings settings;
        settings.WeighOutViewType = 2;
        settings.SetAllowTrailer1(true);
        settings.Save();
        computer = std::make_unique<OfficeComputer>(QStringLiteral("grain"), home.path(), QSize(1366, 768));
        ASSERT_TRUE(computer->error().isEmpty()) << computer->error().toStdString();
    }

    void TearDown() override
    {
        computer.reset();
        site.reset();
    }

    bool postgres() const { return GetParam() == GrainEngine::PostgreSQL; }
    ProbedScreen &screen() { return computer->screen(); }
    std::string fails() { return screen().why().toStdString(); }
    static QString main() { return MainWindowTitle(); }

    SiteDatabase &database()
    {
        if (!site)
            site = std::make_unique<SiteDatabase>(scratch.get());
        return *site;
    }
    void siteExec(const QString &sql)
    {
        const QString refused = database().exec(sql);
        EXPECT_TRUE(refused.isEmpty()) << sql.toStdString() << ": " << refused.toStdString();
    }

    void shot(const QString &name)
    {
        // A window that has just come up paints a moment after the probe sees it.
        QTest::qWait(400);
        const QString path =
            QDir(shots).filePath(QStringLiteral("grain-load-%1-%2.png").arg(postgres() ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite"), name));
        EXPECT_TRUE(computer->display().screenshot(path)) << computer->display().lastError().toStdString();
    }

    void openTheGrainScreen()
    {
        ASSERT_TRUE(screen().click(Look::named(QStringLiteral("dxTileControl1ItemTicket"), main()), 30000)) << fails();
        ASSERT_TRUE(screen().waitFor(Look::named(QStringLiteral("cxButtonWeighIn"), main()), 60000)) << fails();
    }

    bool shows(const QString &name, const QString &text, int timeoutMs = 30000)
    {
        return QTest::qWaitFor(
            [&] {
                const QList<ShownThing> found = screen().probe().find(Look::named(name, main()));
                return !found.isEmpty() && found.first().text == text;
            },
            timeoutMs);
    }

    // The farm's master data as the office enters it: the truck and its trailer with their
    // stored tares, the farmer and the grain.
    void enterTheFarmsMasterData()
    {
        siteExec(QStringLiteral("INSERT INTO vndrel30_truck (truck_id, vehicle_type, description, tare, manual_tare, trailer_1) "
                                "VALUES ('G7', 'TRUCK', 'Grain hauler', 14000, 0, 'GT1')"));
        siteExec(QStringLiteral("INSERT INTO vndrel30_truck (truck_id, vehicle_type, description, tare, manual_tare) "
                                "VALUES ('GT1', 'TRAILER', 'Grain trailer', 6000, 0)"));
        siteExec(QStringLiteral("INSERT INTO vndrel30_customer (customer_id, name) VALUES ('FARM1', 'Meadow Farm')"));
        siteExec(QStringLiteral("INSERT INTO vndrel30_material (material_code, description) VALUES ('WHEAT', 'Hard red wheat')"));
    }

    QTemporaryDir home{QDir::tempPath() + QStringLiteral("/vendrel-grain-XXXXXX")};
    QString shots;
    std::unique_ptr<ScratchDatabase> scratch;
    std::unique_ptr<SiteDatabase> site;
    IndicatorProcess indicator;
    std::unique_ptr<OfficeComputer> computer;
};

TEST_P(GrainLoad, ALoadedTruckTypedInWeighsInAtItsStoredTaresAndWaitsForItsWeighOut)
{
    // The first start makes the site's tables; the office's rows are read as the program starts.
    ASSERT_NO_FATAL_FAILURE(StartForTheFirstTime(*computer));
    ASSERT_NO_FATAL_FAILURE(openTheGrainScreen());
    computer->stop();
    enterTheFarmsMasterData();
    ASSERT_TRUE(computer->start()) << computer->error().toStdString();
    ASSERT_TRUE(screen().waitFor(Look::named(QStringLiteral("dxTileControl1ItemTicket"), main()), 90000)) << fails();
    ASSERT_NO_FATAL_FAILURE(openTheGrainScreen());
    ASSERT_TRUE(shows(QStringLiteral("LabelNetWtValue"), QStringLiteral("52500"))) << "the scale connects after the screen shows; " << fails();

    // The operator types the truck, the farmer and the grain.
    ASSERT_TRUE(screen().typeInto(Look::named(QStringLiteral("cxDBLookupComboBoxTruckID"), main()), QStringLiteral("G7"), QStringLiteral("Tab"))) << fails();
    EXPECT_TRUE(shows(QStringLiteral("LabelTareValue"), QStringLiteral("20000"))) << "the truck's and its trailer's stored tares";
    EXPECT_TRUE(shows(QStringLiteral("LabelNetWtValue"), QStringLiteral("32500"))) << "the load less the tares";
    ASSERT_TRUE(screen().typeInto(Look::named(QStringLiteral("cxDBLookupComboBoxCustomerID"), main()), QStringLiteral("FARM1"), QStringLiteral("Tab")))
        << fails();
    ASSERT_TRUE(screen().typeInto(Look::named(QStringLiteral("cxDBLookupComboBoxMaterialCode"), main()), QStringLiteral("WHEAT"), QStringLiteral("Tab")))
        << fails();
    shot(QStringLiteral("01-typed"));

    ASSERT_TRUE(screen().click(Look::named(QStringLiteral("cxButtonWeighIn"), main()), 30000)) << fails();
    ASSERT_TRUE(QTest::qWaitFor([&] { return database().scalar(QStringLiteral("SELECT COUNT(*) FROM vndrel30_weighed_in")).toInt() == 1; }, 30000))
        << "the load is not weighed in; " << screen().shownWindows().toStdString();
    const auto stored = [&](const char *column) { return database().scalar(QStringLiteral("SELECT %1 FROM vndrel30_weighed_in").arg(QLatin1String(column))); };
    EXPECT_EQ(stored("truck_id").toString(), "G7");
    EXPECT_EQ(stored("customer_id").toString(), "FARM1");
    EXPECT_EQ(stored("material_code").toString(), "WHEAT");
    EXPECT_EQ(stored("weight_in").toInt(), 52500);
    EXPECT_EQ(stored("tare").toInt(), 14000);
    EXPECT_EQ(stored("trailer_1_tare").toInt(), 6000);
    EXPECT_EQ(stored("is_manual").toInt(), 0);
    EXPECT_EQ(stored("ticket_table").toString().toLower(), TWeighOutSettings().DefaultTicketTable.toLower());

    // The load waits in the weighed-in list; the screen has a new ticket for the next truck.
    std::optional<UiProbeClient::Rows> waiting;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            waiting = screen().probe().rows(QStringLiteral("WeighedInGrid"), main());
            if (!waiting)
                return false;
            for (const QStringList &row : waiting->rows)
                if (row.contains(QStringLiteral("G7")))
                    return true;
            return false;
        },
        30000))
        << "the weighed-in list does not show the load";
    EXPECT_TRUE(shows(QStringLiteral("cxDBLookupComboBoxTruckID"), QString())) << "a new ticket for the next truck";
    shot(QStringLiteral("02-weighed-in"));
}

INSTANTIATE_TEST_SUITE_P(Engines, GrainLoad, testing::Values(GrainEngine::SQLite, GrainEngine::PostgreSQL),
                         [](const testing::TestParamInfo<GrainEngine> &info) { return info.param == GrainEngine::SQLite ? "SQLite" : "PostgreSQL"; });

} // namespace
