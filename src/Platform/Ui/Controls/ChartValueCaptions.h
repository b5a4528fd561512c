#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

QT_BEGIN_NAMESPACE
class QAbstractBarSeries;
class QChart;
class QGraphicsSimpleTextItem;
class QValueAxis;
class QXYSeries;
QT_END_NAMESPACE

namespace Ui {

// The figures a chart writes on its bars and points, each as the list beside the chart shows the
// value ("12,345.50", not "12345.5"): the chart's own labels can only write a plain number. The
// captions stand where the chart would put its own (over a column, beside a bar, in the middle of
// a stacked part, over a point) and follow the chart as it is resized; the value axis is given
// the room above the highest value for its caption to show whole. Every figure is written:
// figures too wide to stand level side by side stand upright, and where even so they would run
// into each other they are set smaller.
class ChartValueCaptions : public QObject {
    Q_OBJECT
public:
    // Made a child of the chart and gone with it.
    explicit ChartValueCaptions(QChart *chart);

    // One list of captions per bar set, in the set's order of values.
    void addBars(QAbstractBarSeries *bars, const QList<QStringList> &captionsPerSet);
    void addPoints(QXYSeries *points, const QStringList &captions, const QColor &colour);
    // For a chart whose series are filled again.
    void clear();

    // The room across that a figure standing upright takes in the least size figures are set
    // in: a line of the figures' font.
    static qreal leastLineAcross();

    // The captions as drawn, in series then value order, with where each stands on the chart.
    QStringList texts() const;
    QList<QGraphicsSimpleTextItem *> items() const;

private:
    struct Caption {
        QGraphicsSimpleTextItem *item;
        QPointer<QAbstractBarSeries> bars;
        QPointer<QXYSeries> points;
        int set;
        int index;
    };

    QGraphicsSimpleTextItem *makeItem(const QString &text, const QColor &colour);
    void place();
    void makeRoomForTheCaptions();
    QRectF barRect(const QAbstractBarSeries *bars, int set, int index) const;
    QPointF positionFor(const Caption &caption) const;
    bool standsUpright(const Caption &caption) const;
    static bool shows(const Caption &caption);
    void keepApart();
    void takeShape(bool upright, qreal pointSize);
    qsizetype figuresOverOthers() const;
    QPointF insidePlot(QPointF position, QSizeF size) const;

    QChart *m_chart;
    QList<Caption> m_captions;
    bool m_placing = false;
    // The figures up columns and over points stand upright, too wide to stand level side by side.
    bool m_upright = false;
    // The size the figures are set in where they have their room.
    qreal m_pointSize = 9;
};

} // namespace Ui
