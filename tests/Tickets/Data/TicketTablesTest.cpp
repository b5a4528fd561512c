/*
 * Builds the ticket tables that a register lists, on SQLite, PostgreSQL and MariaDB, and checks
 * the tables, triggers and script records that result. connectWithRegister() fills the register
 * and opens its query, runPass() hands that query to TicketTableFamily, and the tests then read
 * the database through the module's connection. The rows of vndrel30_systab record which scripts
 * ran, so an unchanged row count after another pass means that nothing new was recorded. The pass
 * works on the database module that the global DMDatabase points to, so tests that play a restart
 * or a second computer must reassign it in step with the modules' lifetimes.
 */
#include <QDirIterator>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QUuid>
#include <atomic>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "Database/DatabaseFixture.h"
#include "Platform/Data/Sql/SqliteFunctions.h"
#include "Platform/Data/Sql/Statement.h"
#include "Tickets/Data/DMTicketNumber.h"
#include "Tickets/Tables/TicketTableFamily.h"
#include "WeightCases.h"

namespace {

enum class Engine { SQLite, PostgreSQL, MariaDB };

// Supplies the last part of each test's name, which GoogleTest limits to letters, digits and
// underscores.
std::string engineName(const testing::TestParamInfo<Engine> &info)
{
    switch (info.param) {
    case Engine::SQLite: return "SQLite";
    case Engine::PostgreSQL: return "PostgreSQL";
    case Engine::MariaDB: return "MariaDB";
    }
    // Reached only by a value outside the enum; it gives the function a result on that path too.
    return "?";
}

// What is appended to a ticket table's name to get each table of its family. The empty first entry
// stands for the ticket table itself.
const QStringList familySuffixes{"",           "_deleted",   "_item",      "_image_driver_signature", "_payment", "_attachment",
                                 "_container", "_deleted_attachment", "_deleted_container"};

// The ticket tables of a database on each engine: the register and its module, the family pass
// and what the family's triggers do.
class TicketTables : public DatabaseFixture, public testing::WithParamInterface<Engine> {
protected:
    // SQLite gets a fresh file for each test, and its path is kept because rawConnection() opens
    // the same file a second time.
    void SetUp() override
    {
        DatabaseFixture::SetUp();
        if (GetParam() == Engine::SQLite)
            sqliteFile = useFreshSqliteFile();
        else if (!useServer(GetParam() == Engine::PostgreSQL ? ScratchDatabase::Engine::PostgreSQL : ScratchDatabase::Engine::MariaDB))
            VENDREL_SERVER_NOT_AVAILABLE("");
    }
    void TearDown() override
    {
        // The register module works on the database module's connection, so it is released before
        // the base fixture tears down.
        register_.reset();
        DatabaseFixture::TearDown();
        FreeTicketNumberEventAlerter();
    }

    Data::Connection *db() { return module->GetConnection(); }

    // Connected, with the register made by its module and holding exactly the given tables.
    void connectWithRegister(const QStringList &tables)
    {
        connect();
        ASSERT_TRUE(module->IsConnected());
        register_.reset(Ui::Create<TDMTicketNumber>(nullptr));
        // Rows that came with the register are removed, so that the pass sees exactly the names
        // the test gives, or none for an empty list.
        db()->execSQL("DELETE FROM vndrel30_ticket_number");
        for (const QString &table : tables)
            db()->execSQL("INSERT INTO vndrel30_ticket_number (table_name, description, next_ticket_number) VALUES (:t, :d, 1)",
                          {table, table + " tickets"});
        // Opened after the inserts, so that the query runPass() hands over already holds the new
        // rows. A test that adds rows later must refresh it.
        register_->QueryTicketNumber->open();
    }

    void runPass() { TicketTableFamily::Update(register_->QueryTicketNumber); }

    // A null result reads as 0, so an expected 0 alone does not tell a stored zero from a null
    // column.
    int count(const QString &sql, const QVariantList &values = {}) { return db()->execSQLScalar(sql, values).toInt(); }
    int systabRows() { return count("SELECT COUNT(*) FROM vndrel30_systab"); }
    int repeatedSystabRows()
    {
        // Each script recorded more than once forms one group here, so 0 means that every script
        // has at most one row.
        return count("SELECT COUNT(*) FROM (SELECT table_name, object_type, object_name FROM vndrel30_systab "
                     "GROUP BY table_name, object_type, object_name HAVING COUNT(*) > 1) repeated");
    }

public:
    // A connection of the test's own, as another computer would have (removed by its user).
    QSqlDatabase rawConnection(const QString &name)
    {
        if (GetParam() != Engine::SQLite)
            return scratchConnection(name);
        QSqlDatabase raw = QSqlDatabase::addDatabase("QSQLITE", name);
        raw.setDatabaseName(sqliteFile);
        // SQLite lets one connection write at a time. With this timeout a second writer waits up
        // to 20 seconds for the lock instead of failing at once.
        raw.setConnectOptions("QSQLITE_BUSY_TIMEOUT=20000");
        EXPECT_TRUE(raw.open());
        // The driver's handle is a QVariant that holds the sqlite3 pointer, so constData() gives
        // the address of that pointer and it is dereferenced once.
        sqlite3 *handle = *static_cast<sqlite3 *const *>(raw.driver()->handle().constData());
        // Functions added to SQLite belong to a single connection, so this one needs its own set
        // before SQL that calls them can run on it.
        Data::RegisterSqliteNumericFunctions(handle);
        sqlite3_create_function_v2(
            handle, "pg_notify", 2, SQLITE_UTF8, nullptr, [](sqlite3_context *c, int, sqlite3_value **) { sqlite3_result_null(c); },
            nullptr, nullptr, nullptr);
        return raw;
    }

protected:
    QString uuid() const
    {
        // PostgreSQL gets the 36 characters without braces, the other engines 38 with them.
        return GetParam() == Engine::PostgreSQL ? QUuid::createUuid().toString(QUuid::WithoutBraces) : QUuid::createUuid().toString();
    }

    // Inserts a ticket and returns its serial number.
    int insertTicket(const QString &table, const QVariantList &weights)
    {
        // The weights must be six values in the order of the columns: gross, tare, both trailer
        // tares, both conversion factors. The row is found again by its unique key, which works
        // alike on all three engines and does not depend on what a trigger inserted in between.
        const QString key = uuid();
        db()->execSQL(QStringLiteral("INSERT INTO %1 (ml_uuid, gross, tare, trailer_1_tare, trailer_2_tare, conversion_factor_1, "
                                     "conversion_factor_2) VALUES (:u, :g, :t, :t1, :t2, :f1, :f2)")
                          .arg(table),
                      QVariantList{key} + weights);
        return count(QStringLiteral("SELECT serial_number FROM %1 WHERE ml_uuid = :u").arg(table), {key});
    }

    QString sqliteFile;
    std::unique_ptr<TDMTicketNumber> register_;
};

// The triggers of a table as the engine's catalogue lists them.
QStringList triggerNames(Data::Connection *db, Engine engine, const QString &table)
{
    // Each query sorts by name, so that two lists of the same triggers compare equal. PostgreSQL's
    // internal triggers, such as those behind foreign keys, are left out, and MariaDB is held to
    // the current database because its catalogue covers the whole server.
    QString sql;
    switch (engine) {
    case Engine::SQLite: sql = "SELECT name FROM sqlite_master WHERE type = 'trigger' AND tbl_name = :t ORDER BY name"; break;
    case Engine::PostgreSQL:
        sql = "SELECT tgname FROM pg_trigger WHERE NOT tgisinternal AND tgrelid = (SELECT oid FROM pg_class WHERE relname = :t) ORDER BY tgname";
        break;
    case Engine::MariaDB:
        sql = "SELECT trigger_name FROM information_schema.triggers WHERE trigger_schema = DATABASE() AND event_object_table = :t "
              "ORDER BY trigger_name";
        break;
    }
    Data::Statement statement(*db);
    statement.exec(sql, {table});
    QStringList names;
    while (statement.query().next())
        names << statement.query().value(0).toString();
    return names;
}

TEST_P(TicketTables, PassMakesEveryFamilyAndRecordsEachScriptOnce)
{
    connectWithRegister({"tickets_a", "tickets_b"});
    runPass();
    for (const char *table : {"tickets_a", "tickets_b"})
        for (const QString &suffix : familySuffixes)
            EXPECT_TRUE(module->TableExists(QLatin1String(table) + suffix)) << table << suffix.toStdString();
    EXPECT_TRUE(module->TableExists("vndrel30_ticket_cash_sale"));
    EXPECT_TRUE(module->TableExists("vndrel30_weighed_in")) << "the printed ticket reads it from the first ticket on";
    EXPECT_EQ(repeatedSystabRows(), 0);
    // A lower bound, so another trigger script can be added without changing this test. Object
    // type 3 marks the trigger scripts.
    EXPECT_GE(count("SELECT COUNT(*) FROM vndrel30_systab WHERE table_name = 'tickets_a' AND object_type = 3"), 4)
        << "the trigger scripts ran for the table";
    EXPECT_EQ(count("SELECT COUNT(*) FROM vndrel30_systab WHERE table_name = 'tickets_a_deleted' AND object_type = 3"), 0)
        << "only the ticket table itself gets triggers";
    EXPECT_TRUE(triggerNames(db(), GetParam(), "tickets_a").contains("tickets_a_trigger_i_01_ticket_number"))
        << "a name that fits is the table's name and the script's";

    // Taken after the first pass, so a script that runs and is recorded again in the second one
    // shows as a higher count.
    const int rows = systabRows();
    runPass();
    EXPECT_EQ(systabRows(), rows) << "a second pass runs nothing";
    EXPECT_EQ(repeatedSystabRows(), 0);
}

// The upgrades announced so far ("Database: Updating the database to this version of the program").
int upgradesAnnounced(const QStringList &alerts)
{
    // The pattern is anchored at both ends, so an alert that merely contains this sentence is not
    // counted.
    return int(alerts.filter(QRegularExpression("^Database: Updating the database to this version of the program$")).size());
}

// A site that installs the program anew (or copies its data folder to a new computer) keeps its
// database: every shipped script is newer than the register's rows. What was run runs no more,
// at the connect nor in the ticket tables' pass.
TEST_P(TicketTables, ScriptsCopiedAnewRunNoRecordedUpgradeAgain)
{
    connectWithRegister({"tickets_a"});
    runPass();
    // Without this check the later comparison could pass as 0 against 0, for instance if the
    // wording of the alert changed.
    ASSERT_GT(upgradesAnnounced(alertTexts()), 0) << "the first pass upgrades the new tables";
    const int rows = systabRows();
    // An hour ahead makes every file newer than the rows just recorded, however quickly the test
    // gets here.
    const QDateTime later = QDateTime::currentDateTime().addSecs(3600);
    QDirIterator scripts(module->GetSQLFolderName(), {"*.sql"}, QDir::Files, QDirIterator::Subdirectories);
    int touched = 0;
    while (scripts.hasNext()) {
        QFile file(scripts.next());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(later, QFileDevice::FileModificationTime));
        ++touched;
    }
    // Guards against a wrong or empty folder, where no file would be touched and the rest would
    // pass without testing anything.
    ASSERT_GT(touched, 10);
    // Counted before the reconnect, so an upgrade announced at the connect fails the test just as
    // one in the pass does.
    const int announced = upgradesAnnounced(alertTexts());

    // The program started again on the kept database.
    register_.reset();
    module.reset();
    // The module it pointed to has just been destroyed, so the global is cleared before connect()
    // brings up a new one.
    DMDatabase = nullptr;
    connect();
    ASSERT_TRUE(module->IsConnected()) << alertTexts().join('\n').toStdString();
    register_.reset(Ui::Create<TDMTicketNumber>(nullptr));
    register_->QueryTicketNumber->open();
    ASSERT_NO_THROW(runPass()) << alertTexts().join('\n').toStdString();
    EXPECT_EQ(upgradesAnnounced(alertTexts()), announced) << alertTexts().join('\n').toStdString();
    EXPECT_EQ(systabRows(), rows);
    EXPECT_EQ(repeatedSystabRows(), 0);
    EXPECT_TRUE(alertTexts().filter(QRegularExpression("duplicate|already exists", QRegularExpression::CaseInsensitiveOption)).isEmpty())
        << alertTexts().join('\n').toStdString();
}

// Two computers on one database: the second read the register at its connect, then the first
// made a new ticket table. The second's pass over that table runs none of what the first ran.
TEST_P(TicketTables, ARegisterReadBeforeAnotherComputerRanTheScriptsRunsThemNoMore)
{
    connectWithRegister({"tickets_a"});
    runPass();
    // A second database module on the same data source plays the other computer, with its own
    // connection and its own view of the recorded scripts.
    std::unique_ptr<TDMDatabase> second(Ui::Create<TDMDatabase>(nullptr, QStringLiteral("DataSource")));
    second->ActionDatabaseConnectExecute();
    ASSERT_TRUE(second->IsConnected());
    // UpdateFamily() takes no module. Whichever one DMDatabase points to is the computer that runs
    // the pass.
    DMDatabase = second.get();
    TicketTableFamily::UpdateFamily("tickets_a"); // its register rows are read now
    DMDatabase = module.get();
    TicketTableFamily::UpdateFamily("tickets_b");
    // Taken once the first computer has built tickets_b, so whatever the second one adds shows as
    // a difference.
    const int rows = systabRows();
    const int announced = upgradesAnnounced(alertTexts());

    DMDatabase = second.get();
    EXPECT_NO_THROW(TicketTableFamily::UpdateFamily("tickets_b")) << alertTexts().join('\n').toStdString();
    // Pointed back to the fixture's module before the second is destroyed, so the global does not
    // outlive what it points to.
    DMDatabase = module.get();
    EXPECT_EQ(upgradesAnnounced(alertTexts()), announced) << alertTexts().join('\n').toStdString();
    EXPECT_EQ(systabRows(), rows);
    EXPECT_EQ(repeatedSystabRows(), 0);
    second.reset();
}

TEST_P(TicketTables, PassDoesNothingWithSchemaUpdateOff)
{
    connectWithRegister({"tickets_a"});
    // Switched off only after connecting, so the register exists and lists tickets_a; the switch
    // alone keeps the pass from building it.
    module->SchemaUpdateEnabled = false;
    runPass();
    EXPECT_FALSE(module->TableExists("tickets_a"));
    EXPECT_FALSE(module->TableExists("vndrel30_ticket_cash_sale"));
}

TEST_P(TicketTables, PassSkipsANameThatIsNoTableNameAndBuildsTheRest)
{
    connectWithRegister({"tickets_a"});
    // The quote in this name would close a quoted identifier and the rest would run as a DROP of
    // vndrel30_systab. That the table still exists afterwards shows that the name did not reach a
    // script.
    db()->execSQL("INSERT INTO vndrel30_ticket_number (table_name, description) VALUES ('x\"; DROP TABLE vndrel30_systab; --', 'bad')");
    db()->execSQL("INSERT INTO vndrel30_ticket_number (table_name, description) VALUES ('tickets_b', 'b')");
    // The query was opened before these two rows were inserted and must read them before the pass
    // can meet them.
    register_->QueryTicketNumber->refresh();
    EXPECT_NO_THROW(runPass());
    EXPECT_TRUE(module->TableExists("vndrel30_systab"));
    EXPECT_TRUE(module->TableExists("tickets_a"));
    EXPECT_TRUE(module->TableExists("tickets_b")) << "the rows after the bad one are built too";
    runPass();
    // Two passes have met the bad row by now, yet the operator is told of it once.
    EXPECT_EQ(alertTexts().filter("is skipped").size(), 1) << alertTexts().join("\n").toStdString();
}

TEST_P(TicketTables, DerivedWeightsFollowTheProgramArithmetic)
{
    connectWithRegister({"tickets_a"});
    runPass();
    // The server's own text for a double must not decide the arithmetic.
    if (GetParam() == Engine::PostgreSQL)
        db()->execSQL("SET extra_float_digits = 0");
    for (const WeightCase &c : weightCases()) {
        SCOPED_TRACE(c.what);
        const int serial = insertTicket("tickets_a", c.weights);
        // A column name cannot be a bound value, so it goes into the text of the statement; the
        // serial number is bound.
        const auto value = [&](const char *column) {
            return db()->execSQLScalar(QStringLiteral("SELECT %1 FROM tickets_a WHERE serial_number = :s").arg(QLatin1String(column)), {serial});
        };
        EXPECT_EQ(value("total_tare").toInt(), c.totalTare);
        EXPECT_EQ(value("net").toInt(), c.net);
        EXPECT_EQ(value("ticket_gross").toInt(), c.ticketGross);
        EXPECT_EQ(value("ticket_tare").toInt(), c.ticketTare);
        EXPECT_EQ(value("ticket_trailer_1_tare").toInt(), c.ticketTrailer1);
        EXPECT_EQ(value("ticket_total_tare").toInt(), c.ticketTotalTare);
        EXPECT_EQ(value("ticket_net").toInt(), c.ticketNet);
        // net_3 is a floating-point column, so it is compared with a tolerance of a few units in
        // the last place; the other weights are whole numbers and must match exactly.
        EXPECT_DOUBLE_EQ(value("net_3").toDouble(), c.net3);
    }

    // A changed weight is derived again.
    const int serial = insertTicket("tickets_a", {20000, 5000, 0, 0, 1.0, 1.0});
    // Only the tare is written. Net must follow as 20000 - 8000 = 12000, and with a factor of 1.0
    // the ticket's tare equals the new tare, 8000.
    db()->execSQL("UPDATE tickets_a SET tare = 8000 WHERE serial_number = :s", {serial});
    EXPECT_EQ(count("SELECT net FROM tickets_a WHERE serial_number = :s", {serial}), 12000);
    EXPECT_EQ(count("SELECT ticket_tare FROM tickets_a WHERE serial_number = :s", {serial}), 8000);
}

TEST_P(TicketTables, TwoComputersInsertingAtOnceGetDistinctConsecutiveNumbers)
{
    connectWithRegister({"tickets_a"});
    runPass();
    // Starting at 1001 gives the 200 inserts the numbers 1001 to 1200 and leaves 1201 as the next
    // one.
    db()->execSQL("UPDATE vndrel30_ticket_number SET next_ticket_number = 1001 WHERE table_name = 'tickets_a'");
    std::atomic<int> failures{0};
    const bool pg = GetParam() == Engine::PostgreSQL;
    // QtSql connections may be used only in the thread that made them.
    QString errors;
    {
        struct Worker : QThread {
            Worker(TicketTables *test, QString name, std::atomic<int> &failures, bool pg)
                : test(test), name(std::move(name)), failures(failures), pg(pg) {}
            void run() override
            {
                {
                    // The inner block ends the query and the connection object before
                    // removeDatabase(), which needs every use of the connection to be over.
                    QSqlDatabase raw = test->rawConnection(name);
                    QSqlQuery query(raw);
                    for (int i = 0; i < 100; ++i) {
                        query.prepare("INSERT INTO tickets_a (ml_uuid, gross, tare) VALUES (?, 30000, 10000)");
                        query.addBindValue(pg ? QUuid::createUuid().toString(QUuid::WithoutBraces) : QUuid::createUuid().toString());
                        // A failed insert is counted and the loop goes on, so the total shows how
                        // many failed, while the text kept is that of the last failure.
                        if (!query.exec()) {
                            ++failures;
                            error = query.lastError().text();
                        }
                    }
                }
                QSqlDatabase::removeDatabase(name);
            }
            TicketTables *test;
            QString name;
            std::atomic<int> &failures;
            bool pg;
            QString error;
        };
        // QtSql keeps connections by name for the whole process, so each worker needs a name of
        // its own; a shared one would replace the other's connection.
        Worker a(this, "computer_a", failures, pg), b(this, "computer_b", failures, pg);
        a.start();
        b.start();
        // Two minutes bound the wait, so a deadlock between the two writers fails the test instead
        // of hanging it.
        ASSERT_TRUE(a.wait(120000));
        ASSERT_TRUE(b.wait(120000));
        // The error texts are plain strings without a lock; they are read only after both threads
        // have ended.
        errors = a.error + b.error;
    }
    EXPECT_EQ(failures.load(), 0) << errors.toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_a"), 200);
    // Together with the lowest and highest number this rules out gaps: 200 distinct values from
    // 1001 to 1200 leave none unused.
    EXPECT_EQ(count("SELECT COUNT(DISTINCT ticket_number) FROM tickets_a"), 200);
    EXPECT_EQ(count("SELECT MIN(ticket_number) FROM tickets_a"), 1001);
    EXPECT_EQ(count("SELECT MAX(ticket_number) FROM tickets_a"), 1200);
    EXPECT_EQ(count("SELECT next_ticket_number FROM vndrel30_ticket_number WHERE table_name = 'tickets_a'"), 1201);
}

TEST_P(TicketTables, DeletedTicketIsKeptInTheDeletedTable)
{
    connectWithRegister({"tickets_a"});
    runPass();
    const int serial = insertTicket("tickets_a", {30000, 10000, 0, 0, 1.0, 1.0});
    // Read before the delete, since the row and its number are gone from tickets_a afterwards.
    const int number = count("SELECT ticket_number FROM tickets_a WHERE serial_number = :s", {serial});
    db()->execSQL("DELETE FROM tickets_a WHERE serial_number = :s", {serial});
    EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_a"), 0);
    EXPECT_EQ(count("SELECT ticket_number FROM tickets_a_deleted WHERE serial_number = :s", {serial}), number);
    // The derived net is kept as well: 30000 - 10000 = 20000.
    EXPECT_EQ(count("SELECT net FROM tickets_a_deleted WHERE serial_number = :s", {serial}), 20000);
}

TEST_P(TicketTables, TicketWithoutInsertIdentifierIsRefused)
{
    connectWithRegister({"tickets_a"});
    runPass();
    // No ml_uuid is given, and the database itself must refuse the row. The insert below with
    // nothing but a key succeeds, so the key is all that was lacking.
    EXPECT_THROW(db()->execSQL("INSERT INTO tickets_a (gross) VALUES (1)"), VdError);
    const QString key = uuid();
    db()->execSQL("INSERT INTO tickets_a (ml_uuid) VALUES (:u)", {key});
    EXPECT_THROW(db()->execSQL("INSERT INTO tickets_a (ml_uuid) VALUES (:u)", {key}), VdError) << "the identifier is unique";
}

TEST_P(TicketTables, RecalculatingTheNextNumberReadsTheTicketTableOnly)
{
    connectWithRegister({"tickets_a"});
    runPass();
    Data::Query *query = register_->QueryTicketNumber;
    register_->ActionNextTicketNumberExecute();
    EXPECT_EQ(query->fieldByName("next_ticket_number")->asInteger(), 1);
    // The action leaves the row in edit with the new number unsaved. Cancelling drops it, so the
    // second call starts from the stored row.
    query->cancel();
    const QString low = uuid(), high = uuid();
    db()->execSQL("INSERT INTO tickets_a (ml_uuid, ticket_number) VALUES (:u, 1041)", {low});
    db()->execSQL("INSERT INTO tickets_a (ml_uuid, ticket_number) VALUES (:u, 2000)", {high});
    // The highest number now exists only in tickets_a_deleted. The result must be 1041 + 1 = 1042;
    // 2001 would mean that the deleted table was read too.
    db()->execSQL("DELETE FROM tickets_a WHERE ticket_number = 2000");
    register_->ActionNextTicketNumberExecute();
    EXPECT_EQ(query->fieldByName("next_ticket_number")->asInteger(), 1042);
    EXPECT_EQ(query->state(), Data::DatasetState::Edit) << "the user posts or cancels";
    query->cancel();
}

TEST_P(TicketTables, StoredNameChangesOnlyOnSQLite)
{
    connectWithRegister({"tickets_a"});
    Data::Query *query = register_->QueryTicketNumber;
    const bool sqlite = GetParam() == Engine::SQLite;
    // For a stored row the name is open to change on SQLite and locked on the two servers.
    EXPECT_EQ(query->fieldByName("table_name")->readOnly(), !sqlite);
    query->append();
    EXPECT_FALSE(query->fieldByName("table_name")->readOnly()) << "a new row takes its name";
    query->fieldByName("table_name")->setAsString("tickets_b");
    query->post();
    // Once posted, the new row counts as stored and the lock is back on the servers.
    EXPECT_EQ(query->fieldByName("table_name")->readOnly(), !sqlite);
    // Only the name was set, so the description was filled in from it when the row was saved.
    EXPECT_EQ(count("SELECT COUNT(*) FROM vndrel30_ticket_number WHERE table_name = 'tickets_b' AND description = 'tickets_b'"), 1);
}

// A ticket table named to the full 40 characters the register allows, saved as the Ticket
// Tables editor saves a new row: its family is made, its triggers fire, and a later start that
// runs the trigger scripts again replaces each trigger instead of adding a second one.
TEST_P(TicketTables, FortyCharacterTableIsMadeWholeAndKeepsOneTriggerOfEachKind)
{
    const QString table = "site_north_quarry_outbound_tickets_y2026";
    ASSERT_EQ(table.size(), 40);
    connectWithRegister({});
    runPass(); // the program's start, before the editor is used
    Data::Query *query = register_->QueryTicketNumber;
    query->append();
    query->fieldByName("table_name")->setAsString(table);
    // Posting the row builds the family by itself; no pass runs between here and the checks of its
    // tables.
    ASSERT_NO_THROW(query->post()) << alertTexts().join("\n").toStdString();
    for (const QString &suffix : familySuffixes)
        EXPECT_TRUE(module->TableExists(table + suffix)) << suffix.toStdString();
    const QStringList triggers = triggerNames(db(), GetParam(), table);
    // One trigger for each recorded script. Two long names cut to the same text would leave fewer
    // triggers than scripts.
    EXPECT_EQ(triggers.size(), count("SELECT COUNT(*) FROM vndrel30_systab WHERE table_name = :t AND object_type = 3", {table}));
    EXPECT_GE(triggers.size(), 4) << triggers.join(", ").toStdString();
    // PostgreSQL keeps the first 63 bytes of a longer name, as it did before MariaDB got names of
    // its own; MariaDB refuses names past 64 characters.
    const QString weights = table + "_trigger_iu_before_00_calc_ticket_weights";
    // The full name has 40 + 41 = 81 characters. PostgreSQL keeps 63 of them, SQLite keeps them
    // all, and the MariaDB name is 55 characters of the full one plus a nine-character ending,
    // exactly 64.
    const QString keptName = GetParam() == Engine::PostgreSQL ? weights.left(63)
                             : GetParam() == Engine::MariaDB  ? "site_north_quarry_outbound_tickets_y2026_trigger_iu_bef_5b83e9aa"
                                                              : weights;
    EXPECT_TRUE(triggers.contains(keptName)) << triggers.join(", ").toStdString();

    const int serial = insertTicket(table, {30000, 10000, 0, 0, 1.0, 1.0});
    EXPECT_EQ(count(QStringLiteral("SELECT ticket_number FROM %1 WHERE serial_number = :s").arg(table), {serial}), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT ticket_net FROM %1 WHERE serial_number = :s").arg(table), {serial}), 20000);

    // Another start, with every trigger script of the table newer than the one recorded.
    db()->execSQL("UPDATE vndrel30_systab SET version = '0' WHERE table_name = :t AND object_type = 3", {table});
    // The register module goes first, then the database module it works on, and then the global
    // pointer to that module is cleared.
    register_.reset();
    module.reset();
    DMDatabase = nullptr;
    connect();
    ASSERT_TRUE(module->IsConnected());
    register_.reset(Ui::Create<TDMTicketNumber>(nullptr));
    register_->QueryTicketNumber->open();
    // Counted after the reconnect, so only alerts raised by the pass itself can make a difference.
    const int alerts = alertTexts().size();
    EXPECT_NO_THROW(runPass());
    EXPECT_EQ(alertTexts().size(), alerts) << alertTexts().join("\n").toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM vndrel30_systab WHERE table_name = :t AND object_type = 3 AND version = '0'", {table}), 0)
        << "every trigger script ran again";
    // Both lists are sorted by name, so equality means the same triggers under the same names,
    // with no second copy under another.
    EXPECT_EQ(triggerNames(db(), GetParam(), table), triggers) << "each trigger replaced, none added";
    const int second = insertTicket(table, {25000, 5000, 0, 0, 1.0, 1.0});
    // The first ticket took number 1. A second number trigger left on the table would have used up
    // further numbers, and this ticket would not get 2.
    EXPECT_EQ(count(QStringLiteral("SELECT ticket_number FROM %1 WHERE serial_number = :s").arg(table), {second}), 2)
        << "the number trigger fires once";
    EXPECT_EQ(count(QStringLiteral("SELECT ticket_net FROM %1 WHERE serial_number = :s").arg(table), {second}), 20000);
}

// Runs every test of the fixture once on each engine, so a check that holds on only some of them
// must branch on GetParam().
INSTANTIATE_TEST_SUITE_P(Engines, TicketTables, testing::Values(Engine::SQLite, Engine::PostgreSQL, Engine::MariaDB), engineName);

} // namespace
