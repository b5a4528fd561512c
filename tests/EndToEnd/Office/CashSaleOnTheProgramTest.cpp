/*
 * Drives the built program through one cash sale and checks the row it stores in a scratch
 * PostgreSQL database. The fixture prepares a home folder; the test body makes the database,
 * points the program at it and starts a computer with the screen size of the parameter. Clicks and
 * typing go through the probed screen, while site() and siteValue() speak SQL over a connection of
 * the test's own. The ticket enters by that second path, so the program must list it by itself
 * before its cell can be clicked.
 */
#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

#include "EndToEnd/Harness/FirstStart.h"
#include "EndToEnd/Harness/OfficeComputer.h"
#include "EndToEnd/Harness/RoadHome.h"
#include "EndToEnd/Site/SiteSetup.h"
#include "support/Data/ScratchDatabase.h"
#include "support/TestEnvironment.h"

namespace {

// The cash-sale window on the built program, reached as the office reaches it: the Tickets tile,
// a ticket chosen, the "Add Cash Sale..." button; a rate typed and OK store the cash sale. On a
// wide office monitor and on a laptop's.
class CashSaleOnTheProgram : public testing::TestWithParam<QSize> {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(PrepareRoadHome(home, &shots));
    }
    void TearDown() override
    {
        computer.reset();
        // A test that stopped early has no connection to close. The handle used for closing is a
        // temporary, gone before removeDatabase(), since Qt wants no handle left in use by then.
        if (QSqlDatabase::contains(siteName)) {
            QSqlDatabase::database(siteName).close();
            QSqlDatabase::removeDatabase(siteName);
        }
    }

    bool site(const QString &sql)
    {
        QSqlQuery query(QSqlDatabase::database(siteName));
        if (query.exec(sql))
            return true;
        // Recorded here with the SQL and the driver's text, so the ASSERT_TRUE around a call needs
        // no message.
        ADD_FAILURE() << sql.toStdString() << ": " << query.lastError().text().toStdString();
        return false;
    }
    QVariant siteValue(const QString &sql)
    {
        // Silent on a failed query or a missing row: the invalid QVariant reads as 0 or as an
        // empty text, so a row can be polled for until it is there.
        QSqlQuery query(QSqlDatabase::database(siteName));
        return query.exec(sql) && query.next() ? query.value(0) : QVariant();
    }
    void shot(const QString &name)
    {
        // A window that has just come up paints a moment after the probe sees it.
        QTest::qWait(500);
        // The screen size is part of the name, as in cash-sale-1366x768-opened.png, so the runs on
        // the two screens do not overwrite each other's pictures.
        const QString path = QDir(shots).filePath(QStringLiteral("cash-sale-%1x%2-%3.png").arg(GetParam().width()).arg(GetParam().height()).arg(name));
        EXPECT_TRUE(computer->display().screenshot(path)) << computer->display().lastError().toStdString();
    }

    QTemporaryDir home{QDir::tempPath() + QStringLiteral("/vendrel-cash-sale-XXXXXX")};
    QString shots;
    const QString siteName = QStringLiteral("cash-sale-site");
    std::unique_ptr<ScratchDatabase> database;
    std::unique_ptr<OfficeComputer> computer;
};

TEST_P(CashSaleOnTheProgram, AddCashSaleFromTheTicketsTileStoresTheRow)
{
    // Has to come before the next line, which dereferences the server's settings.
    VENDREL_REQUIRE_SERVER(TestEnvironment::postgres());
    database = std::make_unique<ScratchDatabase>(ScratchDatabase::Engine::PostgreSQL, *TestEnvironment::postgres());
    UseTheServerDatabase(*database);
    // Opens the connection that site() and siteValue() look up by name; neither works before this.
    database->open(siteName);
    computer = std::make_unique<OfficeComputer>(QStringLiteral("office"), home.path(), GetParam());
    ASSERT_TRUE(computer->error().isEmpty()) << computer->error().toStdString();
    ASSERT_NO_FATAL_FAILURE(StartForTheFirstTime(*computer));
    ProbedScreen &screen = computer->screen();
    ASSERT_TRUE(screen.click(Look::named(QStringLiteral("dxTileControl1ItemEditorTickets"), MainWindowTitle()), 30000)) << screen.why().toStdString();
    ASSERT_TRUE(screen.waitFor(Look::named(QStringLiteral("cxGridFrameQGrid"), MainWindowTitle()), 30000)) << screen.why().toStdString();

    // A load of 18000 lb, 9.00 tn, weighed today on another computer.
    ASSERT_TRUE(site("DELETE FROM vndrel30_measurement_unit WHERE unit_id = 'stn'"));
    // Any 'stn' row was deleted above, so the insert meets no duplicate. The factor 0.0005 turns
    // pounds into short tons: 30000 - 12000 = 18000 lb, times 0.0005 is 9.00 tn.
    ASSERT_TRUE(site("INSERT INTO vndrel30_measurement_unit (unit_id, description, unit_type, unit_label_2, conversion_factor_1, conversion_factor_2) "
                     "VALUES ('stn', 'Short tons', 1, 'tn', 1, 0.0005)"));
    ASSERT_TRUE(site("INSERT INTO shipment_ticket (ml_uuid, ticket_number, ticket_date, ticket_date_date, parent_serial_number, gross, tare, "
                     "ticket_unit, conversion_factor_1, conversion_factor_2) "
                     "VALUES (gen_random_uuid(), 7001, now(), current_date, -2, 30000, 12000, 'stn', 1, 0.0005)"));
    // A failed look-up reads as 0, which the next line stops at; the later queries all depend on
    // this number.
    const int serial = siteValue("SELECT serial_number FROM shipment_ticket WHERE ticket_number = 7001").toInt();
    ASSERT_GT(serial, 0);
    // The list follows the other computer's ticket.
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.clickCell(QStringLiteral("cxGridFrameQGrid"), MainWindowTitle(), QStringLiteral("Ticket Number"),
                                                              QStringLiteral("7001")); },
                                30000))
        << screen.why().toStdString();
    // A tool button shows its action's text without the dots.
    ASSERT_TRUE(screen.click(Look::showing(QStringLiteral("Add Cash Sale"), MainWindowTitle()).ofClass(QStringLiteral("QToolButton"))))
        << screen.why().toStdString();
    ASSERT_TRUE(screen.waitForWindow(QStringLiteral("^Cash Sale$"), 20000)) << screen.why().toStdString();
    ASSERT_TRUE(screen.waitFor(Look::named(QStringLiteral("MaterialRate"), QStringLiteral("^Cash Sale$")))) << screen.why().toStdString();
    shot(QStringLiteral("opened"));
    ASSERT_TRUE(screen.typeInto(Look::named(QStringLiteral("MaterialRate"), QStringLiteral("^Cash Sale$")), QStringLiteral("12.3456")))
        << screen.why().toStdString();
    ASSERT_TRUE(screen.typeInto(Look::named(QStringLiteral("MaterialUnitPriceDiscount"), QStringLiteral("^Cash Sale$")), QStringLiteral("0.50")))
        << screen.why().toStdString();
    ASSERT_TRUE(screen.typeInto(Look::named(QStringLiteral("AmountTendered"), QStringLiteral("^Cash Sale$")), QStringLiteral("100")))
        << screen.why().toStdString();
    // 9.00 tn at 12.3456 less 0.50: 11.8456 a ton, 106.61 (in the user's money format); 100
    // tendered leaves 6.61 to pay.
    const bool computed = screen.waitFor(Look::containing(QStringLiteral("106.61"), QStringLiteral("^Cash Sale$")).ofClass(QStringLiteral("QLabel")), 10000).has_value();
    // Taken before the assertion, so that a window with a wrong amount leaves a picture too.
    shot(QStringLiteral("typed"));
    ASSERT_TRUE(computed) << screen.why().toStdString();
    shot(QStringLiteral("typed"));
    ASSERT_TRUE(screen.click(Look::named(QStringLiteral("ButtonOK"), QStringLiteral("^Cash Sale$")))) << screen.why().toStdString();
    ASSERT_TRUE(screen.waitUntilGone(QStringLiteral("^Cash Sale$"))) << screen.why().toStdString();
    // The row may come a little after the window has gone; until then the value reads as 0. The
    // comparison is exact: 9.00 x 11.8456 is 106.6104, and a total stored without rounding to
    // 106.61 would not pass.
    EXPECT_TRUE(QTest::qWaitFor([&] { return siteValue(QStringLiteral("SELECT payment_total FROM vndrel30_ticket_cash_sale WHERE serial_number = %1").arg(serial)).toDouble() == 106.61; },
                                10000));
    EXPECT_DOUBLE_EQ(siteValue(QStringLiteral("SELECT amount_tendered FROM vndrel30_ticket_cash_sale WHERE serial_number = %1").arg(serial)).toDouble(), 100.0);
    EXPECT_EQ(siteValue(QStringLiteral("SELECT ticket_table FROM vndrel30_ticket_cash_sale WHERE serial_number = %1").arg(serial)).toString(),
              "shipment_ticket");
}

// Each size runs with a fixture of its own, hence a new home, database and computer, and gives the
// test its name, such as 1366x768.
INSTANTIATE_TEST_SUITE_P(Screens, CashSaleOnTheProgram, testing::Values(QSize(1920, 1080), QSize(1366, 768)),
                         [](const testing::TestParamInfo<QSize> &info) { return std::to_string(info.param.width()) + "x" + std::to_string(info.param.height()); });

} // namespace
