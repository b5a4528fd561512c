#include "Platform/Ui/Controls/ChartLeastWidth.h"

#include <QBarCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QScreen>
#include <QScrollArea>
#include <algorithm>
#include <cmath>

#include "Platform/Ui/Controls/ChartCategoryLabels.h"
#include "Platform/Ui/Controls/ChartValueCaptions.h"

namespace Ui {

namespace {

// A pixel between two lines standing side by side, which drawn so close still read as two.
constexpr qreal LineGap = 1;
// Before the chart first lays out its plot: about what its margins and the axis beside it take.
constexpr int SidesBeforeLayout = 100;

} // namespace

ChartLeastWidth::ChartLeastWidth(QChartView *view, QScrollArea *pane) : QObject(view), m_view(view), m_pane(pane)
{
    // A chart the view is given later is followed as it is laid out.
    if (QChart *chart = view->chart())
        connect(chart, &QChart::plotAreaChanged, this, &ChartLeastWidth::fit);
}

void ChartLeastWidth::setBars(int count)
{
    m_bars = std::max(0, count);
    fit();
}

// The room across one bar needs: its figure standing upright and its name drawn at it, each in
// the least size it is set in.
qreal ChartLeastWidth::leastPitch() const
{
    QFont names = m_view->font();
    if (const QChart *chart = m_view->chart())
        for (const QAbstractAxis *axis : chart->axes(Qt::Horizontal))
            if (qobject_cast<const QBarCategoryAxis *>(axis))
                names = axis->labelsFont();
    return std::max(ChartValueCaptions::leastLineAcross(), ChartCategoryLabels::leastLineAcross(names)) + LineGap;
}

void ChartLeastWidth::fit()
{
    int least = 0;
    int paneLeast = 0;
    if (m_bars > 0) {
        const QChart *chart = m_view->chart();
        const QRectF plot = chart ? chart->plotArea() : QRectF();
        // Laid out for another width (the view not yet resized), the plot says nothing of its sides.
        const int sides = plot.width() > 0 && plot.width() < m_view->width() ? m_view->width() - int(std::floor(plot.width())) : SidesBeforeLayout;
        least = int(std::ceil(m_bars * leastPitch())) + sides;
        paneLeast = least;
        if (const QScreen *screen = m_view->screen())
            paneLeast = std::min(least, screen->availableGeometry().width() / 2);
    }
    if (m_pane->minimumWidth() != paneLeast)
        m_pane->setMinimumWidth(paneLeast);
    if (m_view->minimumWidth() != least)
        m_view->setMinimumWidth(least);
}

} // namespace Ui
