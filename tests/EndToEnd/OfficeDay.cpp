/*
 * Drives the office program through its own windows with test master data and weights played by an
 * indicator, then checks the outcome in the site database over a connection of the test's own.
 * SetUp prepares home folder, engine, print queue, indicator and import files. After it the steps
 * build on each other: startTheOfficeComputer ends on the home screen, importTheMasterData fills
 * the tables from there, and weighTheDaysLoads needs those trucks. The steps share the office, the
 * indicator and the database connection that siteDatabase opens on first use. A failed ASSERT
 * leaves just the function it stands in, so steps that call other steps wrap them in
 * ASSERT_NO_FATAL_FAILURE.
 */
#include "OfficeDay.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <iostream>

#include "ScaleSetup.h"
#include "Settings/FDConnectionSettings.h"
#include "support/DataFolder.h"
#include "support/TestEnvironment.h"

namespace {

const QString ticketQueue = QStringLiteral("Vendrel-Office");

} // namespace

// Goes into the screenshot file names. Whatever is not SQLite is reported as PostgreSQL, so a
// third engine needs its own case here.
std::string EngineName(SiteEngine engine)
{
    return engine == SiteEngine::SQLite ? "SQLite" : "PostgreSQL";
}

void OfficeDay::SetUp()
{
    // The paths built below start from this folder, so nothing else is worth trying without it.
    ASSERT_TRUE(home.isValid());
    // Kept for a look after the run when asked.
    home.setAutoRemove(qEnvironmentVariableIsEmpty("VENDREL_ROAD_KEEP"));
    TestEnvironment::usePrivateHome(home.path());
    // siteDatabase later looks for the SQLite file in this folder.
    dataFolder = PrepareTestDataFolder();
    shots = qEnvironmentVariable("VENDREL_SCREENSHOT_DIR", home.filePath(QStringLiteral("shots")));
    QDir().mkpath(shots);
    if (postgres()) {
        // This has to come before usePostgres, which dereferences the server without a check of
        // its own.
        VENDREL_REQUIRE_SERVER(TestEnvironment::postgres());
        usePostgres();
    }
    ASSERT_TRUE(cups.isRunning()) << cups.error().toStdString();
    ASSERT_TRUE(cups.addQueue(ticketQueue, true)) << cups.error().toStdString();
    // The indicator starts at 14000, the weight weighTheDaysLoads expects to see first. Its device
    // exists only after the start, so the scale is pointed at it afterwards.
    ASSERT_TRUE(indicator.start(14000, home.filePath(QStringLiteral("ttyScale")))) << indicator.error().toStdString();
    PointTheScaleAt(indicator.device());
    WeighTrucksInAndOut();
    files = OfficeMasterData::Write(home.filePath(QStringLiteral("Documents/From the old system")));
    office = std::make_unique<OfficeComputer>(QStringLiteral("office"), home.path());
    // A constructor cannot return a failure, so the error text is asked for here. The program
    // itself is started later, in startTheOfficeComputer.
    ASSERT_TRUE(office->error().isEmpty()) << office->error().toStdString();
}

// GoogleTest calls this even when SetUp stopped at a failed ASSERT, so either computer may still
// be null here; reset accepts that. The computers go before the test's database connection does.
void OfficeDay::TearDown()
{
    secondOffice.reset();
    office.reset();
    const QString name = QStringLiteral("office-road-site");
    // The connection exists only if a step asked siteDatabase for it. The name must stay the same
    // as the one used there.
    if (QSqlDatabase::contains(name)) {
        // The handle is a temporary that is gone at the end of this statement. Qt wants no handle
        // in use when removeDatabase is called.
        QSqlDatabase::database(name).close();
        QSqlDatabase::removeDatabase(name);
    }
}

// The data source of the scale house: a new database on the test server.
void OfficeDay::usePostgres()
{
    const auto server = TestEnvironment::postgres();
    // Setting scratch also switches siteDatabase to this database, so program and test look at the
    // same data. It must exist before its name is written into the settings below.
    scratch = std::make_unique<ScratchDatabase>(ScratchDatabase::Engine::PostgreSQL, *server);
    TFDConnectionSettings settings(QStringLiteral("DataSource"));
    settings.SetDriverID(QStringLiteral("PG"));
    settings.Server = server->host;
    settings.Database = scratch->name();
    settings.User_Name = server->user;
    settings.Password = server->password;
    // The port travels in this option string: a server on port 5432 gives
    // "port=5432;keepalives=1;" and so on.
    settings.ODBCAdvanced = QStringLiteral("port=%1;keepalives=1;keepalives_idle=300;connect_timeout=30").arg(server->port);
}

// The first call opens the connection and later calls get the same one by its name. A scratch
// database means PostgreSQL; without one the SQLite file in the data folder is read.
QSqlDatabase OfficeDay::siteDatabase()
{
    const QString name = QStringLiteral("office-road-site");
    if (QSqlDatabase::contains(name))
        return QSqlDatabase::database(name);
    if (scratch)
        return scratch->open(name);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(dataFolder + QStringLiteral("/Vendrel.sqlite"));
    // The result is not looked at here; a failed open shows up as a failed query in siteValue.
    db.open();
    return db;
}

// Gives the first column of the first row. A query without rows counts as a failure just like an
// SQL error, though the error text may then be empty. The failure is not fatal: the caller goes on
// with an invalid QVariant, which reads as an empty string or 0.
QVariant OfficeDay::siteValue(const QString &sql)
{
    QSqlQuery query(siteDatabase());
    if (query.exec(sql) && query.next())
        return query.value(0);
    ADD_FAILURE() << sql.toStdString() << ": " << query.lastError().text().toStdString();
    return QVariant();
}

QString OfficeDay::shot(OfficeComputer &computer, const QString &name)
{
    // The engine in the name, as in "office-SQLite-", keeps the runs for the two engines from
    // overwriting each other's pictures in one folder.
    const QString path =
        QDir(shots).filePath(QStringLiteral("office-%1-%2-%3.png").arg(QString::fromStdString(EngineName(GetParam())), computer.name(), name));
    EXPECT_TRUE(computer.display().screenshot(path)) << computer.display().lastError().toStdString();
    return path;
}

// Stops only at the step named in VENDREL_ROAD_PAUSE. The wait ends when the file "continue"
// appears in the test's home or the time is up, and the test goes on either way.
// VENDREL_ROAD_PAUSE_SECONDS set to 600 waits up to 600000 ms; unset it reads as 0, which means no
// real wait.
void OfficeDay::pauseForALook(const QString &step)
{
    if (qEnvironmentVariable("VENDREL_ROAD_PAUSE") != step)
        return;
    const QString goOn = home.filePath(QStringLiteral("continue"));
    std::cout << "[ PAUSED   ] at " << step.toStdString() << " until " << goOn.toStdString() << " is made" << std::endl;
    QTest::qWaitFor([&] { return QFile::exists(goOn); }, qEnvironmentVariableIntValue("VENDREL_ROAD_PAUSE_SECONDS") * 1000);
}

void OfficeDay::startTheOfficeComputer()
{
    ASSERT_TRUE(office->start()) << office->error().toStdString();
    ProbedScreen &screen = office->screen();
    // The first connect to the new database names the measurement system once.
    const std::optional<QString> notice = screen.answerBox(QStringLiteral("^Information$"), QStringLiteral("OK"), 90000);
    ASSERT_TRUE(notice) << fails(*office);
    EXPECT_TRUE(notice->contains(QStringLiteral("Measurement System"))) << notice->toStdString();
    // The first-run wizard: Imperial units (the indicator weighs in pounds), the default printer.
    const QString wizard = QStringLiteral("^Getting Started$");
    ASSERT_TRUE(screen.waitForWindow(wizard, 30000)) << fails(*office);
    ASSERT_TRUE(screen.click(Look::showing(QStringLiteral("Next >"), wizard))) << fails(*office);
    ASSERT_TRUE(screen.click(Look::showing(QStringLiteral("Imperial (lb, tons)"), wizard))) << fails(*office);
    shot(*office, QStringLiteral("00-imperial"));
    // The click only sends the input, so the choice is polled until it shows as checked. Going on
    // earlier could leave the page with other units.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const QList<ShownThing> imperial = screen.probe().find(Look::showing(QStringLiteral("Imperial (lb, tons)"), wizard));
            return !imperial.isEmpty() && imperial.first().checked;
        },
        5000))
        << "Imperial is not chosen";
    // Finish is looked for before Next on each page, so the number of pages need not be known. Ten
    // rounds are the limit; a wizard still open after them fails the wait below.
    for (int page = 0; page < 10 && screen.isShown(wizard); ++page) {
        const QList<ShownThing> finish = screen.probe().find(Look::showing(QStringLiteral("Finish"), wizard));
        if (!finish.isEmpty()) {
            screen.click(finish.first());
            break;
        }
        ASSERT_TRUE(screen.click(Look::showing(QStringLiteral("Next >"), wizard))) << fails(*office);
        // The next page shows before Next is clicked again.
        QTest::qWait(300);
    }
    ASSERT_TRUE(screen.waitUntilGone(wizard, 15000)) << fails(*office);
    ASSERT_TRUE(screen.waitFor(Look::named(QStringLiteral("dxTileControl1ItemPostTickets"), mainWindow()), 60000)) << fails(*office);
    shot(*office, QStringLiteral("01-home"));
}

// Expects the home screen to be showing and leaves the tile's screen open; backHome is the way
// back.
void OfficeDay::openTile(OfficeComputer &computer, const QString &tileName)
{
    ProbedScreen &screen = computer.screen();
    ASSERT_TRUE(screen.click(Look::named(tileName, mainWindow()), 30000)) << fails(computer);
    // The tile's screen is up once the back button shows.
    ASSERT_TRUE(screen.waitFor(Look::named(QStringLiteral("BackButton"), mainWindow()), 30000)) << fails(computer);
}

void OfficeDay::backHome(OfficeComputer &computer)
{
    ProbedScreen &screen = computer.screen();
    ASSERT_TRUE(screen.click(Look::named(QStringLiteral("BackButton"), mainWindow()))) << fails(computer);
    ASSERT_TRUE(screen.waitFor(Look::named(QStringLiteral("dxTileControl1ItemPostTickets"), mainWindow()), 30000)) << fails(computer);
}

// Expects an editor to be open already. Returns the text of the result box, or an empty string if
// none came, so the caller's check of the text fails as well. It uses EXPECT because ASSERT cannot
// stand in a function that returns a value.
QString OfficeDay::importThroughTheEditor(OfficeComputer &computer, const QString &file)
{
    ProbedScreen &screen = computer.screen();
    EXPECT_TRUE(screen.click(Look::named(QStringLiteral("dxNavBar1GroupFile_dxNavBar1ItemFileImport"), mainWindow()))) << fails(computer);
    // A folder goes through a different dialog, and its result box is closed with OK instead of
    // Close. A path that does not exist is treated as a file.
    const bool folder = QFileInfo(file).isDir();
    const QString dialog = folder ? QStringLiteral("^Select Folder$") : QStringLiteral("^Import$");
    EXPECT_TRUE(screen.typeInto(Look::named(QStringLiteral("fileNameEdit"), dialog), file, QStringLiteral("Return"))) << fails(computer);
    const std::optional<QString> result = screen.answerBox(QStringLiteral("^Information$"), folder ? QStringLiteral("OK") : QStringLiteral("Close"), 30000);
    EXPECT_TRUE(result) << fails(computer);
    return result.value_or(QString());
}

void OfficeDay::importTheMasterData()
{
    // One import: the tile that opens the editor, the file to read, the database table it fills
    // and the number of rows expected there.
    struct Table {
        const char *tile;
        QString file;
        const char *table;
        int rows;
    };
    const Table tables[] = {
        {"dxTileControl1ItemEditorTaxRate", files.taxes, "vndrel30_tax_rate", OfficeMasterData::TaxCount},
        {"dxTileControl1ItemEditorCustomer", files.customers, "vndrel30_customer", OfficeMasterData::CustomerCount},
        {"dxTileControl1ItemEditorMaterial", files.materials, "vndrel30_material", OfficeMasterData::MaterialCount},
        {"dxTileControl1ItemEditorTruck", files.trucks, "vndrel30_truck", OfficeMasterData::TruckCount},
    };
    for (const Table &table : tables) {
        ASSERT_NO_FATAL_FAILURE(openTile(*office, QLatin1String(table.tile)));
        const QString result = importThroughTheEditor(*office, table.file);
        // The number follows the colon directly, so with 12 rows expected a result of 112 does not
        // match.
        EXPECT_TRUE(result.contains(QStringLiteral("Import complete: %1 inserted").arg(table.rows))) << table.table << ": " << result.toStdString();
        // Compares the whole table with the file's row count, so the table must be empty before
        // the import.
        EXPECT_EQ(siteCount(QLatin1String(table.table)), table.rows) << table.table;
        ASSERT_NO_FATAL_FAILURE(backHome(*office));
    }
    // The orders come as the order editor exports them: a folder of one file per table.
    ASSERT_NO_FATAL_FAILURE(openTile(*office, QStringLiteral("dxTileControl1ItemEditorOrder")));
    const QString result = importThroughTheEditor(*office, files.ordersFolder);
    EXPECT_TRUE(result.contains(QStringLiteral("Import complete: %1 inserted").arg(OfficeMasterData::OrderCount))) << result.toStdString();
    // The same box reports both tables of the folder, so its text is searched a second time for
    // the items.
    EXPECT_TRUE(result.contains(QStringLiteral("Import complete: %1 inserted").arg(OfficeMasterData::OrderItemCount))) << result.toStdString();
    EXPECT_EQ(siteCount(QStringLiteral("vndrel30_contract")), OfficeMasterData::OrderCount);
    EXPECT_EQ(siteCount(QStringLiteral("vndrel30_contract_item")), OfficeMasterData::OrderItemCount);
    shot(*office, QStringLiteral("02-orders"));
    ASSERT_NO_FATAL_FAILURE(backHome(*office));
}

// The weighing screen shows the indicator's weight on its display.
bool OfficeDay::scaleShows(int pounds)
{
    ProbedScreen &screen = office->screen();
    return QTest::qWaitFor(
        [&] {
            const QList<ShownThing> gauge = screen.probe().find(Look::named(QStringLiteral("dxGaugeControl1"), mainWindow()));
            // The text must be the bare number: 14000 matches "14000" but not "14,000".
            return !gauge.isEmpty() && gauge.first().text.trimmed() == QString::number(pounds);
        },
        15000);
}

// Returns only once the stored tare is on the screen, so the caller's next click does not come
// before the truck's data has been filled in.
void OfficeDay::chooseTheTruck(const QString &truck)
{
    ProbedScreen &screen = office->screen();
    ASSERT_TRUE(screen.typeInto(Look::named(QStringLiteral("cxDBLookupComboBoxTruckID"), mainWindow()), truck, QStringLiteral("Return")))
        << fails(*office);
    // The truck brings its stored tare, customer and order.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const QList<ShownThing> tare = screen.probe().find(Look::named(QStringLiteral("cxDBTextEditTare"), mainWindow()));
            return !tare.isEmpty() && tare.first().text == QString::number(OfficeMasterData::StoredTare(truck));
        },
        10000))
        << truck.toStdString() << ": the stored tare does not show; " << screen.shownWindows().toStdString();
}

// A parent_serial_number of -2 marks a completed ticket and -1 an incomplete one. The condition is
// passed along with the table name, so siteCount has to leave room for it at the end of its
// statement.
int OfficeDay::completedTickets()
{
    return siteCount(QStringLiteral("shipment_ticket WHERE parent_serial_number = -2"));
}

// Takes a truck over the scale twice. The ticket counts rise by one at each weighing: first the
// incomplete ones, then the completed ones.
void OfficeDay::weighInAndOut(const OfficeMasterData::Load &load)
{
    ProbedScreen &screen = office->screen();
    ASSERT_TRUE(indicator.playWeight(load.emptyWeight));
    ASSERT_TRUE(scaleShows(load.emptyWeight)) << "the display does not show " << load.emptyWeight;
    ASSERT_TRUE(screen.click(Look::named(QStringLiteral("cxButtonTicketNew"), mainWindow()))) << fails(*office);
    ASSERT_NO_FATAL_FAILURE(chooseTheTruck(load.truck));
    // Counted before the click, since the wait below looks for exactly one more; counted
    // afterwards, the new ticket could already be included.
    const int incomplete = siteCount(QStringLiteral("shipment_ticket WHERE parent_serial_number = -1"));
    ASSERT_TRUE(screen.click(Look::named(QStringLiteral("cxButtonWeighIn"), mainWindow()))) << fails(*office);
    ASSERT_TRUE(QTest::qWaitFor([&] { return siteCount(QStringLiteral("shipment_ticket WHERE parent_serial_number = -1")) == incomplete + 1; }, 15000))
        << load.truck.toStdString() << " was not weighed in; " << screen.shownWindows().toStdString();
    // The ticket just made is taken to be the one with the highest serial number, which holds only
    // while nobody else makes a ticket in between.
    const QString ticket =
        siteValue(QStringLiteral("SELECT ticket_number FROM shipment_ticket WHERE serial_number = (SELECT MAX(serial_number) FROM shipment_ticket)"))
            .toString();

    // Loaded, the truck comes back: its ticket is chosen in the list of incomplete tickets.
    ASSERT_TRUE(indicator.playWeight(load.loadedWeight));
    ASSERT_TRUE(scaleShows(load.loadedWeight)) << "the display does not show " << load.loadedWeight;
    ASSERT_TRUE(screen.clickCell(QStringLiteral("IncompleteGrid"), mainWindow(), QStringLiteral("Ticket Number"), ticket)) << fails(*office);
    const int completed = completedTickets();
    ASSERT_TRUE(screen.click(Look::named(QStringLiteral("cxButtonWeighOut"), mainWindow()))) << fails(*office);
    ASSERT_TRUE(QTest::qWaitFor([&] { return completedTickets() == completed + 1; }, 20000))
        << "ticket " << ticket.toStdString() << " was not completed; " << screen.shownWindows().toStdString();
    // The list of incomplete tickets lets it go.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !screen.probe().cell(QStringLiteral("IncompleteGrid"), mainWindow(), QStringLiteral("Ticket Number"), ticket); },
                                15000))
        << "the completed ticket " << ticket.toStdString() << " stays in the list of incomplete tickets";
}

// The truck is weighed only once, loaded, and Print completes the ticket with no incomplete stage.
// The stored tare stands in for the empty weighing, which is why chooseTheTruck must see it first.
void OfficeDay::weighInOnePass(const OfficeMasterData::Load &load)
{
    ProbedScreen &screen = office->screen();
    ASSERT_TRUE(indicator.playWeight(load.loadedWeight));
    ASSERT_TRUE(scaleShows(load.loadedWeight)) << "the display does not show " << load.loadedWeight;
    ASSERT_TRUE(screen.click(Look::named(QStringLiteral("cxButtonTicketNew"), mainWindow()))) << fails(*office);
    ASSERT_NO_FATAL_FAILURE(chooseTheTruck(load.truck));
    const int completed = completedTickets();
    ASSERT_TRUE(screen.click(Look::named(QStringLiteral("cxButtonPrint"), mainWindow()))) << fails(*office);
    ASSERT_TRUE(QTest::qWaitFor([&] { return completedTickets() == completed + 1; }, 20000))
        << load.truck.toStdString() << ": no one-pass ticket; " << screen.shownWindows().toStdString();
}

void OfficeDay::weighTheDaysLoads()
{
    ASSERT_NO_FATAL_FAILURE(openTile(*office, QStringLiteral("dxTileControl1ItemTicket")));
    // No load has been played yet, so this is the indicator's starting weight from SetUp. It
    // proves the scale connection works before any ticket depends on it.
    ASSERT_TRUE(scaleShows(14000)) << "the weighing screen shows no live weight; " << office->screen().shownWindows().toStdString();
    shot(*office, QStringLiteral("03-weighing"));
    for (const OfficeMasterData::Load &load : OfficeMasterData::Loads()) {
        if (load.onePass())
            ASSERT_NO_FATAL_FAILURE(weighInOnePass(load));
        else
            ASSERT_NO_FATAL_FAILURE(weighInAndOut(load));
    }
    shot(*office, QStringLiteral("04-weighed"));
    // Each load ends in one completed ticket, whether weighed once or twice. The total also
    // assumes there were none before the first load.
    EXPECT_EQ(completedTickets(), int(OfficeMasterData::Loads().size()));
}
