// The RZV6000 import of a 20,000-transaction file into trans_out, through the module's own road
// (the file renamed into "Processing", its format guessed, every row written by its transaction
// number, the screen's list read again), beside a bare prepared INSERT ... ON CONFLICT DO UPDATE
// loop in one transaction over the same rows held in memory. Each is run into an empty table
// (every row new) and into a full one (every row an update).
// Run: build/bench/bench_TransOutImport

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

#include "BenchMain.h"
#include "Database/Helpers/Fdhelpers.h"
#include "FolderImport/Data/DMRZVFolderMonitor.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Sql/Query.h"
#include "Settings/Folders/DMFolderUtils.h"
#include "Settings/Store/ShippedFiles.h"

namespace {

// Shared by the generated rows, the check after each module import and the items count, so
// changing it here changes the whole workload together.
constexpr int transactions = 20000;

// The order is a contract: rows() fills its values in this order, upsertText() takes the first
// name as the conflict key, and bareUpserts() binds position 0 as an integer and positions 7 to 9,
// the weights, as doubles.
const QStringList columns = {
    QStringLiteral("E_TransactionNumber"), QStringLiteral("E_TransactionDate"), QStringLiteral("E_TransactionTime"),
    QStringLiteral("E_ScaleID"),           QStringLiteral("E_TruckID"),         QStringLiteral("E_CustomerID"),
    QStringLiteral("E_ProductID"),         QStringLiteral("E_RunGrossWt_MTN"), QStringLiteral("E_RunTareWt_MTN"),
    QStringLiteral("E_RunNetWt_MTN")};

// The rows as the terminal writes them.
const QList<QStringList> &rows()
{
    // Built at the first call and then shared, so both roads get identical rows and the list is
    // generated once.
    static const QList<QStringList> all = [] {
        QList<QStringList> made;
        made.reserve(transactions);
        for (int i = 0; i < transactions; ++i) {
            // The gross weight is the sum of tare and net, so each row agrees with itself. Row i =
            // 1 has number 100001, date 2025-01-02, time 07:01:01, scale S2, truck T-1, customer
            // C1, SAND, gross 30002, tare 12001 and net 18001. The numbers run from 100000 to
            // 119999 without a duplicate, which the row count after an import depends on, and the
            // day stops at 28 so that it exists in the month.
            const int tare = 12000 + i % 3000;
            const int net = 18000 + i % 7000;
            made.append({QString::number(100000 + i), QStringLiteral("2025-01-%1").arg(1 + i % 28, 2, 10, QLatin1Char('0')),
                         QStringLiteral("%1:%2:%3").arg(6 + i % 12, 2, 10, QLatin1Char('0')).arg(i % 60, 2, 10, QLatin1Char('0')).arg(i % 59, 2, 10, QLatin1Char('0')),
                         QStringLiteral("S%1").arg(1 + i % 2), QStringLiteral("T-%1").arg(i % 400), QStringLiteral("C%1").arg(i % 150),
                         i % 3 ? QStringLiteral("SAND") : QStringLiteral("GRAVEL"), QString::number(tare + net), QString::number(tare),
                         QString::number(net)});
        }
        return made;
    }();
    return all;
}

QByteArray fileText()
{
    // The header line carries the column names, so the text has 20,001 lines. Fields are joined
    // without quoting, which holds only while no generated value contains a comma, a quote or a
    // line break.
    QByteArray text = columns.join(QLatin1Char(',')).toUtf8() + '\n';
    for (const QStringList &row : rows())
        text += row.join(QLatin1Char(',')).toUtf8() + '\n';
    return text;
}

QTemporaryDir &scratch()
{
    // Created at first use and deleted with its contents when the program ends. Whatever keeps a
    // file open in it has to be gone by then, which the teardown in main() sees to.
    static QTemporaryDir dir;
    return dir;
}

QString watchedFolder()
{
    const QString folder = scratch().filePath(QStringLiteral("RZV"));
    QDir().mkpath(folder);
    return folder;
}

// The module with the shortest settle time, so that the figure is the import's own.
std::unique_ptr<TDMRZVFolderMonitor> &module()
{
    static std::unique_ptr<TDMRZVFolderMonitor> made;
    if (!made) {
        // The settings are written and closed before the module is constructed, so that the
        // interval is already on disk at that moment.
        QFile settings(TDMFolderUtils().GetSettingsFolder() + QStringLiteral("/TDMRZVFolderMonitor_settings.ini"));
        if (settings.open(QIODevice::WriteOnly))
            settings.write("[TimerSettle]\nInterval=1\n");
        settings.close();
        made = std::make_unique<TDMRZVFolderMonitor>();
        made->SetMonitoredFolder(watchedFolder());
        // The same file name is built into the source path in importThroughTheModule(); the two
        // must stay equal.
        made->QueueFile(QStringLiteral("Trans-Out.txt"));
    }
    return made;
}

qlonglong transOutRows(Data::Connection *connection)
{
    return connection->execSQLScalar(QStringLiteral("SELECT COUNT(*) FROM trans_out")).toLongLong();
}

void importThroughTheModule(benchmark::State &state, bool emptyFirst)
{
    TDMRZVFolderMonitor *rzv = module().get();
    const QByteArray text = fileText();
    const QString source = watchedFolder() + QStringLiteral("/Trans-Out.txt");
    for (auto _ : state) {
        // The preparation stays outside the timing: emptying the table, reading the list again and
        // writing the file.
        state.PauseTiming();
        if (emptyFirst)
            rzv->FDConnection1->execSQL(QStringLiteral("DELETE FROM trans_out"));
        // The DELETE goes through the connection, past the open list. Reading the list here makes
        // it start empty, so that 20,000 records in it afterwards show that the import read it
        // again and are not left from the pass before.
        rzv->QueryTransOut->refresh();
        // The import moves the file out of the watched folder, so each pass has to write it anew.
        QFile file(source);
        file.open(QIODevice::WriteOnly);
        file.write(text);
        file.close();
        state.ResumeTiming();
        rzv->ActionBatchMoveExecute();
        // The import goes on after the call returns and needs the event loop, so events are
        // processed here until the module reports that it is done.
        while (rzv->IsImporting())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        // Both sides are checked: the rows in the table and the records in the list on the screen.
        if (transOutRows(rzv->FDConnection1) != transactions || rzv->QueryTransOut->recordCount() != transactions)
            state.SkipWithError("the import did not bring every transaction");
    }
    state.SetItemsProcessed(state.iterations() * transactions);
}

void BM_ModuleImportIntoEmptyTable(benchmark::State &state)
{
    importThroughTheModule(state, true);
}
// Real time is reported because CPU time would leave out what the import spends waiting.
BENCHMARK(BM_ModuleImportIntoEmptyTable)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ModuleImportUpdatingEveryRow(benchmark::State &state)
{
    // Nothing is deleted here: the rows to update are those left by the benchmark registered just
    // before, so the order of the two registrations matters.
    importThroughTheModule(state, false);
}
BENCHMARK(BM_ModuleImportUpdatingEveryRow)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same table, made by the same script, in a database of the same name in another folder.
QSqlDatabase bareDatabase()
{
    // The library calls a benchmark function more than once, so the connection is kept under this
    // name and found again. The teardown in main() removes it by the same name.
    const QString name = QStringLiteral("bare-trans-out");
    if (QSqlDatabase::contains(name))
        return QSqlDatabase::database(name);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    QDir().mkpath(scratch().filePath(QStringLiteral("bare")));
    db.setDatabaseName(scratch().filePath(QStringLiteral("bare/rzv6000.sqlite")));
    db.open();
    CreateTableFromSchemaScript(db, QStringLiteral("trans_out"));
    return db;
}

QString upsertText()
{
    QStringList marks, updates;
    for (const QString &column : columns) {
        marks << QStringLiteral("?");
        // The key is left out of the SET list, since the conflict already means that it is equal.
        // The result has ten marks and nine updates such as "E_TruckID = excluded.E_TruckID",
        // where a single arg() fills both places of %1.
        if (column != columns.first())
            updates << QStringLiteral("%1 = excluded.%1").arg(column);
    }
    return QStringLiteral("INSERT INTO trans_out (%1) VALUES (%2) ON CONFLICT(E_TransactionNumber) DO UPDATE SET %3")
        .arg(columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")), updates.join(QStringLiteral(", ")));
}

void bareUpserts(benchmark::State &state, bool emptyFirst)
{
    QSqlDatabase db = bareDatabase();
    const QString text = upsertText();
    for (auto _ : state) {
        if (emptyFirst) {
            state.PauseTiming();
            QSqlQuery(QStringLiteral("DELETE FROM trans_out"), db);
            state.ResumeTiming();
        }
        // One transaction spans all the rows; without it SQLite would commit after each statement
        // and the figure would mostly measure those commits.
        db.transaction();
        QSqlQuery query(db);
        query.prepare(text);
        for (const QStringList &row : rows()) {
            query.bindValue(0, row[0].toLongLong());
            // Columns 1 to 6 are bound as text and 7 to 9 as doubles; the number in column 0 is
            // bound above.
            for (int c = 1; c < row.size(); ++c)
                query.bindValue(c, c >= 7 ? QVariant(row[c].toDouble()) : QVariant(row[c]));
            if (!query.exec())
                state.SkipWithError(query.lastError().text().toStdString().c_str());
        }
        db.commit();
    }
    state.SetItemsProcessed(state.iterations() * transactions);
}

void BM_BareUpsertIntoEmptyTable(benchmark::State &state)
{
    bareUpserts(state, true);
}
BENCHMARK(BM_BareUpsertIntoEmptyTable)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BareUpsertUpdatingEveryRow(benchmark::State &state)
{
    // As with the module, the rows updated are those that the empty-table run before it left
    // behind.
    bareUpserts(state, false);
}
BENCHMARK(BM_BareUpsertUpdatingEveryRow)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return RunProgramBenchmarks(
        argc, argv, [] { InstallShippedFiles(QStringLiteral(VENDREL_REPOSITORY_DATA_DIR), TDMFolderUtils().GetDataFolder()); },
        [] {
            // The module goes first, while the scratch folder still exists. The connection can be
            // removed because the QSqlDatabase copies were locals of functions that have returned.
            module().reset();
            QSqlDatabase::removeDatabase(QStringLiteral("bare-trans-out"));
        });
}
