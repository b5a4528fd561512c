#include "Platform/Ui/Controls/ChartCategoryLabels.h"

#include <QBarCategoryAxis>
#include <QChart>
#include <QLegend>
#include <QScopedValueRollback>
#include <QFontMetricsF>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QGraphicsView>
#include <QTimer>
#include <QTextDocument>
#include <algorithm>

namespace Ui {

namespace {

// What the chart keeps around a name inside its room, with a pixel or two to spare for rounding.
constexpr qreal Padding = 10;
// The chart gives an axis at most this share of its height (along the foot) or width (beside).
constexpr qreal AxisShare = 0.4;
// Names set smaller than this are no longer read at a glance; names give up at most this share
// of their size before they take another shape.
constexpr qreal LeastPointSize = 6;
constexpr qreal LittleSmaller = 0.8;

// The margin the chart keeps around the rich text of each of its labels.
constexpr qreal LabelMargin = 0.5;

// The size of the largest name in the font, measured as the chart lays its labels out (as rich
// text within the margins of the chart's labels).
QSizeF largestName(const QStringList &names, const QFont &font)
{
    QTextDocument document;
    document.setDocumentMargin(LabelMargin);
    document.setDefaultFont(font);
    QSizeF largest;
    for (const QString &name : names) {
        document.setHtml(name);
        largest = largest.expandedTo(document.size());
    }
    return largest;
}

QFont sized(QFont font, qreal pointSize)
{
    font.setPointSizeF(pointSize);
    return font;
}

// Whether a line may end after this character: a site writes its names in words joined by
// spaces, hyphens and slashes ("PIT-RUN GRAVEL 3/4"), and reads a name broken there as whole.
bool endsAWord(QChar character)
{
    return character == QLatin1Char(' ') || character == QLatin1Char('-') || character == QLatin1Char('/');
}

// The name's words, each with the space, hyphen or slash that ends it.
QStringList wordsOf(const QString &name)
{
    QStringList words;
    qsizetype from = 0;
    for (qsizetype at = 0; at < name.size(); ++at)
        if (endsAWord(name.at(at))) {
            words << name.mid(from, at + 1 - from);
            from = at + 1;
        }
    if (from < name.size())
        words << name.mid(from);
    return words;
}

qreal lineWidth(const QString &line, const QFontMetricsF &metrics)
{
    return metrics.horizontalAdvance(line.trimmed());
}

// A word wider than the room alone, in pieces that each fit: broken where its letters turn to
// figures ("CRUSHEDLIMESTONE|34A") when both sides fit, else after the last letter that fits.
QStringList piecesOf(QString word, qreal width, const QFontMetricsF &metrics)
{
    QStringList pieces;
    while (lineWidth(word, metrics) > width && word.size() > 1) {
        qsizetype fits = 1;
        while (fits < word.size() && lineWidth(word.left(fits + 1), metrics) <= width)
            ++fits;
        qsizetype at = fits;
        for (qsizetype turn = fits; turn > fits / 2; --turn)
            if (word.at(turn - 1).isDigit() != word.at(turn).isDigit()) {
                at = turn;
                break;
            }
        pieces << word.left(at);
        word = word.mid(at);
    }
    return pieces << word;
}

// The name's lines within the width: whole words while they fit side by side; a word is broken
// only where it alone is wider than the width and breaking inside words is allowed.
QStringList linesOf(const QString &name, qreal width, const QFontMetricsF &metrics, bool insideWords)
{
    QStringList lines;
    QString line;
    for (const QString &word : wordsOf(name)) {
        if (!line.isEmpty() && lineWidth(line + word, metrics) > width) {
            lines << line;
            line.clear();
        }
        if (line.isEmpty() && insideWords && lineWidth(word, metrics) > width) {
            QStringList pieces = piecesOf(word, width, metrics);
            line = pieces.takeLast();
            lines << pieces;
            continue;
        }
        line += word;
    }
    if (!line.isEmpty())
        lines << line;
    return lines;
}

enum class Wrap { OneLine, AtWords, InsideWords };

// The names as the axis draws them (rich text): each on one line, or its lines within the width.
QStringList shaped(const QStringList &names, Wrap wrap, qreal width, const QFont &font)
{
    const QFontMetricsF metrics(font);
    QStringList result;
    for (const QString &name : names) {
        if (wrap == Wrap::OneLine) {
            result << name.toHtmlEscaped();
            continue;
        }
        QStringList lines;
        for (const QString &line : linesOf(name, width, metrics, wrap == Wrap::InsideWords))
            lines << line.trimmed().toHtmlEscaped();
        result << lines.join(QStringLiteral("<br>"));
    }
    return result;
}

// A name cut to the width with "...": only where no shape shows it whole.
QStringList elided(const QStringList &names, qreal width, const QFont &font)
{
    const QFontMetricsF metrics(font);
    QStringList result;
    for (const QString &name : names) {
        QString cut = metrics.elidedText(name, Qt::ElideRight, width).toHtmlEscaped();
        // The axis keeps one category of each name: two cut alike stay two, apart by a mark
        // that takes no room.
        while (result.contains(cut))
            cut += QChar(0x200B);
        result << cut;
    }
    return result;
}

// The width a line may take within a name's room: the label's margins stand beside it.
qreal lineRoom(qreal roomWidth)
{
    return roomWidth - 2 * LabelMargin - 1;
}

// The largest size, from the font's own down to the least given, in which every name fits the
// room across and up in the given wrap (a name standing upright turns its width up), with the
// names so shaped; no names where none does.
QStringList largestFitting(const QStringList &names, Wrap wrap, QFont &font, qreal least, QSizeF room, bool upright)
{
    // A word is broken only where it is wider than its room even in the least size.
    const qreal largest = wrap == Wrap::InsideWords ? least : font.pointSizeF();
    for (qreal size = largest; size >= least; size -= 0.5) {
        const QFont tried = sized(font, size);
        const QStringList lines = shaped(names, wrap, lineRoom(upright ? room.height() : room.width()), tried);
        QSizeF name = largestName(lines, tried);
        if (upright)
            name.transpose();
        if (name.width() <= room.width() && name.height() <= room.height()) {
            font = tried;
            return lines;
        }
    }
    return {};
}

} // namespace

void ChartCategoryLabels::keepWhole(QChart *chart, QBarCategoryAxis *axis)
{
    new ChartCategoryLabels(chart, axis);
}

ChartCategoryLabels::ChartCategoryLabels(QChart *chart, QBarCategoryAxis *axis) : QObject(axis), m_chart(chart), m_axis(axis)
{
    setObjectName(QStringLiteral("ChartCategoryLabels"));
    m_names = axis->categories();
    connect(chart, &QChart::plotAreaChanged, this, &ChartCategoryLabels::fit);
    connect(axis, &QBarCategoryAxis::categoriesChanged, this, [this] {
        if (m_shaping)
            return;
        m_names = m_axis->categories();
        fit();
    });
}

qreal ChartCategoryLabels::layoutHeight() const
{
    // From the top of the plot to the legend below it, or to the chart's margin.
    const QLegend *legend = m_chart->legend();
    const qreal bottom = legend && legend->isVisible() && legend->alignment() == Qt::AlignBottom ? legend->geometry().top()
                                                                                                 : m_chart->size().height() - m_chart->margins().bottom();
    return bottom - m_chart->plotArea().top();
}

qreal ChartCategoryLabels::layoutWidth() const
{
    return m_chart->size().width() - m_chart->margins().left() - m_chart->margins().right();
}

void ChartCategoryLabels::show(const QStringList &names, const QFont &font, int angle)
{
    const QScopedValueRollback shaping(m_shaping, true);
    m_shown = names;
    if (m_axis->categories() != names)
        m_axis->setCategories(names);
    if (m_axis->labelsFont() != font)
        m_axis->setLabelsFont(font);
    if (m_axis->labelsAngle() != angle)
        m_axis->setLabelsAngle(angle);
    // The axis writes its labels as it lays itself out, after this.
    QTimer::singleShot(0, this, &ChartCategoryLabels::tellWholeNames);
}

void ChartCategoryLabels::tellWholeNames()
{
    if (!m_chart->scene())
        return;
    QStringList shownPlain;
    QTextDocument document;
    for (const QString &name : std::as_const(m_shown)) {
        document.setHtml(name);
        shownPlain << document.toPlainText();
    }
    for (QGraphicsItem *item : m_chart->scene()->items())
        if (auto *label = qgraphicsitem_cast<QGraphicsTextItem *>(item))
            if (const qsizetype at = shownPlain.indexOf(label->toPlainText()); at >= 0 && at < m_names.size())
                label->setToolTip(m_names.at(at));
}

bool ChartCategoryLabels::onScreen() const
{
    const QGraphicsScene *scene = m_chart->scene();
    if (!scene)
        return false;
    for (const QGraphicsView *view : scene->views())
        if (view->isVisible())
            return true;
    return false;
}

qreal ChartCategoryLabels::lengthForNames(qsizetype names, const QFont &font)
{
    const QFont smaller = sized(font, std::max(LeastPointSize, font.pointSizeF() * LittleSmaller));
    return (names + 2) * (largestName({QStringLiteral("M")}, smaller).height() + Padding);
}

void ChartCategoryLabels::fitIn(QSizeF room, bool mayStandUpright)
{
    const qreal base = m_font.pointSizeF();
    const qreal littleSmaller = std::max(LeastPointSize, base * LittleSmaller);
    struct Shape {
        qreal least;
        Wrap wrap;
        bool upright;
    };
    // Level and a little smaller, wrapped at its words, upright, then as small as is read: on
    // one line, wrapped at its words, and only then broken inside a word too wide alone.
    const Shape shapes[] = {{littleSmaller, Wrap::OneLine, false}, {littleSmaller, Wrap::AtWords, false},
                            {LeastPointSize, Wrap::OneLine, true},  {LeastPointSize, Wrap::OneLine, false},
                            {LeastPointSize, Wrap::AtWords, false}, {LeastPointSize, Wrap::InsideWords, false}};
    for (const Shape &shape : shapes) {
        if (shape.upright && !mayStandUpright)
            continue;
        QFont font = m_font;
        if (const QStringList names = largestFitting(m_names, shape.wrap, font, shape.least, room, shape.upright); !names.isEmpty()) {
            return show(names, font, shape.upright ? -90 : 0);
        }
    }
    // No room for the names whole: each is cut to its room and reads whole in its tool tip. A
    // chart not yet on screen has no room of its own yet: its names wait whole for it.
    const QFont least = sized(m_font, LeastPointSize);
    if (!onScreen())
        return show(shaped(m_names, Wrap::OneLine, room.width(), least), least, 0);
    show(elided(m_names, lineRoom(room.width()), least), least, 0);
}

void ChartCategoryLabels::fit()
{
    if (m_names.isEmpty() || m_chart->plotArea().isEmpty() || m_shaping)
        return;
    // The size the chart's theme gave the names, before any fitting.
    if (!m_fontTaken) {
        m_font = m_axis->labelsFont();
        m_fontTaken = true;
    }
    // The chart gives each name the length of the axis (the plot's side) over two more than the
    // names, and the axis at most its share of the chart.
    const qreal shares = m_names.size() + 2;
    const QRectF plot = m_chart->plotArea();
    if (m_axis->orientation() == Qt::Horizontal)
        fitIn(QSizeF(plot.width() / shares - Padding, AxisShare * layoutHeight() - Padding), true);
    else
        fitIn(QSizeF(AxisShare * layoutWidth() - Padding, plot.height() / shares - Padding), false);
}

} // namespace Ui
