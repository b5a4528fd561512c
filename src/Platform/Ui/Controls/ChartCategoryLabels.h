#pragma once

#include <QFont>
#include <QList>
#include <QMarginsF>
#include <QObject>
#include <QSizeF>
#include <QStringList>

QT_BEGIN_NAMESPACE
class QBarCategoryAxis;
class QChart;
class QGraphicsTextItem;
QT_END_NAMESPACE

namespace Ui {

// Keeps the names along a chart's category axis whole: the chart cuts a name wider than its room
// to "CRUSHEDLIM...", which reads as another material. Along the foot of the chart the names
// stand level while they fit side by side, set a little smaller where that is enough; else each
// breaks over lines where its words end (a space, hyphen or slash), or they stand upright, and
// where nothing else fits they are set smaller. A name never breaks inside a word: a word wider
// than its room even in the least size is shortened on its line. Where the axis has no room for
// the names at all (many bars on a small chart: the axis would cut each to "..." and hide every
// second), the names are drawn here, one at each bar, in the room the chart keeps beside its plot
// for them, shortened only where the name is longer than that room; a name shortened reads whole
// in its tool tip. Beside the chart
// (bars lying down) the same but upright. Fitted again whenever the chart is laid out anew
// (resized, other names).
class ChartCategoryLabels : public QObject {
    Q_OBJECT
public:
    // Made a child of the axis and gone with it.
    static void keepWhole(QChart *chart, QBarCategoryAxis *axis);
    // The length an axis along a chart's side needs for that many names on one line each, a
    // little smaller than the font given.
    static qreal lengthForNames(qsizetype names, const QFont &font);
    // The room across that a name drawn upright at its bar takes in the least size names are
    // set in: a line of the font's family.
    static qreal leastLineAcross(const QFont &font);

private:
    ChartCategoryLabels(QChart *chart, QBarCategoryAxis *axis);
    void fit();
    // The room of a name standing level, and across the width an upright one has (none: the
    // names do not stand upright).
    void fitIn(QSizeF room, qreal uprightAcross);
    qreal layoutHeight() const;
    qreal layoutWidth() const;
    void show(const QStringList &names, const QFont &font, int angle);
    void tellWholeNames();
    bool onScreen() const;
    // Each name at its bar, drawn by hand where the axis has no room for them.
    void drawAtBars();
    void placeAtBars(qreal pitch, qreal across);
    void dropDrawnNames();

    QChart *m_chart;
    QBarCategoryAxis *m_axis;
    QStringList m_names;
    // The names as the axis draws them, in the names' order.
    QStringList m_shown;
    QFont m_font;
    bool m_fontTaken = false;
    // The chart's margins before room was made beside its plot for names drawn by hand.
    QMarginsF m_margins;
    QList<QGraphicsTextItem *> m_drawn;
    bool m_shaping = false;
};

} // namespace Ui
