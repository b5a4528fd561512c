// The build of invoice lines beside the bare fetch of the same rows: 2000 invoices with three rate
// lines each (two material, one haul), two Summary surcharges and two invoice-amount taxes on
// every rate line, in an SQLite file. Goal: the build stays under one second.
// Run: build/bench/bench_InvoiceLineItems

#include <QApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

#include "Accounting/DMInvoicing.h"
#include "Database/Lookups/DMLookupTables.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Data/Sql/Query.h"
#include "BenchMain.h"

namespace {

// Times the building of invoice lines by TDMInvoicing against a plain QSqlQuery loop over the same
// SQLite table. database() generates the table on first use, and selectOf gives both sides the
// same statement for each source code. The build also takes tax rates from the global
// DMLookupTables, which main creates and setTaxes fills. The queries of the module are pointed at
// the generated table before timing starts.
constexpr int invoices = 2000;
constexpr int linesPerInvoice = 3;

// The inner double quotes make names with spaces, such as "Invoice Date", single SQL identifiers.
// The src column is left out, as it only serves to select rows.
const char *const Columns = "\"Invoice\", \"Invoice Date\", \"Ship Date\", \"Truck ID\", \"Customer ID\", \"Customer Name\", \"Account\", "
                            "\"Ship Method\", \"Other1\", \"Other2\", \"Item\", \"Description\", \"Quantity\", \"Price\", "
                            "\"Item Total\", \"Minimum Charge\", \"Taxes\", \"Cash Sale\", \"Material ID\"";

QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

// The source code is pasted into the text unescaped, so callers pass plain literals. Other1 is
// invoice * 10 + line, which keeps the lines of an invoice in the order of their making.
QString selectOf(const char *source)
{
    return QStringLiteral("SELECT %1 FROM lines WHERE src = '%2' ORDER BY \"Invoice\", \"Other1\"").arg(QLatin1String(Columns), QLatin1String(source));
}

// The file with the rate rows, made once.
QString database()
{
    // The static runs the lambda once; later calls return only the path, so both benchmarks read
    // the same file.
    static const QString file = [] {
        const QString f = folder().filePath(QStringLiteral("invoices.sqlite"));
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("make"));
            db.setDatabaseName(f);
            db.open();
            QSqlQuery q(db);
            q.exec(QStringLiteral("CREATE TABLE lines (src VARCHAR(2), \"Invoice\" INTEGER, \"Invoice Date\" DATE, \"Ship Date\" DATE, "
                                  "\"Truck ID\" VARCHAR(20), \"Customer ID\" VARCHAR(20), \"Customer Name\" VARCHAR(60), \"Account\" "
                                  "VARCHAR(20), \"Ship Method\" VARCHAR(20), \"Other1\" INTEGER, \"Other2\" INTEGER, \"Item\" VARCHAR(30), "
                                  "\"Description\" VARCHAR(60), \"Quantity\" FLOAT, \"Price\" FLOAT, \"Item Total\" FLOAT, "
                                  "\"Minimum Charge\" FLOAT, \"Taxes\" VARCHAR(200), \"Cash Sale\" INTEGER, \"Material ID\" VARCHAR(30))"));
            // One transaction around all 6000 inserts; otherwise SQLite would commit each row on
            // its own, which is far slower.
            db.transaction();
            // Prepared once, after the table exists, since SQLite compiles a statement against the
            // schema. The fixed taxes text names S1, S2, A1 and A2, each preceded by its length;
            // setTaxes has to define the same ids.
            q.prepare(QStringLiteral("INSERT INTO lines VALUES (?, ?, '2026-03-31', '2026-03-02', 'T1', ?, 'Customer', 'ACC', ?, ?, ?, ?, "
                                     "?, ?, ?, ?, ?, ';2:S12:S22:A12:A2', 0, ?)"));
            for (int invoice = 1; invoice <= invoices; ++invoice)
                for (int line = 0; line < linesPerInvoice; ++line) {
                    const bool haul = line == 2;
                    const double quantity = 10 + invoice % 17;
                    const double price = haul ? 2.5 : 10.5 + line;
                    // Counts through the 13 placeholders, so the bindValue calls must stay in the
                    // order of the question marks.
                    int v = 0;
                    q.bindValue(v++, QLatin1String(haul ? "DR" : "MR"));
                    q.bindValue(v++, 100000 + invoice);
                    q.bindValue(v++, QStringLiteral("CU%1").arg(invoice % 50));
                    q.bindValue(v++, QLatin1String(haul ? "Delivery" : "Material"));
                    q.bindValue(v++, invoice * 10 + line);
                    q.bindValue(v++, haul ? 3 : 1);
                    q.bindValue(v++, QStringLiteral("ITEM%1").arg(line));
                    q.bindValue(v++, QStringLiteral("Line %1").arg(line));
                    q.bindValue(v++, quantity);
                    q.bindValue(v++, price);
                    q.bindValue(v++, quantity * price);
                    // Every fifth invoice carries a minimum charge. The item totals of invoice 5
                    // add up to 367.5, below 500, and those of invoice 15 to 612.5, above it, so
                    // the data has both cases.
                    q.bindValue(v++, invoice % 5 == 0 ? 500.0 : 0.0);
                    q.bindValue(v++, QStringLiteral("M%1").arg(line));
                    q.exec();
                }
            db.commit();
        }
        // The block above has ended and destroyed db and q by now; Qt requires that no object
        // still uses a connection when it is removed.
        QSqlDatabase::removeDatabase(QStringLiteral("make"));
        return f;
    }();
    return file;
}

// Needs DMLookupTables to point to an object already. The ids match those in the taxes text of
// every generated line.
void setTaxes()
{
    Data::MemTable rates;
    rates.addFieldDef(QStringLiteral("tax_id"), Data::FieldType::String, 20);
    rates.addFieldDef(QStringLiteral("description"), Data::FieldType::String, 60);
    rates.addFieldDef(QStringLiteral("rate"), Data::FieldType::Float);
    rates.addFieldDef(QStringLiteral("tag"), Data::FieldType::Integer);
    rates.addFieldDef(QStringLiteral("type"), Data::FieldType::Integer);
    rates.open();
    rates.appendRecord({QStringLiteral("S1"), QStringLiteral("Fuel"), 0.10, 2, 4});
    rates.appendRecord({QStringLiteral("S2"), QStringLiteral("Haul fuel"), 0.05, 2 | 4, 3});
    rates.appendRecord({QStringLiteral("A1"), QStringLiteral("Goods tax"), 0.05, 0, 0});
    rates.appendRecord({QStringLiteral("A2"), QStringLiteral("Sales tax"), 0.07, 0, 0});
    DMLookupTables->SetTaxRates(&rates);
}

void BM_BareQSqlQueryFetch(benchmark::State &state)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bare"));
    db.setDatabaseName(database());
    db.open();
    for (auto _ : state) {
        qint64 rows = 0;
        // Only MR and DR rows are generated, so MF and DF run and return nothing, just as the
        // matching queries of the module do.
        for (const char *source : {"MR", "MF", "DR", "DF"}) {
            QSqlQuery q(db);
            q.setForwardOnly(true);
            q.exec(selectOf(source));
            const int columns = q.record().count();
            while (q.next()) {
                // Every column is fetched as a QVariant, and DoNotOptimize keeps the compiler from
                // dropping the unused values.
                for (int c = 0; c < columns; ++c)
                    benchmark::DoNotOptimize(q.value(c));
                ++rows;
            }
        }
        // Expects 4000 MR and 2000 DR rows. A statement that failed would also show up here, as
        // missing rows.
        if (rows != invoices * linesPerInvoice)
            state.SkipWithError("wrong row count");
    }
}
BENCHMARK(BM_BareQSqlQueryFetch)->Unit(benchmark::kMillisecond);

void BM_BuildInvoiceLineItems(benchmark::State &state)
{
    // Declared before module and so destroyed after it, because the queries of the module are
    // given its address.
    Data::Connection connection;
    connection.setDriverName(QStringLiteral("SQLite"));
    connection.setLoginPrompt(false);
    connection.params().setValue(QStringLiteral("Database"), database());
    connection.open();
    TDMInvoicing module;
    const QList<QPair<Data::Query *, const char *>> sources = {{module.QueryInvoiceMaterialRate, "MR"},
                                                               {module.QueryInvoiceMaterialFee, "MF"},
                                                               {module.QueryInvoiceDeliveryRate, "DR"},
                                                               {module.QueryInvoiceDeliveryFee, "DF"}};
    // Replaces the SQL of the four rate and fee queries, so that the build reads the generated
    // table through this connection.
    for (const auto &[query, source] : sources) {
        query->setConnection(&connection);
        query->setSql(selectOf(source));
    }
    // WHERE 0 = 1 yields the columns but never a row, so these two queries supply no data. SQLite
    // cannot parse a name such as &tax_id here, so values have to take the place of these names
    // before the statement runs.
    for (Data::Query *query : {module.QueryInvoiceMaterialTaxByWeight, module.QueryInvoiceDeliveryTaxByWeight}) {
        query->setConnection(&connection);
        query->setSql(QStringLiteral("SELECT \"Invoice\", &tax_id AS \"Item\", &description AS \"Description\", &rate AS \"Price\", "
                                     "&line_item_category AS \"Other2\" FROM lines WHERE 0 = 1"));
    }
    // Lives outside the loop so that the count of the last build is left for the counter, where a
    // build that made nothing would show as 0.
    qint64 lines = 0;
    for (auto _ : state) {
        // Every build runs the queries again, as the invoice editor's filter does.
        module.CloseQueries();
        module.BuildInvoiceLineItems();
        lines = module.InvoiceLineItems()->recordCount();
    }
    state.counters["lines"] = double(lines);
}
BENCHMARK(BM_BuildInvoiceLineItems)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Headless, in a home of the run's own, as the other benchmarks of the program run.
    return RunProgramBenchmarks(
        argc, argv,
        [] {
            // The object must exist before setTaxes, which calls through the global pointer.
            DMLookupTables = new TDMLookupTables(nullptr);
            setTaxes();
        },
        [] {
            delete DMLookupTables;
            DMLookupTables = nullptr;
        });
}
