#pragma once

#include <QVariant>
#include <algorithm>

namespace Ui {

enum class PivotSummaryType { Sum, Count, Average, Min, Max, Custom };

// The running summary of one data field over the rows of one pivot cell. Every sum the pivot
// shows is worked out here, in binary doubles as the grid footers do, so that amounts can move
// to an exact decimal type in this one place.
struct PivotSummary {
    double sum = 0;
    double min = 0;
    double max = 0;
    qint64 count = 0;   // values that are not null
    qint64 numbers = 0; // of them, the numbers

    void add(const QVariant &value)
    {
        if (value.isNull()) // an invalid variant is null too
            return;
        ++count;
        bool ok = false;
        const double number = value.toDouble(&ok);
        if (!ok)
            return;
        if (numbers == 0) {
            min = max = number;
        } else {
            min = std::min(min, number);
            max = std::max(max, number);
        }
        sum += number;
        ++numbers;
    }

    void merge(const PivotSummary &other)
    {
        if (other.numbers > 0) {
            min = numbers == 0 ? other.min : std::min(min, other.min);
            max = numbers == 0 ? other.max : std::max(max, other.max);
        }
        sum += other.sum;
        count += other.count;
        numbers += other.numbers;
    }

    // Null where there is nothing to show: no number to sum, average or compare.
    QVariant value(PivotSummaryType type) const
    {
        switch (type) {
        case PivotSummaryType::Count: return QVariant(count);
        case PivotSummaryType::Average: return numbers > 0 ? QVariant(sum / double(numbers)) : QVariant();
        case PivotSummaryType::Min: return numbers > 0 ? QVariant(min) : QVariant();
        case PivotSummaryType::Max: return numbers > 0 ? QVariant(max) : QVariant();
        case PivotSummaryType::Sum:
        case PivotSummaryType::Custom: break;
        }
        return numbers > 0 ? QVariant(sum) : QVariant();
    }
};

} // namespace Ui
