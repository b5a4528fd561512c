// The table import and export of the record editors, each beside the bare road in the same run:
// a 100,000-row CSV imported into an empty SQLite table (against a prepared INSERT loop in one
// transaction), the same file imported again into the table that holds its rows, every row an
// update (against an INSERT ... ON CONFLICT DO UPDATE loop), and a 100,000-row Excel export
// (against a bare libxlsxwriter loop over the same values). Goal: the import into the empty
// table within 2x of the bare prepared INSERT loop.
// Run headless (Release build): build-release/bench/bench_TableImportExport

#include <QAction>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <xlsxwriter.h>

#include "Accounting/DMFlexCelDoc.h"
#include "Accounting/DMImportExport.h"
#include "BenchMain.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Data/Sql/Query.h"

namespace {

// Every road shares this count: the CSV, both bare loops, the exported table and the rate of
// items. The module benchmarks also compare InsertCount and UpdateCount with it, so a CSV of
// another length fails them.
constexpr int rows = 100000;

// Made at the first call and kept until the statics are destroyed after main returns, when the
// directory goes with its files. The databases in it are let go earlier, by the second function
// given in main.
QTemporaryDir &scratch()
{
    static QTemporaryDir dir;
    return dir;
}

// ModuleRoad::import() gives the module this folder and this name without ".csv", so a change here
// has to be made there too.
QString csvPath()
{
    return scratch().filePath(QStringLiteral("Item Table.csv"));
}

// Row 41, for example, is 41,"Item 41",10.25,1: the amount is a quarter of the number and the
// loads are its remainder by 40. The numbers run from 1 without a gap or a duplicate, so each line
// stands for one row of the table.
void writeCsv()
{
    QByteArray text = "row_id,description,amount,loads\n";
    for (int i = 1; i <= rows; ++i)
        text += QByteArray::number(i) + ",\"Item " + QByteArray::number(i) + "\"," + QByteArray::number(i * 0.25) + ',' +
                QByteArray::number(i % 40) + '\n';
    QFile file(csvPath());
    file.open(QIODevice::WriteOnly);
    file.write(text);
}

// Both database files are made from this one text, so the two roads write to the same schema. The
// primary key on row_id is also what ON CONFLICT(row_id) in the bare upsert needs.
const char *createText = "CREATE TABLE IF NOT EXISTS items (row_id INTEGER PRIMARY KEY, description VARCHAR(40), amount REAL, loads INTEGER)";

// The order of the members matters: they are destroyed from the last to the first, so the module
// goes before the source it was given, the source before the query, and the query before its
// connection.
struct ModuleRoad {
    Data::Connection connection;
    Data::Query query;
    Data::DataSource source{&query};
    TDMImportExport module;

    ModuleRoad()
    {
        connection.setDriverName(QStringLiteral("SQLite"));
        connection.setLoginPrompt(false);
        connection.params().setValue(QStringLiteral("DriverID"), QStringLiteral("SQLite"));
        connection.params().setValue(QStringLiteral("Database"), scratch().filePath(QStringLiteral("module.sqlite")));
        connection.open();
        // The table has to exist before query.open() selects from it.
        connection.execSQL(QString::fromLatin1(createText));
        query.setConnection(&connection);
        query.setProperty("Tag", QStringLiteral("Item Table"));
        query.setSql(QStringLiteral("SELECT * FROM items"));
        query.open();
        module.SetDataSource(&source);
    }

    // trigger() returns no result, so the callers learn how the import went from the module's
    // counts. The messages are cleared first, so that those of one pass do not pile up on the
    // next.
    void import()
    {
        module.GetResultMessages().clear();
        module.FolderName = scratch().path();
        module.FileName = QStringLiteral("Item Table");
        module.ActionImportFile->trigger();
    }
};

// The pointer itself is handed out so that main can destroy the road. A call that finds it empty
// makes a new one, which holds for the call in main too when no module benchmark ran.
std::unique_ptr<ModuleRoad> &road()
{
    static std::unique_ptr<ModuleRoad> made;
    if (!made)
        made = std::make_unique<ModuleRoad>();
    return made;
}

void BM_ModuleImportIntoEmptyTable(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        // Without this the second pass would meet the rows of the first and insert none. It runs
        // with the clock paused, as emptying the table is no part of an import.
        road()->connection.execSQL(QStringLiteral("DELETE FROM items"));
        state.ResumeTiming();
        road()->import();
        if (road()->module.InsertCount != rows)
            state.SkipWithError("the import did not insert every row");
    }
    state.SetItemsProcessed(state.iterations() * rows);
}
// Wall time counts the waits on the disk, which CPU time would leave out.
BENCHMARK(BM_ModuleImportIntoEmptyTable)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ModuleImportUpdatingEveryRow(benchmark::State &state)
{
    // Run alone, this benchmark starts on an empty table, and its first timed pass would insert
    // instead of update. This untimed import makes each timed one meet its rows.
    road()->import(); // the table holds the file's rows
    for (auto _ : state) {
        road()->import();
        if (road()->module.UpdateCount != rows)
            state.SkipWithError("the import did not update every row");
    }
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_ModuleImportUpdatingEveryRow)->Unit(benchmark::kMillisecond)->UseRealTime();

// Qt keeps the connection under its name, so later calls get the open one back instead of adding
// it again. The file is not the module's, so neither road sees the other's rows.
QSqlDatabase bareDatabase()
{
    const QString name = QStringLiteral("bare-items");
    if (QSqlDatabase::contains(name))
        return QSqlDatabase::database(name);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(scratch().filePath(QStringLiteral("bare.sqlite")));
    db.open();
    QSqlQuery(QString::fromLatin1(createText), db);
    return db;
}

void bareLoop(benchmark::State &state, const QString &text, bool emptyFirst)
{
    QSqlDatabase db = bareDatabase();
    for (auto _ : state) {
        if (emptyFirst) {
            state.PauseTiming();
            QSqlQuery(QStringLiteral("DELETE FROM items"), db);
            state.ResumeTiming();
        }
        // Outside a transaction SQLite would commit each of the 100,000 statements on its own, and
        // the loop would time the commits. Preparing the statement and the final commit are both
        // inside the timed part.
        db.transaction();
        QSqlQuery query(db);
        query.prepare(text);
        for (int i = 1; i <= rows; ++i) {
            // Values are bound by position, so both statements must list row_id, description,
            // amount and loads in this order. For i = 7 they are 7, "Item 7", 1.75 and 7.
            query.bindValue(0, i);
            query.bindValue(1, QStringLiteral("Item %1").arg(i));
            query.bindValue(2, i * 0.25);
            query.bindValue(3, i % 40);
            if (!query.exec())
                state.SkipWithError(query.lastError().text().toStdString().c_str());
        }
        db.commit();
    }
    state.SetItemsProcessed(state.iterations() * rows);
}

void BM_BareInsertIntoEmptyTable(benchmark::State &state)
{
    bareLoop(state, QStringLiteral("INSERT INTO items (row_id, description, amount, loads) VALUES (?, ?, ?, ?)"), true);
}
BENCHMARK(BM_BareInsertIntoEmptyTable)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BareUpsertUpdatingEveryRow(benchmark::State &state)
{
    bareLoop(state,
             QStringLiteral("INSERT INTO items (row_id, description, amount, loads) VALUES (?, ?, ?, ?) ON CONFLICT(row_id) DO UPDATE SET "
                            "description = excluded.description, amount = excluded.amount, loads = excluded.loads"),
             false);
}
BENCHMARK(BM_BareUpsertUpdatingEveryRow)->Unit(benchmark::kMillisecond)->UseRealTime();

// Filled once, and called before the timed loops, so that both exports read the same records and
// neither is charged with making them. Record 0 holds row_id 1.
Data::MemTable &exportTable()
{
    static Data::MemTable table;
    if (!table.isActive()) {
        table.setObjectName(QStringLiteral("Items"));
        table.addFieldDef(QStringLiteral("row_id"), Data::FieldType::Integer);
        table.addFieldDef(QStringLiteral("description"), Data::FieldType::String, 40);
        table.addFieldDef(QStringLiteral("amount"), Data::FieldType::Float);
        table.addFieldDef(QStringLiteral("loads"), Data::FieldType::Integer);
        table.createDataSet();
        for (int i = 1; i <= rows; ++i)
            table.appendRecord({i, QStringLiteral("Item %1").arg(i), i * 0.25, i % 40});
    }
    return table;
}

void BM_ModuleExcelExport(benchmark::State &state)
{
    Data::MemTable &table = exportTable();
    const QString file = scratch().filePath(QStringLiteral("module.xlsx"));
    for (auto _ : state) {
        state.PauseTiming();
        // Each pass starts without the file of the pass before, and the removal is not timed.
        QFile::remove(file);
        state.ResumeTiming();
        TDMFlexCelDoc writer;
        if (!writer.Open(file, 1) || !writer.ExportDataSet(&table))
            state.SkipWithError("the workbook was not written");
        writer.SaveFile();
    }
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_ModuleExcelExport)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BareXlsxWriterLoop(benchmark::State &state)
{
    Data::MemTable &table = exportTable();
    const QByteArray file = QFile::encodeName(scratch().filePath(QStringLiteral("bare.xlsx")));
    const QList<Data::Field *> fields = table.fields();
    for (auto _ : state) {
        lxw_workbook *workbook = workbook_new(file.constData());
        lxw_worksheet *sheet = workbook_add_worksheet(workbook, "Items");
        lxw_format *bold = workbook_add_format(workbook);
        format_set_bold(bold);
        lxw_format *amount = workbook_add_format(workbook);
        format_set_num_format(amount, "#,##0.00");
        for (int c = 0; c < fields.size(); ++c)
            worksheet_write_string(sheet, 0, lxw_col_t(c), fields[c]->fieldName().toUtf8().constData(), bold);
        // Sheet row 0 holds the captions, so record r goes to row r + 1: the last, 99999, to row
        // 100000. The column numbers follow the order in which exportTable() defines its fields.
        for (int r = 0; r < rows; ++r) {
            worksheet_write_number(sheet, lxw_row_t(r + 1), 0, table.valueAt(r, fields[0]).toDouble(), nullptr);
            worksheet_write_string(sheet, lxw_row_t(r + 1), 1, table.valueAt(r, fields[1]).toString().toUtf8().constData(), nullptr);
            worksheet_write_number(sheet, lxw_row_t(r + 1), 2, table.valueAt(r, fields[2]).toDouble(), amount);
            worksheet_write_number(sheet, lxw_row_t(r + 1), 3, table.valueAt(r, fields[3]).toDouble(), nullptr);
        }
        // The cells are gathered in memory until this call writes the file. It also frees the
        // workbook with its sheet and formats, so none of them may be used after it.
        if (workbook_close(workbook) != LXW_NO_ERROR)
            state.SkipWithError("the workbook was not written");
    }
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_BareXlsxWriterLoop)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return RunProgramBenchmarks(argc, argv, [] { writeCsv(); },
                                [] {
                                    road().reset();
                                    // Qt wants no copy of the connection or query on it alive
                                    // here; those of bareLoop() end with it. When no bare
                                    // benchmark ran, the name is unknown and nothing happens.
                                    QSqlDatabase::removeDatabase(QStringLiteral("bare-items"));
                                });
}
