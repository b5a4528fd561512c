// The pivot model's rebuild over 100,000 invoice lines (500 customers by 12 months, the sum and
// the count of the amounts) beside a bare loop that adds the same amounts into a QHash keyed by
// customer and month, reading the rows the same way. Run: build-release/bench/bench_PivotAggregate

#include <QApplication>
#include <QHash>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Ui/Pivot/PivotModel.h"
#include "PrivateHome.h"

namespace {

constexpr int lineCount = 100000;
constexpr int customerCount = 500;
constexpr int monthCount = 12;

// The lines, made once: customers and months interleaved, as invoices of a year come.
Data::MemTable &lines()
{
    static Data::MemTable *table = [] {
        auto *t = new Data::MemTable;
        t->addFieldDef(QStringLiteral("Customer Name"), Data::FieldType::String, 40);
        t->addFieldDef(QStringLiteral("Month"), Data::FieldType::Integer);
        t->addFieldDef(QStringLiteral("Item Total"), Data::FieldType::Float);
        t->open();
        QStringList names;
        for (int c = 0; c < customerCount; ++c)
            names << QStringLiteral("Customer %1").arg(c, 3, 10, QLatin1Char('0'));
        for (int i = 0; i < lineCount; ++i)
            t->appendRecord({names[(i * 7) % customerCount], 1 + (i / 13) % monthCount, 10.0 + (i % 97) * 0.25});
        t->first();
        return t;
    }();
    return *table;
}

void BM_BareLoopIntoQHash(benchmark::State &state)
{
    Data::MemTable &t = lines();
    const Data::Field *customer = t.fieldByName(QStringLiteral("Customer Name"));
    const Data::Field *month = t.fieldByName(QStringLiteral("Month"));
    const Data::Field *amount = t.fieldByName(QStringLiteral("Item Total"));
    for (auto _ : state) {
        QHash<QPair<QString, int>, double> sums;
        const int rows = t.recordCount();
        for (int row = 0; row < rows; ++row)
            sums[qMakePair(t.valueAt(row, customer).toString(), t.valueAt(row, month).toInt())] += t.valueAt(row, amount).toDouble();
        benchmark::DoNotOptimize(sums.size());
        if (sums.size() != customerCount * monthCount)
            state.SkipWithError("the loop missed cells");
    }
}
BENCHMARK(BM_BareLoopIntoQHash)->Unit(benchmark::kMillisecond);

void BM_PivotAggregate(benchmark::State &state)
{
    Data::DataSource source(&lines());
    Ui::PivotModel model;
    model.beginUpdate();
    model.setDataSource(&source);
    const auto add = [&model](const char *name, Ui::PivotArea area, int index, Ui::PivotSummaryType type) {
        Ui::PivotField *field = model.createField();
        field->setFieldName(QString::fromLatin1(name));
        field->setArea(area);
        field->setAreaIndex(index);
        field->setSummaryType(type);
        field->setVisible(true);
        return field;
    };
    add("Customer Name", Ui::PivotArea::Row, 0, Ui::PivotSummaryType::Sum);
    add("Month", Ui::PivotArea::Column, 0, Ui::PivotSummaryType::Sum);
    add("Item Total", Ui::PivotArea::Data, 0, Ui::PivotSummaryType::Sum);
    Ui::PivotField *count = add("Item Total", Ui::PivotArea::Data, 1, Ui::PivotSummaryType::Count);
    model.endUpdate();
    for (auto _ : state) {
        // A change of a field's caption rebuilds everything: the groups, the cells and the layout.
        count->setCaption(count->caption() == QLatin1String("Lines") ? QStringLiteral("Count") : QStringLiteral("Lines"));
        model.ensureCurrent();
        benchmark::DoNotOptimize(model.rowCount());
        if (model.rowCount() != customerCount + 1)
            state.SkipWithError("the pivot missed rows");
    }
}
BENCHMARK(BM_PivotAggregate)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    UsePrivateBenchHome(home);
    QApplication app(argc, argv);
    lines();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
