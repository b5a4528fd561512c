#pragma once

#include <QObject>

QT_BEGIN_NAMESPACE
class QChartView;
class QScrollArea;
QT_END_NAMESPACE

namespace Ui {

// Keeps a chart of standing bars (columns) no narrower than its figures and names can be read
// in: a line across for each bar in the least size they are set in, and what the chart keeps
// beside its plot (the quantities' axis). Narrower (fifteen bars in 230 pixels, 7 a bar) the
// figures over the bars and the names under them stand over each other however small they are
// set. A splitter beside the chart stops at the least, the panes beside it giving way. Followed
// whenever the chart is laid out anew (other bars, another axis). The pane that scrolls the view
// keeps the least up to half the screen, so that the window around it still fits its screen; the
// bars past that (about 35 in 1,366 pixels) keep their line each all the same, and the pane
// scrolls across them rather than drawing them over each other.
class ChartLeastWidth : public QObject {
    Q_OBJECT
public:
    // Made a child of the view and gone with it; the pane holds the view and scrolls it across.
    ChartLeastWidth(QChartView *view, QScrollArea *pane);

    // The bars the chart now shows: none leaves the view no least of its own.
    void setBars(int count);

private:
    void fit();
    qreal leastPitch() const;

    QChartView *m_view;
    QScrollArea *m_pane;
    int m_bars = 0;
};

} // namespace Ui
