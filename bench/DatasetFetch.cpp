// The dataset layer against bare QtSql on its two hot paths: fetching a large table and
// applying many cached inserts. Run: build/bench/bench_DatasetFetch

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Sql/Query.h"

namespace {

// Both fetch benchmarks check their row count against this and report their rate in rows, so the
// figures compare directly.
constexpr int fetchRows = 100000;
constexpr int insertRows = 10000;

// Every table here is made from this one statement, so the bare and the layer benchmarks work on
// the same columns. SQLite numbers serial_number itself when an insert leaves it out.
const char *const createTable =
    "CREATE TABLE vndrel30_ticket (serial_number INTEGER PRIMARY KEY, ticket_date DATETIME, customer_id VARCHAR(20), "
    "material_code VARCHAR(20), gross INTEGER, tare INTEGER, net INTEGER, price NUMERIC(10,2), note VARCHAR(40))";
// The eight placeholders follow the positions 0 to 7 that bindTicket fills; a change of the
// columns has to be made in both.
const char *const insertTicket =
    "INSERT INTO vndrel30_ticket (ticket_date, customer_id, material_code, gross, tare, net, price, note) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?)";

// The folder is made on first use and removed with its databases when the process ends.
QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

QString databaseFile(const char *name)
{
    return folder().filePath(QString::fromLatin1(name));
}

// The connection is named after its file and kept open, so a benchmark function called again gets
// the same connection rather than adding one under a name already in use.
QSqlDatabase bareConnection(const QString &file)
{
    const QString name = QStringLiteral("bare-") + file;
    if (QSqlDatabase::contains(name))
        return QSqlDatabase::database(name);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(file);
    db.open();
    return db;
}

// The values depend on i alone, so each run stores the same rows. For i = 65: 06:05, CUST65,
// MAT25, gross 30065, tare 12000, net 18065, price 12.5 + 2 = 14.5, "load 65". Net stays gross
// less tare for every i. appendTickets repeats these formulas and must change with them.
void bindTicket(QSqlQuery &q, int i)
{
    q.bindValue(0, QStringLiteral("2024-03-05 06:%1:00").arg(i % 60, 2, 10, QLatin1Char('0')));
    q.bindValue(1, QStringLiteral("CUST%1").arg(i % 500));
    q.bindValue(2, QStringLiteral("MAT%1").arg(i % 40));
    q.bindValue(3, 30000 + i % 1000);
    q.bindValue(4, 12000);
    q.bindValue(5, 18000 + i % 1000);
    q.bindValue(6, 12.5 + i % 7);
    q.bindValue(7, QStringLiteral("load %1").arg(i));
}

// A file with the large table, made once.
QString fetchDatabase()
{
    // The initializer of a static runs once, so the table is filled on the first call, whichever
    // fetch benchmark makes it, and later calls only return the path.
    static const QString file = [] {
        const QString f = databaseFile("fetch.sqlite");
        QSqlDatabase db = bareConnection(f);
        QSqlQuery q(db);
        q.exec(QString::fromLatin1(createTable));
        // One transaction for all the rows: otherwise SQLite would commit each of the 100,000
        // inserts by itself.
        db.transaction();
        q.prepare(QString::fromLatin1(insertTicket));
        for (int i = 0; i < fetchRows; ++i) {
            bindTicket(q, i);
            q.exec();
        }
        db.commit();
        return f;
    }();
    return file;
}

void BM_BareQSqlQueryFetch(benchmark::State &state)
{
    QSqlDatabase db = bareConnection(fetchDatabase());
    for (auto _ : state) {
        QSqlQuery q(db);
        // This must be set before exec to take effect; it spares QtSql from keeping the rows
        // already passed.
        q.setForwardOnly(true);
        q.exec(QStringLiteral("SELECT * FROM vndrel30_ticket"));
        const int columns = q.record().count();
        qint64 rows = 0;
        while (q.next()) {
            // Every column is read, nine a row, so one pass takes 900,000 values out of the query.
            for (int c = 0; c < columns; ++c)
                benchmark::DoNotOptimize(q.value(c));
            ++rows;
        }
        if (rows != fetchRows)
            state.SkipWithError("wrong row count");
    }
    state.SetItemsProcessed(state.iterations() * fetchRows);
}
BENCHMARK(BM_BareQSqlQueryFetch)->Unit(benchmark::kMillisecond);

void BM_QueryOpenFetch(benchmark::State &state)
{
    // The connection is declared before the query, so the query is destroyed first, while its
    // connection still exists.
    Data::Connection connection;
    connection.setDriverName(QStringLiteral("SQLite"));
    connection.params().setValue(QStringLiteral("Database"), fetchDatabase());
    connection.open();
    Data::Query query;
    query.setConnection(&connection);
    query.setSql(QStringLiteral("SELECT * FROM vndrel30_ticket"));
    for (auto _ : state) {
        query.open();
        // The count has to reach all 100,000 rows, or the run is marked as an error instead of
        // giving a figure.
        if (query.recordCount() != fetchRows)
            state.SkipWithError("wrong row count");
        benchmark::DoNotOptimize(query.fieldByName(QStringLiteral("ticket_date"))->value());
        // Closed within the timed loop, so that each pass opens the query anew; the cost of
        // closing is part of the figure.
        query.close();
    }
    state.SetItemsProcessed(state.iterations() * fetchRows);
}
BENCHMARK(BM_QueryOpenFetch)->Unit(benchmark::kMillisecond);

// Leaves an empty table whose serial numbers start again at 1, so every iteration inserts into the
// same state. The handle is passed by value but shares the caller's connection.
void freshInsertTable(QSqlDatabase db)
{
    QSqlQuery q(db);
    q.exec(QStringLiteral("DROP TABLE IF EXISTS vndrel30_ticket"));
    q.exec(QString::fromLatin1(createTable));
}

void BM_BarePreparedInserts(benchmark::State &state)
{
    QSqlDatabase db = bareConnection(databaseFile("bare-insert.sqlite"));
    for (auto _ : state) {
        state.PauseTiming();
        freshInsertTable(db);
        state.ResumeTiming();
        // The transaction, the prepare and the commit are all timed; only the making of the table
        // is not.
        db.transaction();
        QSqlQuery q(db);
        q.prepare(QString::fromLatin1(insertTicket));
        for (int i = 0; i < insertRows; ++i) {
            bindTicket(q, i);
            q.exec();
        }
        db.commit();
    }
    state.SetItemsProcessed(state.iterations() * insertRows);
}
BENCHMARK(BM_BarePreparedInserts)->Unit(benchmark::kMillisecond);

// Appends and posts 10,000 rows with the values bindTicket would bind, the date as a QDateTime
// rather than text. The query must be open, since the fields are looked up by name, once, before
// the loop. serial_number is left unset.
void appendTickets(Data::Query &query)
{
    Data::ControlsDisabled disabled(&query);
    Data::Field *date = query.fieldByName(QStringLiteral("ticket_date")), *customer = query.fieldByName(QStringLiteral("customer_id")),
                *material = query.fieldByName(QStringLiteral("material_code")), *gross = query.fieldByName(QStringLiteral("gross")),
                *tare = query.fieldByName(QStringLiteral("tare")), *net = query.fieldByName(QStringLiteral("net")),
                *price = query.fieldByName(QStringLiteral("price")), *note = query.fieldByName(QStringLiteral("note"));
    for (int i = 0; i < insertRows; ++i) {
        query.append();
        date->setValue(QDateTime(QDate(2024, 3, 5), QTime(6, i % 60)));
        customer->setAsString(QStringLiteral("CUST%1").arg(i % 500));
        material->setAsString(QStringLiteral("MAT%1").arg(i % 40));
        gross->setAsInteger(30000 + i % 1000);
        tare->setAsInteger(12000);
        net->setAsInteger(18000 + i % 1000);
        price->setAsFloat(12.5 + i % 7);
        note->setAsString(QStringLiteral("load %1").arg(i));
        query.post();
    }
}

// Leaves the query closed, because its table may not exist yet: the caller first runs
// freshInsertTable and then opens it.
void openEmptyTicketQuery(Data::Connection &connection, Data::Query &query, const char *file)
{
    connection.setDriverName(QStringLiteral("SQLite"));
    connection.params().setValue(QStringLiteral("Database"), databaseFile(file));
    connection.open();
    query.setConnection(&connection);
    // With cached updates the posted rows stay pending until applyUpdates, which lets the
    // benchmarks time the apply apart from the posting.
    query.setCachedUpdates(true);
    // The condition is never true, so the query opens with the table's columns and no rows.
    query.setSql(QStringLiteral("SELECT * FROM vndrel30_ticket WHERE 1 = 2"));
}

// The apply of 10,000 pending inserts in one transaction, serial numbers read back.
void BM_QueryApplyInserts(benchmark::State &state)
{
    Data::Connection connection;
    Data::Query query;
    openEmptyTicketQuery(connection, query, "layer-insert.sqlite");
    for (auto _ : state) {
        state.PauseTiming();
        // Closed before the table is dropped, as SQLite refuses to drop a table that a statement
        // on the connection is still reading.
        query.close();
        freshInsertTable(connection.database());
        query.open();
        appendTickets(query);
        // The rows are already pending here, so the clock covers only applyUpdates and
        // commitUpdates.
        state.ResumeTiming();
        if (query.applyUpdates(0) != 0)
            state.SkipWithError("apply failed");
        query.commitUpdates();
    }
    state.SetItemsProcessed(state.iterations() * insertRows);
}
BENCHMARK(BM_QueryApplyInserts)->Unit(benchmark::kMillisecond);

// The whole road a data module takes: append, post, apply.
void BM_QueryAppendPostApply(benchmark::State &state)
{
    Data::Connection connection;
    Data::Query query;
    // A file of its own keeps this benchmark's table apart from that of BM_QueryApplyInserts.
    openEmptyTicketQuery(connection, query, "layer-insert2.sqlite");
    for (auto _ : state) {
        state.PauseTiming();
        query.close();
        freshInsertTable(connection.database());
        query.open();
        // The clock starts before the rows are appended, unlike in BM_QueryApplyInserts; the
        // difference between the two figures is the cost of append and post.
        state.ResumeTiming();
        appendTickets(query);
        if (query.applyUpdates(0) != 0)
            state.SkipWithError("apply failed");
        query.commitUpdates();
    }
    state.SetItemsProcessed(state.iterations() * insertRows);
}
BENCHMARK(BM_QueryAppendPostApply)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // The application object comes first because QtSql loads its drivers as plugins, which needs
    // one.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
