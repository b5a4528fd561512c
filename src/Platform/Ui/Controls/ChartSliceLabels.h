#pragma once

#include <QMargins>
#include <QObject>
#include <QStringList>

QT_BEGIN_NAMESPACE
class QChart;
class QGraphicsTextItem;
class QPieSeries;
class QPieSlice;
QT_END_NAMESPACE

namespace Ui {

// Keeps the names of a pie's (or a doughnut's) slices whole and apart beside it: the chart cuts a
// name it cannot place to "CRUSHED LIMESTONE 3/4..." or "G...", losing its figure, and draws the
// names of many small slices one over the next. The ring shrinks, down to a smallest size, to leave
// the names their room, and stands off the middle where they reach further to one side; each name
// stays on one line where it fits its side, else breaks over two lines where its words end, else
// is cut short to its side, its figure always whole and the whole name in its tool tip. Names
// still over each other are set smaller, down to the least size read, and those nearer the top or
// the bottom stand on longer arms. Fitted again whenever the chart lays its plot out anew.
class ChartSliceLabels : public QObject {
    Q_OBJECT
public:
    // Made a child of the chart and gone with it. The ring's size and its hole as shares of the
    // plot's smaller side (a pie has no hole), as the ring is drawn where its names have room.
    ChartSliceLabels(QChart *chart, QPieSeries *series, double ringSize, double holeSize);

    // Names a slice by its group and its figure ("GRAVEL: 3"), as the names are fitted.
    static void nameSlice(QPieSlice *slice, const QString &name, const QString &figure);

    // The width the chart needs for its slices' names, each on one line, beside a ring of the
    // diameter given; 0 without slices.
    int widthForNames(int ringDiameter) const;
    // The least width of the chart, in its present height, in which no two of its names stand
    // over each other; at most `most`. 0 without slices.
    int leastWidthApart(int most);

    void fit();

private:
    // The names fitted in a plot of the size; whether they all stand apart.
    bool fitIn(double width, double height);
    // Still over each other on their longest arms: the names of the smallest crowded slices left
    // out until the others stand apart; how many were.
    int leaveOutCrowdedNames(double width, double height);
    // The note under the ring of the names left out (none hides it), with the room it takes.
    void sayLeftOut(int count);
    void keepMargins(const QMargins &margins);
    void showNamePointedAt(QPieSlice *slice, bool pointedAt);
    double layOut(double width, double height);
    void tellWholeNames();
    // What the chart keeps beside its plot across.
    int besidePlot() const;

    QChart *m_chart;
    QPieSeries *m_series;
    double m_ringSize;
    double m_holeSize;
    bool m_fitting = false;
    QGraphicsTextItem *m_leftOutNote = nullptr;
    // The chart's own margins, which the note takes its room below.
    QMargins m_marginsWithoutNote;
    // The least width apart last worked out, and for what: the plot's height, the most and the names.
    int m_least = 0;
    QStringList m_leastFor;
};

} // namespace Ui
