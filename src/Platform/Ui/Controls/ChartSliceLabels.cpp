#include "Platform/Ui/Controls/ChartSliceLabels.h"

#include <QChart>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QHash>
#include <QPieSeries>
#include <QPieSlice>
#include <QScopedValueRollback>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QtMath>
#include <algorithm>
#include <cmath>
#include <vector>

namespace Ui {

namespace {

// The properties of a slice that keep its group's name and its figure whole.
constexpr char SliceGroupName[] = "groupName";
constexpr char SliceFigure[] = "figure";
// A slice whose name the ring had no room for: shown only while the slice is pointed at.
constexpr char SliceNameLeftOut[] = "nameLeftOut";
// The smallest ring drawn, as a share of the plot's smaller side.
constexpr double SmallestPie = 0.2;
// Before the chart first lays out its plot: what it keeps on either side.
constexpr int ChartMargin = 20;
// The narrowest plot tried for names standing apart: a small ring and a few letters a side.
constexpr int SmallestWidthTried = 100;


// The gap the chart leaves between the ring and the start of a name's arm.
constexpr double ArmGap = 5;
// The chart places a name a pixel or two off where its arm says: two names closer than this
// may touch.
constexpr double LabelGap = 3;

// How far a slice's name reaches sideways from the ring's centre, for a ring of a radius: its
// arm starts beside the slice's middle, just off the ring, runs a share of the radius further,
// and the name stands on from its end: to the right on the right half of the ring, to the left
// on the left half and at the very bottom (a single whole slice has its name under the ring).
struct SliceName {
    double across; // sin of the arm's angle: 0 at the top and bottom, 1 at the right, -1 at the left
    double down;   // -cos of the arm's angle: -1 at the top, 1 at the bottom
    double arm;    // the arm's length as a share of the radius
    int width;     // the name's width in pixels
    bool onTheLeft;

    double reach(double radius) const { return std::abs(across) * (radius * (1 + arm) + ArmGap) + width; }
};

// A label of several lines is kept as HTML, its lines parted by "<br>".
QStringList labelLines(const QString &label)
{
    if (!label.contains(QLatin1String("<br>")))
        return {label};
    QStringList lines;
    for (const QString &line : label.split(QStringLiteral("<br>")))
        lines << QTextDocumentFragment::fromHtml(line).toPlainText();
    return lines;
}

// The width the chart gives a slice's label: its widest line and a margin.
int labelWidth(const QPieSlice *slice, const QString &label)
{
    const QFontMetrics metrics(slice->labelFont());
    int widest = 0;
    for (const QString &line : labelLines(label))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest + 8;
}

// A slice's label in one of its shapes: the name and figure on one line; the name broken at the
// space nearest its middle, the figure after its second line; or that, each line cut to `room`
// pixels (the figure always whole).
enum class LabelShape { OneLine, TwoLines, Shortened, ShortenedOneLine };

QString sliceLabel(const QPieSlice *slice, LabelShape shape, int room = 0)
{
    const QString name = slice->property(SliceGroupName).toString();
    const QString figure = QStringLiteral(": ") + slice->property(SliceFigure).toString();
    if (shape == LabelShape::OneLine)
        return name + figure;
    if (shape == LabelShape::ShortenedOneLine) {
        const QFontMetrics metrics(slice->labelFont());
        return metrics.elidedText(name, Qt::ElideRight, std::max(0, room - 8 - metrics.horizontalAdvance(figure))) + figure;
    }
    QString first, last = name;
    qsizetype best = -1;
    for (qsizetype at = name.indexOf(QLatin1Char(' ')); at > 0; at = name.indexOf(QLatin1Char(' '), at + 1))
        if (best < 0 || std::abs(at - name.size() / 2) < std::abs(best - name.size() / 2))
            best = at;
    if (best > 0) {
        first = name.left(best);
        last = name.mid(best + 1);
    }
    if (shape == LabelShape::Shortened) {
        const QFontMetrics metrics(slice->labelFont());
        const int text = std::max(0, room - 8);
        first = metrics.elidedText(first, Qt::ElideRight, text);
        last = metrics.elidedText(last, Qt::ElideRight, std::max(0, text - metrics.horizontalAdvance(figure)));
    }
    if (first.isEmpty())
        return last + figure;
    return first.toHtmlEscaped() + QStringLiteral("<br>") + (last + figure).toHtmlEscaped();
}

std::vector<SliceName> sliceNames(const QPieSeries *series, bool wholeLabels = false)
{
    std::vector<SliceName> names;
    for (const QPieSlice *slice : series->slices()) {
        // Clockwise from the top, as the chart places the arms; it turns one pointing nearly
        // straight down ten degrees off the bottom.
        double angle = std::fmod(slice->startAngle() + slice->angleSpan() / 2, 360.0);
        if (angle < 0)
            angle += 360;
        if (angle > 170 && angle < 180)
            angle = 170;
        else if (angle > 180 && angle < 190)
            angle = 190;
        const QString label = wholeLabels ? sliceLabel(slice, LabelShape::OneLine) : slice->label();
        names.push_back({std::sin(qDegreesToRadians(angle)), -std::cos(qDegreesToRadians(angle)), slice->labelArmLengthFactor(),
                         labelWidth(slice, label), angle >= 180});
    }
    return names;
}

// How far the ring and its names reach to the left and to the right of its centre.
struct Reach {
    double left;
    double right;
    double whole() const { return left + right; }
};

Reach reachOf(const std::vector<SliceName> &names, double radius)
{
    Reach reach{radius, radius};
    for (const SliceName &name : names)
        (name.onTheLeft ? reach.left : reach.right) = std::max(name.onTheLeft ? reach.left : reach.right, name.reach(radius));
    return reach;
}

// Where a label stands down the chart around a ring of the radius: the end of its arm, which
// its last line stands on; and its height.
double armEnd(const SliceName &name, double radius)
{
    return name.down * (radius * (1 + name.arm) + ArmGap);
}

double labelHeight(const QPieSlice *slice)
{
    return labelLines(slice->label()).size() * QFontMetricsF(slice->labelFont()).lineSpacing();
}

// The slices whose labels stand over another's on their side of a ring of the radius: of each
// two, the one nearer the top or the bottom of the ring, which a longer arm takes away from the
// other.
QList<QPieSlice *> crowdedLabels(const QPieSeries *series, double radius)
{
    const QList<QPieSlice *> slices = series->slices();
    const std::vector<SliceName> names = sliceNames(series);
    QList<QPieSlice *> crowded;
    for (qsizetype a = 0; a < slices.size(); ++a)
        for (qsizetype b = 0; b < slices.size(); ++b) {
            const SliceName &upper = names[size_t(a)], &lower = names[size_t(b)];
            if (a == b || upper.onTheLeft != lower.onTheLeft || armEnd(upper, radius) > armEnd(lower, radius))
                continue;
            if (!slices.at(a)->isLabelVisible() || !slices.at(b)->isLabelVisible())
                continue;
            if (armEnd(lower, radius) - labelHeight(slices.at(b)) - LabelGap >= armEnd(upper, radius))
                continue;
            QPieSlice *outer = std::abs(upper.down) > std::abs(lower.down) ? slices.at(a) : slices.at(b);
            if (!crowded.contains(outer))
                crowded << outer;
        }
    return crowded;
}

// The slices whose labels, around a ring of the radius, stand past the plot's top or bottom
// (`reach` from the ring's middle): the chart draws those cut to nothing, their arms bare.
QList<QPieSlice *> labelsPastTheEdges(const QPieSeries *series, double radius, double reach)
{
    const QList<QPieSlice *> slices = series->slices();
    const std::vector<SliceName> names = sliceNames(series);
    QList<QPieSlice *> past;
    for (qsizetype i = 0; i < slices.size(); ++i) {
        const double end = armEnd(names[size_t(i)], radius);
        if (slices.at(i)->isLabelVisible() && (end - labelHeight(slices.at(i)) < -reach || end > reach))
            past << slices.at(i);
    }
    return past;
}

// The arm the chart gives a label, and the longest a crowded label is given, as shares of the
// ring's radius.
constexpr double OwnArm = 0.15;
constexpr double LongestArm = 0.75;
constexpr double ArmStep = 0.1;

// A slice's names are read down to this size.
constexpr double LeastLabelPointSize = 6;
constexpr char SliceOwnLabelSize[] = "ownLabelSize";

// The size the chart gave a slice's name, before any fitting.
double ownLabelSize(QPieSlice *slice)
{
    if (!slice->property(SliceOwnLabelSize).isValid())
        slice->setProperty(SliceOwnLabelSize, slice->labelFont().pointSizeF());
    return slice->property(SliceOwnLabelSize).toDouble();
}

void setLabelSize(QPieSlice *slice, double size)
{
    ownLabelSize(slice);
    QFont font = slice->labelFont();
    if (font.pointSizeF() != size) {
        font.setPointSizeF(size);
        slice->setLabelFont(font);
    }
}

// A label stands on its arm's end, over the arm. Labels of two lines on one side of a small ring
// run into the next one's (three small slices in a row): each of two that would overlap around
// a ring of the radius is set on one line, cut short to its room.
void keepLabelsApart(QPieSeries *series, double width, double radius)
{
    const QList<QPieSlice *> slices = series->slices();
    for (int round = 0; round < slices.size(); ++round) {
        const std::vector<SliceName> names = sliceNames(series);
        const auto armEnd = [&](qsizetype i) { return names[size_t(i)].down * (radius * (1 + names[size_t(i)].arm) + ArmGap); };
        const auto height = [&](qsizetype i) {
            return labelLines(slices.at(i)->label()).size() * QFontMetricsF(slices.at(i)->labelFont()).lineSpacing();
        };
        bool moved = false;
        for (qsizetype a = 0; a < slices.size(); ++a)
            for (qsizetype b = 0; b < slices.size(); ++b) {
                if (a == b || names[size_t(a)].onTheLeft != names[size_t(b)].onTheLeft || armEnd(a) > armEnd(b))
                    continue;
                // b stands lower: its top must stay under a's arm.
                if (armEnd(b) - height(b) >= armEnd(a))
                    continue;
                for (qsizetype i : {a, b})
                    if (labelLines(slices.at(i)->label()).size() > 1) {
                        const double room = width / 2 - std::abs(names[size_t(i)].across) * (radius * (1 + names[size_t(i)].arm) + ArmGap);
                        slices.at(i)->setLabel(sliceLabel(slices.at(i), LabelShape::ShortenedOneLine, int(room)));
                        moved = true;
                    }
            }
        if (!moved)
            return;
    }
}

// The slices' names as they fit beside the smallest ring in the plot's width: all on one line
// where they fit so (the ring standing off the middle if need be); else each name on one line
// where it fits its half of the width, else broken over two lines, else cut short to its half,
// its figure whole and the whole label in its tool tip (as the bars' names). The chart itself
// would cut a name it cannot place to "CRUSHED LIMESTONE 3/4..." and lose its figure.
std::vector<SliceName> shapeSliceLabels(QPieSeries *series, double width, double smallestRadius)
{
    const QList<QPieSlice *> slices = series->slices();
    const auto setLabel = [](QPieSlice *slice, const QString &label) {
        if (slice->label() != label)
            slice->setLabel(label);
    };
    for (QPieSlice *slice : slices)
        setLabel(slice, sliceLabel(slice, LabelShape::OneLine));
    std::vector<SliceName> names = sliceNames(series);
    if (reachOf(names, smallestRadius).whole() <= width)
        return names;
    for (qsizetype i = 0; i < slices.size(); ++i) {
        QPieSlice *slice = slices.at(i);
        SliceName placed = names.at(size_t(i));
        // The name's room on its side of the ring, beyond its arm.
        const double room = width / 2 - std::abs(placed.across) * (smallestRadius * (1 + placed.arm) + ArmGap);
        for (LabelShape shape : {LabelShape::OneLine, LabelShape::TwoLines, LabelShape::Shortened}) {
            const QString label = sliceLabel(slice, shape, int(room));
            setLabel(slice, label);
            if (labelWidth(slice, label) <= room)
                break;
        }
    }
    return sliceNames(series);
}

} // namespace

ChartSliceLabels::ChartSliceLabels(QChart *chart, QPieSeries *series, double ringSize, double holeSize)
    : QObject(chart), m_chart(chart), m_series(series), m_ringSize(ringSize), m_holeSize(holeSize), m_marginsWithoutNote(chart->margins())
{
    connect(chart, &QChart::plotAreaChanged, this, &ChartSliceLabels::fit);
    connect(series, &QPieSeries::hovered, this, &ChartSliceLabels::showNamePointedAt);
}

void ChartSliceLabels::nameSlice(QPieSlice *slice, const QString &name, const QString &figure)
{
    slice->setProperty(SliceGroupName, name);
    slice->setProperty(SliceFigure, figure);
    slice->setLabel(name + QStringLiteral(": ") + figure);
    slice->setLabelVisible(true);
    slice->setLabelPosition(QPieSlice::LabelOutside);
}

int ChartSliceLabels::widthForNames(int ringDiameter) const
{
    // Sized for the names on one line each, as they are shaped in it afterwards.
    const std::vector<SliceName> names = sliceNames(m_series, true);
    if (names.empty())
        return 0;
    return int(std::ceil(reachOf(names, ringDiameter / 2.0).whole())) + besidePlot() + ChartMargin;
}

void ChartSliceLabels::fit()
{
    const QRectF plot = m_chart->plotArea();
    if (m_fitting || plot.width() <= 0 || plot.height() <= 0)
        return;
    const QScopedValueRollback<bool> fitting(m_fitting, true);
    sayLeftOut(fitIn(plot.width(), plot.height()) ? 0 : leaveOutCrowdedNames(plot.width(), plot.height()));
    QTimer::singleShot(0, this, &ChartSliceLabels::tellWholeNames);
}

bool ChartSliceLabels::fitIn(double width, double height)
{
    const QList<QPieSlice *> slices = m_series->slices();
    // Every name is tried again: in another size the ring may have room for those left out.
    for (QPieSlice *slice : slices) {
        slice->setProperty(SliceNameLeftOut, false);
        slice->setLabelVisible(true);
    }
    const double own = slices.isEmpty() ? 0 : ownLabelSize(slices.first());
    for (double size = own;; size -= 0.5) {
        for (QPieSlice *slice : slices)
            setLabelSize(slice, size);
        const double radius = layOut(width, height);
        if (size - 0.5 < LeastLabelPointSize || crowdedLabels(m_series, radius).isEmpty())
            break;
    }
    // Still over each other in the least size: of each two, the label nearer the top or the bottom
    // stands on a longer arm, further from the other.
    for (QPieSlice *slice : slices)
        slice->setLabelArmLengthFactor(OwnArm);
    for (int round = 0; round < slices.size(); ++round) {
        bool longer = false;
        for (QPieSlice *slice : crowdedLabels(m_series, layOut(width, height)))
            if (slice->labelArmLengthFactor() + ArmStep <= LongestArm) {
                slice->setLabelArmLengthFactor(slice->labelArmLengthFactor() + ArmStep);
                longer = true;
            }
        if (!longer)
            break;
        // The ring laid out again around the arms as they now stand.
        layOut(width, height);
    }
    return crowdedLabels(m_series, layOut(width, height)).isEmpty();
}

int ChartSliceLabels::leaveOutCrowdedNames(double width, double height)
{
    // The ring stands in the middle of the plot, whose edges bound the names the chart draws.
    const auto crowdedOrPast = [&] {
        const double radius = layOut(width, height);
        return crowdedLabels(m_series, radius) + labelsPastTheEdges(m_series, radius, height / 2);
    };
    int leftOut = 0;
    for (QList<QPieSlice *> crowded = crowdedOrPast(); !crowded.isEmpty(); crowded = crowdedOrPast()) {
        QPieSlice *smallest = *std::min_element(crowded.cbegin(), crowded.cend(), [](const QPieSlice *a, const QPieSlice *b) { return a->value() < b->value(); });
        smallest->setProperty(SliceNameLeftOut, true);
        smallest->setLabelVisible(false);
        ++leftOut;
    }
    return leftOut;
}

void ChartSliceLabels::sayLeftOut(int count)
{
    if (count == 0) {
        if (m_leftOutNote)
            m_leftOutNote->hide();
        keepMargins(m_marginsWithoutNote);
        return;
    }
    if (!m_leftOutNote) {
        m_leftOutNote = new QGraphicsTextItem(m_chart);
        m_leftOutNote->setDefaultTextColor(m_chart->titleBrush().color());
    }
    m_leftOutNote->show();
    m_leftOutNote->setPlainText(count == 1 ? tr("1 name left out for want of room: point at a slice to read its name.")
                                           : tr("%1 names left out for want of room: point at a slice to read its name.").arg(count));
    // In lines as wide as the chart, a narrow one's too.
    m_leftOutNote->setTextWidth(std::max(50.0, m_chart->size().width() - 8));
    const QRectF note = m_leftOutNote->boundingRect();
    m_leftOutNote->setPos(4, m_chart->size().height() - note.height() - 2);
    // The note stands below the plot, never over the names under the ring.
    QMargins margins = m_marginsWithoutNote;
    margins.setBottom(margins.bottom() + int(std::ceil(note.height())) + 2);
    keepMargins(margins);
}

// Set once the chart's present layout is done: set while the chart lays its plot out (its
// names are fitted then), new margins would not lay it out again.
void ChartSliceLabels::keepMargins(const QMargins &margins)
{
    QTimer::singleShot(0, this, [this, margins] {
        if (m_chart->margins() != margins)
            m_chart->setMargins(margins);
    });
}

void ChartSliceLabels::showNamePointedAt(QPieSlice *slice, bool pointedAt)
{
    if (slice->property(SliceNameLeftOut).toBool())
        slice->setLabelVisible(pointedAt);
}

// The ring and its names laid out in the plot's size; the ring's radius.
double ChartSliceLabels::layOut(double width, double height)
{
    const double smaller = std::min(width, height);
    const std::vector<SliceName> names = shapeSliceLabels(m_series, width, SmallestPie * smaller / 2);
    // The largest ring, up to its design size, whose names fit the plot's width.
    double radius = m_ringSize * smaller / 2;
    if (reachOf(names, radius).whole() > width) {
        double least = 0, most = radius;
        while (most - least > 0.5) {
            const double middle = (least + most) / 2;
            (reachOf(names, middle).whole() > width ? most : least) = middle;
        }
        radius = least;
    }
    const double pie = std::clamp(2 * radius / smaller, SmallestPie, m_ringSize);
    keepLabelsApart(m_series, width, pie * smaller / 2);
    // The hole keeps its share of the ring (a hole as large as the pie leaves nothing drawn).
    m_series->setHoleSize(pie * m_holeSize / m_ringSize);
    m_series->setPieSize(pie);
    // In the middle where both sides have their room; else the room left over shared evenly.
    const Reach reach = reachOf(names, pie * smaller / 2);
    double centre = 0.5;
    if (std::max(reach.left, reach.right) * 2 > width)
        centre = std::clamp((reach.left + (width - reach.whole()) / 2) / width, 0.0, 1.0);
    m_series->setHorizontalPosition(centre);
    return pie * smaller / 2;
}

// A label cut short reads whole in its tool tip.
void ChartSliceLabels::tellWholeNames()
{
    QGraphicsScene *scene = m_chart->scene();
    if (!scene)
        return;
    QHash<QString, QString> whole;
    for (const QPieSlice *slice : m_series->slices())
        whole.insert(labelLines(slice->label()).join(QLatin1Char('\n')), sliceLabel(slice, LabelShape::OneLine));
    for (QGraphicsItem *item : scene->items())
        if (auto *label = qgraphicsitem_cast<QGraphicsTextItem *>(item)) {
            const QString drawn = label->toPlainText().replace(QChar::LineSeparator, QLatin1Char('\n')).replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
            if (const auto found = whole.constFind(drawn); found != whole.constEnd())
                label->setToolTip(found->compare(drawn) == 0 ? QString() : *found);
        }
}

int ChartSliceLabels::besidePlot() const
{
    const QRectF plot = m_chart->plotArea();
    return plot.width() > 0 ? int(m_chart->size().width() - plot.width()) : 2 * ChartMargin;
}

int ChartSliceLabels::leastWidthApart(int most)
{
    const QRectF plot = m_chart->plotArea();
    if (m_series->slices().isEmpty() || plot.height() <= 0)
        return 0;
    // Worked out again only for other names or another height (the user drags beside it).
    QStringList names{QString::number(int(plot.height())), QString::number(most)};
    for (const QPieSlice *slice : m_series->slices())
        names << sliceLabel(slice, LabelShape::OneLine) << QString::number(slice->value());
    if (names == m_leastFor)
        return m_least;
    // Each width tried lays the names out; they are laid out again in the chart's own after.
    constexpr int Step = 10;
    const int beside = besidePlot();
    m_least = most;
    {
        const QScopedValueRollback<bool> fitting(m_fitting, true);
        for (int width = SmallestWidthTried; width + beside < most; width += Step)
            if (fitIn(width, plot.height())) {
                m_least = width + beside;
                break;
            }
    }
    m_leastFor = names;
    fit();
    return m_least;
}
} // namespace Ui
