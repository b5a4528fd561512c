// The import file of an accounting export: 50,000 staging rows of 12 columns of mixed types
// written by the batch move into the text writer (quoting, shortest floats, dates, windows-1252,
// the file written whole), beside a bare loop that formats the same values into one QByteArray
// and writes it, in the same run. Goal (Release build): the move at most twice the bare loop.
// Run: build/bench/bench_ExportWrite

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <charconv>

#include "Platform/Data/BatchMove/BatchMove.h"
#include "Platform/Data/BatchMove/DataSetReader.h"
#include "Platform/Data/BatchMove/TextWriter.h"
#include "Platform/Data/Dataset/MemTable.h"

namespace {

// Times two ways of turning the same generated rows into a quoted CSV file. valueOf computes a row
// from its index alone, so staging, which fills the in-memory table for the batch move, and the
// vector of the bare loop hold equal values without sharing storage. Both are filled before the
// timed loops start. Each benchmark writes its own file in the shared scratch directory.
constexpr int rows = 50000;
using Data::FieldType;

QTemporaryDir &scratch()
{
    // Created on the first call and removed with its files when the program ends, so both
    // benchmarks write to the same disk.
    static QTemporaryDir dir;
    return dir;
}

struct Value {
    int ref;
    QString customer, item, description, memo;
    double quantity, rate, amount, tax;
    QDate date;
    QDateTime shipped;
    bool cash;
};

// Depends on i alone, with no random source, so two calls with the same index give equal rows.
Value valueOf(int i)
{
    // For i = 7: ref 1001 (four rows share a ref), customer number 7 in embedded quotes, a null
    // memo as every seventh row has, quantity 12.57 and amount 12.57 * 37.02 = 465.3414.
    return {1000 + i / 4,
            QStringLiteral("Customer \"%1\", Ltd").arg(i % 300),
            QStringLiteral("ITEM%1").arg(i % 50),
            QStringLiteral("Gravel 3/4 in. caf\u00e9 %1").arg(i),
            i % 7 == 0 ? QString() : QStringLiteral("memo"),
            12.5 + i % 100 * 0.01,
            37.02,
            (12.5 + i % 100 * 0.01) * 37.02,
            0.05 * i,
            QDate(2026, 3, 1).addDays(i % 28),
            QDateTime(QDate(2026, 3, 1).addDays(i % 28), QTime(6, 0).addSecs(i % 3600)),
            i % 2 == 0};
}

Data::MemTable &staging()
{
    static Data::MemTable table;
    // The library may call a benchmark function several times while it settles the iteration
    // count; an active table is already filled, and filling it again would double the rows.
    if (table.isActive())
        return table;
    table.addFieldDef("RefNumber", FieldType::Integer);
    table.addFieldDef("Customer", FieldType::String, 60);
    table.addFieldDef("TxnDate", FieldType::Date);
    table.addFieldDef("Item", FieldType::String, 30);
    table.addFieldDef("Description", FieldType::String, 60);
    table.addFieldDef("Quantity", FieldType::Float);
    table.addFieldDef("ItemRate", FieldType::Float);
    table.addFieldDef("Amount", FieldType::Bcd);
    table.addFieldDef("Tax", FieldType::Float);
    table.addFieldDef("Shipped", FieldType::DateTime);
    table.addFieldDef("Cash", FieldType::Boolean);
    table.addFieldDef("Memo", FieldType::String, 40);
    table.createDataSet();
    std::vector<QVariantList> values;
    values.reserve(rows);
    for (int i = 0; i < rows; ++i) {
        const Value v = valueOf(i);
        // The order follows the addFieldDef calls, not the struct: the date comes third. A null
        // memo goes in as an invalid QVariant, so that it is a missing value and not an empty
        // text.
        values.push_back({v.ref, v.customer, v.date, v.item, v.description, v.quantity, v.rate, v.amount, v.tax, v.shipped, v.cash,
                          v.memo.isNull() ? QVariant() : QVariant(v.memo)});
    }
    table.appendRows(values);
    return table;
}

void BM_BatchMoveTextWriter(benchmark::State &state)
{
    Data::MemTable &table = staging();
    Data::BatchMoveDataSetReader reader;
    reader.setDataSet(&table);
    Data::BatchMoveTextWriter writer;
    writer.setWithFieldNames(true);
    writer.setFileName(scratch().filePath("move.csv"));
    Data::BatchMove move;
    move.setReader(&reader);
    move.setWriter(&writer);
    // One move object serves all iterations. A run that reports anything but 50000 rows turns the
    // result into an error, so a partial export cannot pass for a fast one.
    for (auto _ : state)
        if (move.execute() != rows)
            state.SkipWithError("not every row was written");
    state.SetItemsProcessed(state.iterations() * rows);
}
// Wall time is what counts here, since CPU time would leave out the waiting on the disk.
BENCHMARK(BM_BatchMoveTextWriter)->Unit(benchmark::kMillisecond)->UseRealTime();

// Doubles each inner quote, so that "7" inside a text becomes ""7"". Characters below 0x100 go out
// as one byte, which fits the é of the descriptions; higher ones become a question mark. A null
// text gives just the two outer quotes.
void appendQuoted(QByteArray &out, const QString &text)
{
    out += '"';
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u == '"')
            out += '"';
        out += u < 0x100 ? char(u) : '?';
    }
    out += '"';
}

void appendDouble(QByteArray &out, double value)
{
    char buffer[64];
    // Without a precision, to_chars writes the fewest digits that read back as the same double,
    // 12.5 as 12.5. It adds no terminating zero, so the length comes from result.ptr. The values
    // stay below 2500 and fit the buffer easily.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    out.append(buffer, result.ptr - buffer);
}

void BM_BareLoop(benchmark::State &state)
{
    std::vector<Value> values;
    values.reserve(rows);
    for (int i = 0; i < rows; ++i)
        values.push_back(valueOf(i));
    const QString path = scratch().filePath("bare.csv");
    for (auto _ : state) {
        QByteArray out = "\"RefNumber\",\"Customer\",\"TxnDate\",\"Item\",\"Description\",\"Quantity\",\"ItemRate\",\"Amount\",\"Tax\","
                         "\"Shipped\",\"Cash\",\"Memo\"\r\n";
        for (const Value &v : values) {
            out += QByteArray::number(v.ref) + ',';
            appendQuoted(out, v.customer);
            out += ',' + v.date.toString(QStringLiteral("yyyy-MM-dd")).toLatin1() + ',';
            appendQuoted(out, v.item);
            out += ',';
            appendQuoted(out, v.description);
            for (double d : {v.quantity, v.rate, v.amount, v.tax}) {
                out += ',';
                appendDouble(out, d);
            }
            // The chain begins with a char plus a QByteArray, so each further + appends; two chars
            // added on their own would give a number.
            out += ',' + v.shipped.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toLatin1() + ',' + (v.cash ? 'T' : 'F') + ',';
            appendQuoted(out, v.memo);
            out += "\r\n";
        }
        // Opening for writing empties the file of the previous iteration, and the destructor
        // closes it inside the timed loop.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size())
            state.SkipWithError("cannot write");
    }
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_BareLoop)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
