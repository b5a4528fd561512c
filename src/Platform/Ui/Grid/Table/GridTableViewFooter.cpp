// The footer row of a table view: the summaries under its columns, over the rows that pass the filter.
#include "Platform/Ui/Grid/Table/GridTableView.h"

#include <QLocale>
#include <functional>

#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/DisplayFormat.h"
#include "Platform/Ui/Grid/GridExpression.h"
#include "Platform/Ui/Grid/Table/GridFooter.h"
#include "Platform/Ui/Grid/Table/GridGroupingModel.h"

namespace Ui {

namespace {

// Sum, minimum, maximum, count or average of the values of rows of a dataset.
QVariant summaryValue(const std::function<QVariant(int row)> &valueAt, GridSummaryKind kind, const std::vector<int> &rows)
{
    // Count needs no values, so it is answered before the check for a value source. It counts rows
    // with a null value too.
    if (kind == GridSummaryKind::Count)
        return qlonglong(rows.size());
    if (!valueAt || kind == GridSummaryKind::None)
        return {};
    double sum = 0;
    // Nulls are left out of the divisor: 10, null and 20 average to 15, not 10.
    int counted = 0;
    QVariant best;
    for (int row : rows) {
        const QVariant value = valueAt(row);
        if (value.isNull())
            continue;
        ++counted;
        // The first value that is not null becomes the best one, and a later one replaces it only
        // when strictly smaller or larger.
        if (kind == GridSummaryKind::Sum || kind == GridSummaryKind::Average) {
            sum += value.toDouble();
        } else if (!best.isValid() || (kind == GridSummaryKind::Min ? Data::CompareValues(value, best) < 0
                                                                     : Data::CompareValues(value, best) > 0)) {
            best = value;
        }
    }
    // Without any value a sum is 0, while average, minimum and maximum are invalid and so show as
    // blank.
    if (kind == GridSummaryKind::Sum)
        return sum;
    if (kind == GridSummaryKind::Average)
        return counted ? QVariant(sum / counted) : QVariant();
    return best;
}

// The values of one field of the dataset; none without a field.
std::function<QVariant(int row)> fieldValues(Data::Dataset *dataset, Data::Field *field)
{
    if (!dataset || !field)
        return {};
    // The function holds plain pointers, so it must not outlive the dataset or the field.
    // computeFooterText uses it up within one call.
    return [dataset, field](int row) { return dataset->valueAt(row, field); };
}

// The checks run from the most specific to the most general: dates first, as they have no use for
// number formatting, then an explicit format, whole numbers, the field's own display, and last two
// decimals in the user's locale.
QString summaryText(Data::Field *field, const QVariant &value, const QString &format)
{
    if (!value.isValid())
        return {};
    if (value.metaType().id() == QMetaType::QDateTime || value.metaType().id() == QMetaType::QDate)
        return format.isEmpty() ? (field ? field->displayTextOf(value) : value.toString())
                                : Data::FormatDateTime(format, value.toDateTime());
    if (!format.isEmpty())
        return Data::FormatFloat(format, value.toDouble());
    // Counts arrive here as long integers and get no decimals. Sums are doubles even over
    // whole-number fields, so they go on to the field's display text.
    if (value.metaType().id() == QMetaType::LongLong || value.metaType().id() == QMetaType::Int)
        return QLocale().toString(value.toLongLong());
    if (field && Data::IsNumericType(field->dataType()))
        return field->displayTextOf(value);
    return QLocale().toString(value.toDouble(), 'f', 2);
}

} // namespace

void GridTableView::setFooterVisible(bool visible)
{
    m_footerVisible = visible;
    invalidateSummaries();
    updatePanels();
}

// The reference points into the list, so it holds only until the list changes again. The cache is
// marked stale before the caller fills in the item; if the footer is painted in between,
// summariesChanged must follow.
GridSummaryItem &GridTableView::addFooterSummaryItem()
{
    footerSummaryItems.append(GridSummaryItem());
    invalidateSummaries();
    return footerSummaryItems.last();
}

QString GridTableView::footerText(const GridColumn *c) const
{
    if (!c)
        return {};
    // The footer paints often and the sums go over every row: they are kept until rows,
    // values or summaries change.
    if (!m_footerCacheValid) {
        // Texts are dropped on the first request after an invalidation and then computed again
        // column by column, as each is asked for.
        m_footerCache.clear();
        m_footerCacheValid = true;
    }
    // Looking up the entry rather than testing its text lets a column with an empty footer count
    // as cached too.
    const auto cached = m_footerCache.constFind(c);
    if (cached != m_footerCache.constEnd())
        return *cached;
    return m_footerCache[c] = computeFooterText(c);
}

void GridTableView::invalidateSummaries()
{
    // Only a flag is set and a repaint scheduled, so many invalidations in a row cost no more than
    // one new computation per column.
    m_footerCacheValid = false;
    m_footer->update();
}

namespace {

// Whether the rows hold one value in that field: a sum over figures of different units would be
// no figure at all. True without the field.
bool oneValueAcross(Data::Dataset *dataset, const QString &fieldName, const std::vector<int> &rows)
{
    // An empty or unknown field name, or a closed dataset, leaves no field to compare, and the
    // summary is then shown. With a currency field holding EUR, EUR and USD the result is false
    // and the summary is left out.
    Data::Field *field = !fieldName.isEmpty() && dataset && dataset->isActive() ? dataset->findField(fieldName) : nullptr;
    if (!field || rows.empty())
        return true;
    const QVariant first = dataset->valueAt(rows.front(), field);
    for (const int row : rows)
        if (dataset->valueAt(row, field) != first)
            return false;
    return true;
}

} // namespace

// Puts the column's own summary first and then the added items for that column in list order, two
// spaces apart. The column must not be null; footerText checks that before calling.
QString GridTableView::computeFooterText(const GridColumn *c) const
{
    Data::Dataset *dataset = dataSet();
    QStringList texts;
    const std::vector<int> *rows = nullptr;
    // The passing rows are asked for at the first summary that needs them and reused for the rest
    // of the call, so a column without summaries never asks for them. The pointer refers to the
    // model's own list, which must not change meanwhile.
    auto passing = [&]() -> const std::vector<int> & {
        if (!rows)
            rows = &m_model->passingRecords();
        return *rows;
    };
    if (c->footerKind != GridSummaryKind::None && oneValueAcross(dataset, c->footerSameValueField, passing())) {
        Data::Field *field = fieldOf(c);
        std::function<QVariant(int)> values = fieldValues(dataset, field);
        // An expression takes the place of the field's values, while the field, if there is one,
        // still decides how the result is displayed.
        if (!c->expression.isEmpty())
            values = [dataset, c](int row) { return EvaluateGridExpression(c->expression, dataset, row); };
        texts << summaryText(field, summaryValue(values, c->footerKind, passing()), c->footerFormat);
    }
    for (const GridSummaryItem &item : footerSummaryItems) {
        if (item.column != c || item.kind == GridSummaryKind::None || !oneValueAcross(dataset, item.sameValueField, passing()))
            continue;
        // The item names its own field, which may differ from that of the column it stands under.
        // Without a field only a count gives a text.
        Data::Field *field = dataset && dataset->isActive() ? dataset->findField(item.fieldName) : nullptr;
        texts << summaryText(field, summaryValue(fieldValues(dataset, field), item.kind, passing()), item.format);
    }
    // Blank results go, so that no stray separators are left between the texts that remain.
    texts.removeAll(QString());
    return texts.join(QStringLiteral("  "));
}

void GridTableView::summariesChanged()
{
    invalidateSummaries();
}

} // namespace Ui
