/*
 * Builds the site an office test works on and gives the test its steps through the program's
 * windows. SetUp() lays out the home folder, the database, the print queue, the scale, the weighed
 * trucks and the files to import, and only then creates the computers, which the tests start
 * themselves. The steps act on the screen of the computer they are given, and most go from the
 * home screen into a tile and back, so each relies on the one before having returned there. What
 * the program stored is read over a separate connection, shared under one name by the query
 * methods and closed in TearDown().
 */
#include "OfficeDay.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <iostream>

#include "EndToEnd/Harness/FirstStart.h"
#include "EndToEnd/Harness/RoadHome.h"
#include "EndToEnd/Site/SiteDatabase.h"
#include "EndToEnd/Site/SiteSetup.h"
#include "support/TestEnvironment.h"

namespace {

const QString ticketQueue = QStringLiteral("Vendrel-Office");

} // namespace

std::string EngineName(SiteEngine engine)
{
    // Goes into the names of screenshots and kept files, which keeps the runs on the two engines
    // apart.
    return engine == SiteEngine::SQLite ? "SQLite" : "PostgreSQL";
}

void OfficeDay::SetUp()
{
    // Kept for a look after the run when asked.
    home.setAutoRemove(qEnvironmentVariableIsEmpty("VENDREL_ROAD_KEEP"));
    // Fills in shots and dataFolder, which the screenshots and siteDatabase() use later.
    ASSERT_NO_FATAL_FAILURE(PrepareRoadHome(home, &shots, &dataFolder));
    // The server is asked for before usePostgres() dereferences its settings, and the data source
    // is set before any truck is weighed.
    if (postgres()) {
        VENDREL_REQUIRE_SERVER(TestEnvironment::postgres());
        usePostgres();
    }
    ASSERT_TRUE(cups.isRunning()) << cups.error().toStdString();
    ASSERT_TRUE(cups.addQueue(ticketQueue, true)) << cups.error().toStdString();
    ASSERT_TRUE(indicator.start(14000, home.filePath(QStringLiteral("ttyScale")))) << indicator.error().toStdString();
    // Only after the indicator has started is its device asked for.
    PointTheScaleAt(indicator.device());
    WeighTrucksInAndOut();
    files = OfficeMasterData::Write(home.filePath(QStringLiteral("Documents/From the old system")));
    office = std::make_unique<OfficeComputer>(QStringLiteral("office"), home.path());
    ASSERT_TRUE(office->error().isEmpty()) << office->error().toStdString();
    // Comes last because it copies the folders as they stand: whatever is prepared after this
    // point would be missing on the second computer.
    if (postgres()) {
        ASSERT_NO_FATAL_FAILURE(makeTheSecondComputer());
    }
}

// A second office computer set up like the first (a copy of its folders, made before either
// ever ran the program), on a screen of its own and the same database.
void OfficeDay::makeTheSecondComputer()
{
    // Lies inside the first home but under a name that is not in the list below, so the copying
    // never runs into its own output.
    const QString second = home.filePath(QStringLiteral("second-office"));
    for (const char *sub : {"share", "config", "cache", "machine", "odbc", "Documents"}) {
        const QDir from(home.filePath(QLatin1String(sub)));
        // Without QDir::Hidden the dot files would be left out. Only files are listed, so an empty
        // folder is not carried over, and a folder that does not exist adds nothing.
        QDirIterator it(from.path(), QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            // The path below the sub-folder is kept: config/a/b.ini becomes
            // second-office/config/a/b.ini.
            const QString copy = QDir(second).filePath(QLatin1String(sub) + QLatin1Char('/') + from.relativeFilePath(file));
            // QFile::copy() does not make missing folders.
            QDir().mkpath(QFileInfo(copy).path());
            ASSERT_TRUE(QFile::copy(file, copy)) << file.toStdString();
        }
    }
    // The runtime folder is made new rather than copied, and for its owner alone (0700), the mode
    // the XDG rules ask of a user's runtime directory.
    QDir().mkpath(second + QStringLiteral("/runtime"));
    QFile::setPermissions(second + QStringLiteral("/runtime"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    secondOffice = std::make_unique<OfficeComputer>(QStringLiteral("second"), second);
    ASSERT_TRUE(secondOffice->error().isEmpty()) << secondOffice->error().toStdString();
}

QString OfficeDay::folder(const QString &name) const
{
    // Made on first use; asking again for the same name just gives the path, as mkpath() is
    // content with a folder that exists.
    const QString path = home.filePath(QStringLiteral("Documents/") + name);
    QDir().mkpath(path);
    return path;
}

void OfficeDay::TearDown()
{
    // The computers go before the test's own connection. Either pointer may still be null here,
    // when SetUp() stopped early or the engine has no second computer.
    secondOffice.reset();
    office.reset();
    // Must be the name siteDatabase() uses, or the connection stays registered for the next test.
    // It exists only if a query method was called.
    const QString name = QStringLiteral("office-road-site");
    if (QSqlDatabase::contains(name)) {
        QSqlDatabase::database(name).close();
        QSqlDatabase::removeDatabase(name);
    }
}

// The data source of the scale house: a new database on the test server.
void OfficeDay::usePostgres()
{
    const auto server = TestEnvironment::postgres();
    scratch = std::make_unique<ScratchDatabase>(ScratchDatabase::Engine::PostgreSQL, *server);
    UseTheServerDatabase(*scratch);
}

QSqlDatabase OfficeDay::siteDatabase()
{
    // scratch is set by usePostgres() alone, so the pointer is null when the site does not run on
    // the server.
    return SiteDatabase::Reader(QStringLiteral("office-road-site"), scratch.get(), dataFolder);
}

QStringList OfficeDay::siteTexts(const QString &sql)
{
    QStringList texts;
    // Takes the first column of each row, a NULL as an empty text. After a failed query next()
    // gives false, so the caller gets an empty list along with the recorded failure.
    QSqlQuery query(siteDatabase());
    if (!query.exec(sql))
        ADD_FAILURE() << sql.toStdString() << ": " << query.lastError().text().toStdString();
    while (query.next())
        texts << query.value(0).toString();
    return texts;
}

QList<int> OfficeDay::invoiceNumbers()
{
    QList<int> numbers;
    for (const QString &number : siteTexts(QStringLiteral("SELECT invoice_number FROM vndrel30_invoice WHERE table_name = 'shipment_ticket' "
                                                           "ORDER BY invoice_number")))
        numbers << number.toInt();
    return numbers;
}

QString OfficeDay::pdfText(const QString &path)
{
    return PdfText(path);
}

QVariant OfficeDay::siteValue(const QString &sql)
{
    QSqlQuery query(siteDatabase());
    if (query.exec(sql) && query.next())
        return query.value(0);
    // Reached also when the query ran but found no row; the error text after the SQL is then
    // empty. As each such call records a failure, this is no method to poll with while a row is
    // awaited.
    ADD_FAILURE() << sql.toStdString() << ": " << query.lastError().text().toStdString();
    return QVariant();
}

QString OfficeDay::shot(OfficeComputer &computer, const QString &name)
{
    // A window that has just come up paints a moment after the probe sees it.
    QTest::qWait(400);
    // Gives names like office-PostgreSQL-second-01-home.png. The three texts are put in by one
    // arg() call, so a percent sign in one of them is not taken for a place marker.
    const QString path =
        QDir(shots).filePath(QStringLiteral("office-%1-%2-%3.png").arg(QString::fromStdString(EngineName(GetParam())), computer.name(), name));
    EXPECT_TRUE(computer.display().screenshot(path)) << computer.display().lastError().toStdString();
    return path;
}

void OfficeDay::keepBesideTheScreenshots(const QString &file)
{
    const QString copy = QDir(shots).filePath(QStringLiteral("office-%1-%2").arg(QString::fromStdString(EngineName(GetParam())), QFileInfo(file).fileName()));
    // QFile::copy() refuses to overwrite, so a copy left by an earlier run goes first; that there
    // may be none does not matter.
    QFile::remove(copy);
    EXPECT_TRUE(QFile::copy(file, copy)) << file.toStdString();
}

void OfficeDay::pauseForALook(const QString &step)
{
    // With the variable unset the text is empty and matches no named step, so an ordinary run
    // never stops here.
    if (qEnvironmentVariable("VENDREL_ROAD_PAUSE") != step)
        return;
    const QString goOn = home.filePath(QStringLiteral("continue"));
    // The wait below ends when the file appears or the seconds run out, and running out is no
    // failure. Without VENDREL_ROAD_PAUSE_SECONDS the time is 0 and the test goes straight on.
    std::cout << "[ PAUSED   ] at " << step.toStdString() << " until " << goOn.toStdString() << " is made" << std::endl;
    (void)QTest::qWaitFor([&] { return QFile::exists(goOn); }, qEnvironmentVariableIntValue("VENDREL_ROAD_PAUSE_SECONDS") * 1000);
}

void OfficeDay::startTheOfficeComputer()
{
    ASSERT_NO_FATAL_FAILURE(startComputer(*office));
    shot(*office, QStringLiteral("01-home"));
}

void OfficeDay::startComputer(OfficeComputer &computer)
{
    ASSERT_NO_FATAL_FAILURE(StartForTheFirstTime(computer));
}

void OfficeDay::openTile(OfficeComputer &computer, const QString &tileName)
{
    ProbedScreen &screen = computer.screen();
    // Expects the home screen, where the tiles are; from within another screen the look-up runs
    // into its 30 seconds.
    ASSERT_TRUE(screen.click(Look::named(tileName, mainWindow()), 30000)) << fails(computer);
    // The tile's screen is up once the back button shows.
    ASSERT_TRUE(screen.waitFor(Look::named(QStringLiteral("BackButton"), mainWindow()), 30000)) << fails(computer);
}

void OfficeDay::backHome(OfficeComputer &computer)
{
    ProbedScreen &screen = computer.screen();
    ASSERT_TRUE(screen.click(Look::named(QStringLiteral("BackButton"), mainWindow()))) << fails(computer);
    // Leaving a screen asks nothing when nothing was left unsaved.
    const QString box = QStringLiteral("^(Confirm|Information|Warning|Error)$");
    // Ends on whichever comes first, a message box or a tile of the home screen, so an unexpected
    // question is reported at once and not after the full 30 seconds.
    const bool home = QTest::qWaitFor(
        [&] { return screen.isShown(box) || !screen.probe().find(Look::named(QStringLiteral("dxTileControl1ItemPostTickets"), mainWindow())).isEmpty(); },
        30000);
    // Asked before the result is looked at, because the wait also succeeds on a box. The assertion
    // further down is thus left with the case where neither came.
    if (screen.isShown(box)) {
        shot(computer, QStringLiteral("99-leaving-asks"));
        FAIL() << "leaving the screen asks: " << screen.boxText(box).toStdString() << "; " << screen.shownWindows().toStdString();
    }
    ASSERT_TRUE(home) << "no home screen; " << screen.shownWindows().toStdString();
}

QString OfficeDay::importThroughTheEditor(OfficeComputer &computer, const QString &file)
{
    ProbedScreen &screen = computer.screen();
    // The checks here are EXPECT and not ASSERT, as GoogleTest's ASSERT macros return without a
    // value and this method has one to give.
    EXPECT_TRUE(screen.clickNavLink(QStringLiteral("dxNavBar1GroupFile_dxNavBar1ItemFileImport"), mainWindow())) << fails(computer);
    // A folder goes through another dialog than a file, and its result box is answered with OK
    // instead of Close.
    const bool folder = QFileInfo(file).isDir();
    const QString dialog = folder ? QStringLiteral("^Select Folder$") : QStringLiteral("^Import - ");
    EXPECT_TRUE(screen.typeInto(Look::named(QStringLiteral("fileNameEdit"), dialog), file, QStringLiteral("Return"))) << fails(computer);
    const std::optional<QString> result = screen.answerBox(QStringLiteral("^Information$"), folder ? QStringLiteral("OK") : QStringLiteral("Close"), 30000);
    EXPECT_TRUE(result) << fails(computer);
    // With no result box the text is empty, so the caller's search for the import's message fails
    // as well.
    return result.value_or(QString());
}

// The data source's event alerter, switched on or off in the settings window (Data Source,
// Connection); the page's settings are kept as the window is left. Whether it was on.
bool OfficeDay::switchEventAlerts(OfficeComputer &computer, bool on)
{
    ProbedScreen &screen = computer.screen();
    openTile(computer, QStringLiteral("dxTileControl1ItemSettings"));
    EXPECT_TRUE(screen.click(Look::named(QStringLiteral("dxNavBar1GroupDataSourceHeader"), mainWindow()))) << fails(computer);
    EXPECT_TRUE(screen.clickNavLink(QStringLiteral("dxNavBar1GroupDataSource_dxNavBar1ItemDataSourceConnection"), mainWindow()))
        << fails(computer);
    // The options open under their caption.
    EXPECT_TRUE(screen.click(Look::named(QStringLiteral("dxLayoutGroupConnectionOptionsExpandButton"), mainWindow()), 10000)) << fails(computer);
    const Look box = Look::named(QStringLiteral("cxCheckBoxEventAlerterEnabled"), mainWindow());
    const std::optional<ShownThing> alerts = screen.waitFor(box);
    EXPECT_TRUE(alerts) << fails(computer);
    // A box that is not found counts as off: nothing is clicked, and the caller has nothing to
    // switch back on.
    const bool was = alerts && alerts->checked;
    // A click flips the box, so it is clicked only when it stands the other way; clicking
    // regardless would undo a setting already right.
    if (alerts && was != on) {
        // The group lays its options out again as it opens: the box is clicked where it stays,
        // not where it was first listed.
        EXPECT_TRUE(screen.click(box)) << fails(computer);
        // Kept outside the lambda so that the failure message can tell where the box was last
        // listed.
        std::optional<ShownThing> now;
        EXPECT_TRUE(QTest::qWaitFor([&] { return (now = screen.waitFor(box, 1000)) && now->checked == on; }, 5000))
            << "the event alerter does not switch (first listed at " << alerts->rect.x() << "," << alerts->rect.y() << ", now "
            << (now ? QStringLiteral("at %1,%2").arg(now->rect.x()).arg(now->rect.y()) : QStringLiteral("not listed")).toStdString()
            << "); " << screen.shownWindows().toStdString();
    }
    backHome(computer);
    return was;
}

void OfficeDay::importTheMasterData()
{
    // The editors import only while the event alerts are off: the office switches them off for
    // the import and on again afterwards.
    const bool alerts = switchEventAlerts(*office, false);
    struct Table {
        const char *tile;
        QString file;
        const char *table;
        int rows;
    };
    // Customers and materials are in before the orders further down, whose rows are checked for
    // their links to both.
    const Table tables[] = {
        {"dxTileControl1ItemEditorTaxRate", files.taxes, "vndrel30_tax_rate", OfficeMasterData::TaxCount},
        {"dxTileControl1ItemEditorCustomer", files.customers, "vndrel30_customer", OfficeMasterData::CustomerCount},
        {"dxTileControl1ItemEditorMaterial", files.materials, "vndrel30_material", OfficeMasterData::MaterialCount},
        {"dxTileControl1ItemEditorTruck", files.trucks, "vndrel30_truck", OfficeMasterData::TruckCount},
    };
    for (const Table &table : tables) {
        ASSERT_NO_FATAL_FAILURE(openTile(*office, QLatin1String(table.tile)));
        const QString result = importThroughTheEditor(*office, table.file);
        // The number stands between fixed words, so an expected 5 is not satisfied by "15
        // inserted".
        EXPECT_TRUE(result.contains(QStringLiteral("Import complete: %1 inserted").arg(table.rows))) << table.table << ": " << result.toStdString();
        // Checks the program's message against the table itself. The counts agree only if the
        // table was empty before, so the import can run once per site.
        EXPECT_EQ(siteCount(QLatin1String(table.table)), table.rows) << table.table;
        ASSERT_NO_FATAL_FAILURE(backHome(*office));
    }
    // The trucks' file gives the tares alone and the customer, order and item without the flags
    // that recall them: each truck keeps its total tare and brings the three to its tickets.
    EXPECT_EQ(siteCount(QStringLiteral("vndrel30_truck WHERE total_tare = tare AND tare > 0 AND use_last_customer_id = 1 "
                                       "AND use_last_contract = 1 AND use_last_contract_item = 1")),
              OfficeMasterData::TruckCount);
    // The orders come as another system lists them: a folder of one file per table, the orders
    // naming their customer and the items their order and material, without row ids.
    ASSERT_NO_FATAL_FAILURE(openTile(*office, QStringLiteral("dxTileControl1ItemEditorOrder")));
    const QString result = importThroughTheEditor(*office, files.ordersFolder);
    // One answer covers the whole folder, so the same text is searched for the orders and for the
    // items.
    EXPECT_TRUE(result.contains(QStringLiteral("Import complete: %1 inserted").arg(OfficeMasterData::OrderCount))) << result.toStdString();
    EXPECT_TRUE(result.contains(QStringLiteral("Import complete: %1 inserted").arg(OfficeMasterData::OrderItemCount))) << result.toStdString();
    EXPECT_EQ(siteCount(QStringLiteral("vndrel30_contract")), OfficeMasterData::OrderCount);
    EXPECT_EQ(siteCount(QStringLiteral("vndrel30_contract_item")), OfficeMasterData::OrderItemCount);
    // An order with no link, or one to a missing row, finds no partner in the join, and one linked
    // to the wrong customer fails the WHERE. Either way the count falls below OrderCount.
    EXPECT_EQ(siteCount(QStringLiteral("vndrel30_contract o JOIN vndrel30_customer c ON c.row_id = o.customer_row_id "
                                       "WHERE c.customer_id = o.customer_id")),
              OfficeMasterData::OrderCount)
        << "every order links to its customer";
    // Both joins must find their row and both codes must agree, so an item with one wrong link is
    // already missing from the count.
    EXPECT_EQ(siteCount(QStringLiteral("vndrel30_contract_item i JOIN vndrel30_contract o ON o.row_id = i.contract_row_id "
                                       "JOIN vndrel30_material m ON m.row_id = i.material_row_id "
                                       "WHERE o.contract_id = i.contract_id AND m.material_code = i.material_code")),
              OfficeMasterData::OrderItemCount)
        << "every item links to its order and its material";
    shot(*office, QStringLiteral("02-orders"));
    ASSERT_NO_FATAL_FAILURE(backHome(*office));
    // Switched on again only if it was on before, so the office's setting ends as it was found.
    if (alerts) {
        ASSERT_NO_FATAL_FAILURE(switchEventAlerts(*office, true));
    }
}

