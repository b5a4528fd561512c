// An invoice line's money as the SQLite statements work it out for each line (vd_round_money):
// the quantity and the price read from their doubles, multiplied exactly and rounded to the cent
// by the rule of money, beside the bare double product rounded by std::round (which rounds
// 175.845 down, as its double is 175.84499...). Goal: within 10x of the bare path.
// Run headless (Release build): build-release/bench/bench_MoneyRounding

#include <benchmark/benchmark.h>
#include <cmath>
#include <vector>

#include "Platform/Data/Dataset/Decimal.h"
#include "Platform/Data/Dataset/Money.h"

namespace {

// A day's lines: net tonnes to the hundredth and prices to the cent, as the tickets hold them.
struct Line {
    double quantity;
    double price;
};

std::vector<Line> DayOfLines()
{
    std::vector<Line> lines;
    for (int index = 0; index < 1024; ++index)
        lines.push_back({(500 + index * 37 % 4000) / 100.0, (900 + index * 53 % 3000) / 100.0});
    return lines;
}

void OurLineMoney(benchmark::State &state)
{
    const std::vector<Line> lines = DayOfLines();
    double total = 0;
    for (auto _ : state)
        for (const Line &line : lines) {
            const Data::Decimal product = Data::Decimal::fromDouble(line.quantity) * Data::Decimal::fromDouble(line.price);
            total += Data::RoundedMoney(product, 2).toDouble();
        }
    benchmark::DoNotOptimize(total);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(lines.size()));
}

void BareLineMoney(benchmark::State &state)
{
    const std::vector<Line> lines = DayOfLines();
    double total = 0;
    for (auto _ : state)
        for (const Line &line : lines)
            total += std::round(line.quantity * line.price * 100.0) / 100.0;
    benchmark::DoNotOptimize(total);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(lines.size()));
}

} // namespace

BENCHMARK(OurLineMoney);
BENCHMARK(BareLineMoney);
BENCHMARK_MAIN();
