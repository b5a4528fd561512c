#include "Platform/Ui/Controls/ChartAxisSteps.h"

#include <QCategoryAxis>
#include <QChart>
#include <QFontMetricsF>
#include <cmath>

namespace Ui {

namespace {

// The room a step's figure keeps from the next, as a share of its own height (across: of the
// widest figure's width).
constexpr qreal Spacing = 1.5;

// Every so many steps, counting evenly: 1, 2, 5, 10, 20, 50...
int evenly(int atLeast)
{
    for (int tens = 1;; tens *= 10)
        for (int every : {1, 2, 5})
            if (every * tens >= atLeast)
                return every * tens;
}

} // namespace

void ChartAxisSteps::keepApart(QChart *chart, QCategoryAxis *axis)
{
    new ChartAxisSteps(chart, axis);
}

ChartAxisSteps::ChartAxisSteps(QChart *chart, QCategoryAxis *axis) : QObject(axis), m_chart(chart), m_axis(axis)
{
    setObjectName(QStringLiteral("ChartAxisSteps"));
    for (const QString &label : axis->categoriesLabels())
        m_steps.append({label, axis->endValue(label)});
    connect(chart, &QChart::plotAreaChanged, this, &ChartAxisSteps::fit);
    fit();
}

// How many steps apart the written figures stand for each to have its room.
int ChartAxisSteps::stepsToWrite() const
{
    const QRectF plot = m_chart->plotArea();
    if (m_steps.size() < 2 || plot.isEmpty())
        return 1;
    const QFontMetricsF metrics(m_axis->labelsFont());
    qreal need = metrics.height();
    if (m_axis->orientation() == Qt::Horizontal) {
        need = 0;
        for (const Step &step : m_steps)
            need = std::max(need, metrics.horizontalAdvance(step.text));
    }
    const qreal length = m_axis->orientation() == Qt::Horizontal ? plot.width() : plot.height();
    const qreal range = m_axis->max() - m_axis->min();
    const qreal stepValue = std::abs(m_steps.at(1).value - m_steps.at(0).value);
    if (range <= 0 || stepValue <= 0)
        return 1;
    const qreal stepLength = length * stepValue / range;
    return evenly(int(std::ceil(need * Spacing / stepLength)));
}

void ChartAxisSteps::fit()
{
    const int every = stepsToWrite();
    if (every == m_every)
        return;
    m_every = every;
    for (const QString &label : m_axis->categoriesLabels())
        m_axis->remove(label);
    for (qsizetype at = 0; at < m_steps.size(); at += every)
        m_axis->append(m_steps.at(at).text, m_steps.at(at).value);
}

} // namespace Ui
