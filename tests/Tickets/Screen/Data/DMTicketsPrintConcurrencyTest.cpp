/*
 * Lets two processes insert tickets into the same table at the same time and checks that each
 * reads back the serial numbers of its own rows. The parent test starts this same executable
 * again, passing the job in an environment variable, and both sides run insertTickets(). The child
 * writes its serials to a file, one per line, which the parent reads after the child has ended.
 * The parent then compares both lists with each other and with the rows in the database.
 */
#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSet>
#include <QTextStream>
#include <gtest/gtest.h>

#include "TicketsPrintFixture.h"

namespace {

constexpr int ticketsPerProcess = 50;
const char *const childVariable = "VENDREL_TICKETS_PRINT_CHILD";

// Inserts tickets through the module's insert query, each read back by its identifier, and
// gives the serial numbers the module recorded; a serial that another computer's ticket has is
// a fault the caller sees.
QList<int> insertTickets(TDMTicketsPrint &print, Data::Connection *db, const QString &tag)
{
    QList<int> serials;
    Data::Query *insert = print.QueryTicketInsert;
    insert->macroByName("table_name").setAsIdentifier("yard_a");
    insert->open();
    for (int i = 0; i < ticketsPerProcess; ++i) {
        insert->append();
        // The identifier is made before posting, so the row can be found again without relying on
        // the serial number under test.
        const QString uuid = DMDatabase->NewGuid().toString();
        insert->fieldByName("ml_uuid")->setAsString(uuid);
        insert->fieldByName("weighed_by")->setAsString(tag);
        insert->fieldByName("truck_id")->setAsString(QStringLiteral("%1-%2").arg(tag).arg(i));
        insert->post();
        const int byUuid = db->execSQLScalar("SELECT serial_number FROM yard_a WHERE ml_uuid = :u", {uuid}).toInt();
        // A mismatch is recorded as a negative number. If the row got 57 but the module noted 58,
        // the list receives -57, which the check by serial number in the parent then reports.
        serials << (byUuid == print.LastSerialNumber ? print.LastSerialNumber : -byUuid);
    }
    insert->close();
    return serials;
}

class TicketsPrintConcurrency : public TicketsPrintFixture, public testing::WithParamInterface<TicketEngine> {};

TEST_P(TicketsPrintConcurrency, TwoProcessesInsertingTicketsReadBackTheirOwnSerials)
{
    if (!useEngine(GetParam()))
        VENDREL_SERVER_NOT_AVAILABLE("");
    connectWithTables({"yard_a"});
    makePrintModule();
    QTemporaryDir folder;
    const QString out = folder.filePath("child.txt");
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The job has three parts: engine, database file or scratch database name, and output path.
    // The child splits at '|', so no part may contain that character.
    env.insert(childVariable, QStringList{GetParam() == TicketEngine::SQLite ? "SQLite" : "PG",
                                          GetParam() == TicketEngine::SQLite ? sqliteFile : scratch->name(), out}
                                  .join('|'));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    // The filter limits the second process to the child suite. Its test carries the DISABLED_
    // prefix, which keeps it out of ordinary runs, so the second option is needed to make it run.
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=TicketsPrintConcurrencyChild.*", "--gtest_also_run_disabled_tests"});
    ASSERT_TRUE(child.waitForStarted());
    // Starts without waiting for the child to finish, so that the inserts of both can overlap.
    const QList<int> mine = insertTickets(*print, db(), "parent");
    ASSERT_TRUE(child.waitForFinished(120000));
    // A failed assertion in the child gives a non-zero code. A skipped child ends with 0 too, but
    // leaves no output file, so opening the file below fails.
    ASSERT_EQ(child.exitCode(), 0);
    QFile file(out);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QList<int> theirs;
    for (const QByteArray &line : file.readAll().split('\n'))
        if (!line.isEmpty())
            theirs << line.toInt();
    ASSERT_EQ(mine.size(), ticketsPerProcess);
    ASSERT_EQ(theirs.size(), ticketsPerProcess);
    const QSet<int> a(mine.begin(), mine.end()), b(theirs.begin(), theirs.end());
    // A set drops duplicates, so a size of 50 proves 50 different serials. The intersection then
    // shows that the two processes share none.
    EXPECT_EQ(a.size(), ticketsPerProcess);
    EXPECT_EQ(b.size(), ticketsPerProcess);
    EXPECT_FALSE(a.intersects(b));
    for (int serial : mine)
        EXPECT_EQ(db()->execSQLScalar("SELECT weighed_by FROM yard_a WHERE serial_number = :s", {serial}).toString(), "parent") << serial;
    for (int serial : theirs)
        EXPECT_EQ(db()->execSQLScalar("SELECT weighed_by FROM yard_a WHERE serial_number = :s", {serial}).toString(), "child") << serial;
    // 50 rows from each side make 100, so no insert was lost or stored twice.
    EXPECT_EQ(count("SELECT COUNT(*) FROM yard_a"), 2 * ticketsPerProcess);
}

INSTANTIATE_TEST_SUITE_P(Engines, TicketsPrintConcurrency, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL), ticketEngineName);

// The second process of the test above: another computer on the same database.
class TicketsPrintConcurrencyChild : public TicketsPrintFixture {};

TEST_F(TicketsPrintConcurrencyChild, DISABLED_InsertsItsTickets)
{
    const QStringList job = qEnvironmentVariable(childVariable).split('|');
    // Without the variable, splitting the empty text gives a list of one part, so the test skips
    // itself.
    if (job.size() != 3)
        GTEST_SKIP() << "runs as the second process only";
    if (job.at(0) == "SQLite") {
        editDataSource([&](TFDConnectionSettings &s) {
            s.SetDriverID("SQLite");
            s.DatabaseFile = job.at(1);
            // The first computer made the tables; this one only uses them.
            s.SchemaUpdateEnabled = false;
        });
    } else {
        // Only the database name comes through the job; the child takes host, port and login from
        // its own test environment.
        const auto server = TestEnvironment::postgres();
        ASSERT_TRUE(server);
        editDataSource([&](TFDConnectionSettings &s) {
            s.SetDriverID("PG");
            s.Server = server->host;
            s.Database = job.at(1);
            s.User_Name = server->user;
            s.Password = server->password;
            s.ODBCAdvanced = QStringLiteral("port=%1").arg(server->port);
            s.SchemaUpdateEnabled = false;
        });
    }
    connect();
    ASSERT_TRUE(module->IsConnected());
    DMLookupTables = new TDMLookupTables;
    makePrintModule();
    const QList<int> serials = insertTickets(*print, db(), "child");
    QFile file(job.at(2));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    for (int serial : serials)
        file.write(QByteArray::number(serial) + '\n');
}

} // namespace
