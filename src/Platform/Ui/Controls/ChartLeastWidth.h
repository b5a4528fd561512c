#pragma once

#include <QObject>

QT_BEGIN_NAMESPACE
class QChartView;
QT_END_NAMESPACE

namespace Ui {

// Keeps a chart of standing bars (columns) no narrower than its figures and names can be read
// in: a line across for each bar in the least size they are set in, and what the chart keeps
// beside its plot (the quantities' axis). Narrower (fifteen bars in 230 pixels, 7 a bar) the
// figures over the bars and the names under them stand over each other however small they are
// set. A splitter beside the chart stops at the least, the panes beside it giving way. Followed
// whenever the chart is laid out anew (other bars, another axis); never more than half the
// screen, so that the window around it still fits its screen.
class ChartLeastWidth : public QObject {
    Q_OBJECT
public:
    // Made a child of the view and gone with it.
    explicit ChartLeastWidth(QChartView *view);

    // The bars the chart now shows: none leaves the view no least of its own.
    void setBars(int count);

private:
    void fit();
    qreal leastPitch() const;

    QChartView *m_view;
    int m_bars = 0;
};

} // namespace Ui
