#include "Platform/Ui/Controls/ChartValueCaptions.h"

#include <QFontMetricsF>
#include <QAbstractBarSeries>
#include <QBarSet>
#include <QBrush>
#include <QChart>
#include <QFont>
#include <QGraphicsSimpleTextItem>
#include <QValueAxis>
#include <QXYSeries>
#include <algorithm>
#include <cmath>

namespace Ui {

namespace {

// The gap between a bar's end or a point and its caption.
constexpr qreal Gap = 3;
// The name under which a value axis keeps the highest value its owner gave it, before any room
// was added for the captions.
constexpr char OwnersMaximum[] = "ChartValueCaptionsOwnersMaximum";

bool isHorizontal(const QAbstractBarSeries *bars)
{
    return bars->type() == QAbstractSeries::SeriesTypeHorizontalBar || bars->type() == QAbstractSeries::SeriesTypeHorizontalStackedBar;
}

bool isStacked(const QAbstractBarSeries *bars)
{
    return bars->type() == QAbstractSeries::SeriesTypeStackedBar || bars->type() == QAbstractSeries::SeriesTypeHorizontalStackedBar;
}

// Where a part of a stacked bar starts: positive values stack up from 0, negative ones down.
qreal stackedBase(const QAbstractBarSeries *bars, int set, int index)
{
    const QList<QBarSet *> sets = bars->barSets();
    const qreal value = sets.at(set)->at(index);
    qreal base = 0;
    for (int below = 0; below < set; ++below) {
        const qreal other = sets.at(below)->at(index);
        if ((other >= 0) == (value >= 0))
            base += other;
    }
    return base;
}

} // namespace

ChartValueCaptions::ChartValueCaptions(QChart *chart) : QObject(chart), m_chart(chart)
{
    setObjectName(QStringLiteral("ChartValueCaptions"));
    connect(chart, &QChart::plotAreaChanged, this, &ChartValueCaptions::place);
}

QGraphicsSimpleTextItem *ChartValueCaptions::makeItem(const QString &text, const QColor &colour)
{
    auto *item = new QGraphicsSimpleTextItem(text, m_chart);
    // The size each figure starts from whenever the captions take their shape anew.
    if (const qreal size = item->font().pointSizeF(); size > 0)
        m_pointSize = size;
    item->setBrush(colour);
    // Over the bars and the grid.
    item->setZValue(100);
    return item;
}

void ChartValueCaptions::addBars(QAbstractBarSeries *bars, const QList<QStringList> &captionsPerSet)
{
    const QList<QBarSet *> sets = bars->barSets();
    for (int set = 0; set < sets.size() && set < captionsPerSet.size(); ++set)
        for (int index = 0; index < sets.at(set)->count() && index < captionsPerSet.at(set).size(); ++index)
            m_captions.append({makeItem(captionsPerSet.at(set).at(index), sets.at(set)->labelColor()), bars, nullptr, set, index});
    place();
}

void ChartValueCaptions::addPoints(QXYSeries *points, const QStringList &captions, const QColor &colour)
{
    for (int index = 0; index < points->count() && index < captions.size(); ++index)
        m_captions.append({makeItem(captions.at(index), colour), nullptr, points, 0, index});
    place();
}

void ChartValueCaptions::clear()
{
    for (const Caption &caption : std::as_const(m_captions))
        delete caption.item;
    m_captions.clear();
}

QStringList ChartValueCaptions::texts() const
{
    QStringList result;
    for (const Caption &caption : m_captions)
        result << caption.item->text();
    return result;
}

QList<QGraphicsSimpleTextItem *> ChartValueCaptions::items() const
{
    QList<QGraphicsSimpleTextItem *> result;
    for (const Caption &caption : m_captions)
        result << caption.item;
    return result;
}

QRectF ChartValueCaptions::barRect(const QAbstractBarSeries *bars, int set, int index) const
{
    // As the chart lays its bars out: a category's bars share the bar width around its middle,
    // side by side, or one above the other where they stack.
    const qreal value = bars->barSets().at(set)->at(index);
    const qreal width = bars->barWidth();
    const qreal sets = std::max<qsizetype>(1, bars->count());
    qreal from = index - width / 2, to = index + width / 2, base = 0;
    if (isStacked(bars)) {
        base = stackedBase(bars, set, index);
    } else {
        from = index - width / 2 + set / sets * width;
        to = index - width / 2 + (set + 1) / sets * width;
    }
    auto *series = const_cast<QAbstractBarSeries *>(bars);
    if (isHorizontal(bars))
        return QRectF(m_chart->mapToPosition(QPointF(base, from), series), m_chart->mapToPosition(QPointF(base + value, to), series)).normalized();
    return QRectF(m_chart->mapToPosition(QPointF(from, base), series), m_chart->mapToPosition(QPointF(to, base + value), series)).normalized();
}

// Upright, a figure reads up a column (over it or in its stacked part); beside a lying bar it
// stays level, along the bar.
bool ChartValueCaptions::standsUpright(const Caption &caption) const
{
    return m_upright && (caption.points || (caption.bars && !isHorizontal(caption.bars)));
}

// The smallest size a figure is set in before it is no longer read at a glance, as the names
// under the bars.
constexpr qreal LeastPointSize = 6;

qreal ChartValueCaptions::leastLineAcross()
{
    // The figures are drawn in the font a drawn text starts with, the program's own.
    QFont font = QGraphicsSimpleTextItem().font();
    font.setPointSizeF(LeastPointSize);
    return QFontMetricsF(font).height();
}

// Figures over columns or points wider than the room between them would run into each other
// ("18,000.00" into "17,000.00"), and figures beside lying bars thinner than a line would stand
// one over the next. Every figure is written whatever its room: a site reads the day's loads and
// quantities off them. They stand level where they stand apart so; else the figures over columns
// and points stand upright, a line's height across; else they are set smaller, down to the least
// size read. Where even that leaves some over others, the shape with the fewest such stays.
void ChartValueCaptions::keepApart()
{
    struct Shape {
        bool upright;
        qreal pointSize;
    };
    QList<Shape> shapes{{false, m_pointSize}, {true, m_pointSize}};
    for (qreal size = m_pointSize - 0.5; size >= LeastPointSize; size -= 0.5)
        shapes.append({true, size});
    qsizetype best = 0, fewest = -1;
    for (qsizetype at = 0; at < shapes.size() && fewest != 0; ++at) {
        takeShape(shapes.at(at).upright, shapes.at(at).pointSize);
        if (const qsizetype over = figuresOverOthers(); fewest < 0 || over < fewest) {
            fewest = over;
            best = at;
        }
    }
    // The last shape tried stands; the one with the fewest over others where none stands apart.
    if (fewest != 0 && best != shapes.size() - 1)
        takeShape(shapes.at(best).upright, shapes.at(best).pointSize);
}

// The captions set in the size, upright or level, and placed so with the value axes' room.
void ChartValueCaptions::takeShape(bool upright, qreal pointSize)
{
    m_upright = upright;
    for (const Caption &caption : std::as_const(m_captions)) {
        QFont font = caption.item->font();
        if (font.pointSizeF() != pointSize) {
            font.setPointSizeF(pointSize);
            caption.item->setFont(font);
        }
        caption.item->setRotation(standsUpright(caption) ? -90 : 0);
    }
    makeRoomForTheCaptions();
    for (const Caption &caption : std::as_const(m_captions))
        if (caption.bars || caption.points)
            caption.item->setPos(positionFor(caption));
}

// How many of the captions shown stand over another.
qsizetype ChartValueCaptions::figuresOverOthers() const
{
    QList<QRectF> drawn;
    for (const Caption &caption : std::as_const(m_captions))
        if (shows(caption))
            drawn.append(caption.item->mapRectToParent(caption.item->boundingRect()));
    qsizetype over = 0;
    for (qsizetype a = 0; a < drawn.size(); ++a)
        for (qsizetype b = a + 1; b < drawn.size(); ++b)
            if (const QRectF both = drawn.at(a) & drawn.at(b); both.width() > 0.5 && both.height() > 0.5) {
                ++over;
                break;
            }
    return over;
}

bool ChartValueCaptions::shows(const Caption &caption)
{
    // A part of a stacked bar that holds nothing has no room for a figure.
    const bool empty = caption.bars && isStacked(caption.bars) && caption.bars->barSets().at(caption.set)->at(caption.index) == 0;
    return (caption.bars || caption.points) && !empty;
}

QPointF ChartValueCaptions::positionFor(const Caption &caption) const
{
    const QSizeF size = caption.item->boundingRect().size();
    const QRectF plot = m_chart->plotArea();
    // Upright, a caption reads from its foot up: it stands above its origin, its height across.
    const bool upright = standsUpright(caption);
    const qreal across = upright ? size.height() : size.width(), up = upright ? size.width() : size.height();
    // Over the first or the last column, a figure wider than its column stays over the plot,
    // clear of the axis' figures beside it.
    const auto overThePlot = [&](qreal middle) {
        const qreal left = middle - across / 2;
        return plot.width() >= across ? std::clamp(left, plot.left(), plot.right() - across) : left;
    };
    if (caption.points) {
        const QPointF point = m_chart->mapToPosition(caption.points->at(caption.index), caption.points);
        return QPointF(overThePlot(point.x()), point.y() - Gap - (upright ? 0 : up));
    }
    const QAbstractBarSeries *bars = caption.bars;
    const QRectF bar = barRect(bars, caption.set, caption.index);
    // Upright, the caption's foot is its origin: its letters stand above it.
    if (isStacked(bars))
        return insidePlot(bar.center() - QPointF(across / 2, up / 2), QSizeF(across, up)) + QPointF(0, upright ? up : 0);
    const bool negative = bars->barSets().at(caption.set)->at(caption.index) < 0;
    if (isHorizontal(bars))
        return QPointF(negative ? bar.left() - Gap - size.width() : bar.right() + Gap, bar.center().y() - size.height() / 2);
    if (upright)
        return QPointF(overThePlot(bar.center().x()), negative ? bar.bottom() + Gap + up : bar.top() - Gap);
    return QPointF(overThePlot(bar.center().x()), negative ? bar.bottom() + Gap : bar.top() - Gap - size.height());
}

// A caption in the middle of a part too thin for it (a load's "1" beside a ton's thousands)
// would stand over the axis and against the groups' names: it keeps inside the plot, a gap off
// its edges.
QPointF ChartValueCaptions::insidePlot(QPointF position, QSizeF size) const
{
    const QRectF room = m_chart->plotArea().adjusted(Gap, Gap, -Gap, -Gap);
    if (room.width() >= size.width())
        position.setX(std::clamp(position.x(), room.left(), room.right() - size.width()));
    if (room.height() >= size.height())
        position.setY(std::clamp(position.y(), room.top(), room.bottom() - size.height()));
    return position;
}

void ChartValueCaptions::makeRoomForTheCaptions()
{
    // The highest value each value axis shows, and the room its caption takes beyond it.
    struct Need {
        QValueAxis *axis;
        qreal highest;
        qreal room;
        bool horizontal;
    };
    QList<Need> needs;
    for (const Caption &caption : std::as_const(m_captions)) {
        QAbstractSeries *series = caption.bars ? static_cast<QAbstractSeries *>(caption.bars.data()) : caption.points.data();
        if (!series || (caption.bars && isStacked(caption.bars)))
            continue;
        const bool horizontal = caption.bars && isHorizontal(caption.bars);
        const QList<QAbstractAxis *> axes = m_chart->axes(horizontal ? Qt::Horizontal : Qt::Vertical, series);
        auto *axis = axes.isEmpty() ? nullptr : qobject_cast<QValueAxis *>(axes.first());
        if (!axis)
            continue;
        const qreal value = caption.bars ? caption.bars->barSets().at(caption.set)->at(caption.index) : caption.points->at(caption.index).y();
        const QSizeF size = caption.item->boundingRect().size();
        const bool alongTheValue = horizontal || standsUpright(caption);
        const qreal room = (alongTheValue ? size.width() : size.height()) + 2 * Gap;
        auto need = std::find_if(needs.begin(), needs.end(), [axis](const Need &n) { return n.axis == axis; });
        if (need == needs.end())
            needs.append({axis, value, room, horizontal});
        else if (value >= need->highest) {
            need->highest = value;
            need->room = std::max(need->room, room);
        }
    }
    for (const Need &need : std::as_const(needs)) {
        QValueAxis *axis = need.axis;
        if (!axis->property(OwnersMaximum).isValid())
            axis->setProperty(OwnersMaximum, axis->max());
        const qreal owners = axis->property(OwnersMaximum).toReal();
        const qreal plot = need.horizontal ? m_chart->plotArea().width() : m_chart->plotArea().height();
        if (need.highest <= 0 || plot <= need.room)
            continue;
        // The highest value stands that far short of the axis' end that its caption fits beyond.
        const qreal low = std::min<qreal>(0, axis->min());
        const qreal wanted = low + (need.highest - low) * plot / (plot - need.room);
        const qreal maximum = std::max(owners, wanted);
        if (!qFuzzyCompare(axis->max(), maximum))
            axis->setMax(maximum);
    }
}

void ChartValueCaptions::place()
{
    if (m_placing || m_chart->plotArea().isEmpty())
        return;
    m_placing = true;
    keepApart();
    for (const Caption &caption : std::as_const(m_captions))
        caption.item->setVisible(shows(caption));
    m_placing = false;
}

} // namespace Ui
