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

// Where the letters of a code turn to figures or back ("CRUSHEDLIMESTONE|34A"), a site reads
// the two as two words.
bool turnsAt(const QString &name, qsizetype at)
{
    const QChar before = name.at(at - 1), after = name.at(at);
    return before.isLetterOrNumber() && after.isLetterOrNumber() && before.isDigit() != after.isDigit();
}

// The name's words, each with the space, hyphen or slash that ends it.
QStringList wordsOf(const QString &name)
{
    QStringList words;
    qsizetype from = 0;
    for (qsizetype at = 0; at < name.size(); ++at) {
        if (at > from && turnsAt(name, at)) {
            words << name.mid(from, at - from);
            from = at;
        }
        if (endsAWord(name.at(at))) {
            words << name.mid(from, at + 1 - from);
            from = at + 1;
        }
    }
    if (from < name.size())
        words << name.mid(from);
    return words;
}

qreal lineWidth(const QString &line, const QFontMetricsF &metrics)
{
    return metrics.horizontalAdvance(line.trimmed());
}

// A text cut to the width with "…"; a width too narrow even for the mark leaves the mark alone.
QString shortened(const QString &text, qreal width, const QFontMetricsF &metrics)
{
    const QString cut = metrics.elidedText(text, Qt::ElideRight, width);
    return cut.contains(QChar(0x2026)) ? cut : QString(QChar(0x2026));
}

// The name's lines within the width: whole words while they fit side by side. A word wider than
// the width alone stands on its own line, shortened to it where shortening is allowed: a word
// broken over two lines ("CRUSHE" over "D") reads as two words, a shortened one reads as the
// start of the name, which its tool tip gives whole.
QStringList linesOf(const QString &name, qreal width, const QFontMetricsF &metrics, bool shortenWords)
{
    QStringList lines;
    QString line;
    for (const QString &word : wordsOf(name)) {
        if (!line.isEmpty() && lineWidth(line + word, metrics) > width) {
            lines << line;
            line.clear();
        }
        if (line.isEmpty() && shortenWords && lineWidth(word, metrics) > width) {
            lines << shortened(word.trimmed(), width, metrics);
            continue;
        }
        line += word;
    }
    if (!line.isEmpty())
        lines << line;
    return lines;
}

enum class Wrap { OneLine, AtWords, ShortenedWords, ShortenedLine };

// A name shortened to fewer letters than these ("C...") names nothing among its neighbours.
constexpr int LeastLettersShortened = 4;

int lettersOf(const QString &line)
{
    int letters = 0;
    for (const QChar character : line)
        letters += character.isLetterOrNumber() ? 1 : 0;
    return letters;
}

// The names as the axis draws them (rich text): each on one line, its lines within the width,
// or on one line shortened to it. None where a name would be shortened past reading.
QStringList shaped(const QStringList &names, Wrap wrap, qreal width, const QFont &font)
{
    const QFontMetricsF metrics(font);
    QStringList result;
    for (const QString &name : names) {
        if (wrap == Wrap::OneLine) {
            result << name.toHtmlEscaped();
            continue;
        }
        const QStringList lines = wrap == Wrap::ShortenedLine && lineWidth(name, metrics) > width ? QStringList{shortened(name, width, metrics)}
                                                              : linesOf(name, width, metrics, wrap == Wrap::ShortenedWords);
        QStringList escaped;
        for (const QString &line : lines) {
            if (line.contains(QChar(0x2026)) && lettersOf(line) < LeastLettersShortened)
                return {};
            escaped << line.trimmed().toHtmlEscaped();
        }
        result << escaped.join(QStringLiteral("<br>"));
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
    // A word is shortened only where it is wider than its room even in the least size.
    const qreal largest = wrap == Wrap::ShortenedWords || wrap == Wrap::ShortenedLine ? least : font.pointSizeF();
    for (qreal size = largest; size >= least; size -= 0.5) {
        const QFont tried = sized(font, size);
        const QStringList lines = shaped(names, wrap, lineRoom(upright ? room.height() : room.width()), tried);
        if (lines.isEmpty())
            continue;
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
    // From the top of the plot to the legend below it, or to the chart's own margin (without the
    // room made for names drawn by hand, which is the axis' room).
    const QLegend *legend = m_chart->legend();
    const qreal bottom = legend && legend->isVisible() && legend->alignment() == Qt::AlignBottom
                             ? legend->geometry().top() + m_chart->margins().bottom() - m_margins.bottom()
                             : m_chart->size().height() - m_margins.bottom();
    return bottom - m_chart->plotArea().top();
}

qreal ChartCategoryLabels::layoutWidth() const
{
    return m_chart->size().width() - m_margins.left() - m_margins.right();
}

void ChartCategoryLabels::show(const QStringList &names, const QFont &font, int angle)
{
    const QScopedValueRollback shaping(m_shaping, true);
    dropDrawnNames();
    // The axis keeps one category of each name: two shortened alike stay two, apart by a mark
    // that takes no room (else the bars of the second stand with the first).
    m_shown.clear();
    for (QString name : names) {
        while (m_shown.contains(name))
            name += QChar(0x200B);
        m_shown << name;
    }
    if (m_axis->categories() != m_shown)
        m_axis->setCategories(m_shown);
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

qreal ChartCategoryLabels::leastLineAcross(const QFont &font)
{
    return largestName({QStringLiteral("M")}, sized(font, LeastPointSize)).height();
}

void ChartCategoryLabels::fitIn(QSizeF room, qreal uprightAcross)
{
    const qreal base = m_font.pointSizeF();
    const qreal littleSmaller = std::max(LeastPointSize, base * LittleSmaller);
    struct Shape {
        qreal least;
        Wrap wrap;
        bool upright;
    };
    // Level and a little smaller, wrapped at its words, upright, then as small as is read: on
    // one line, wrapped at its words (level, then upright), and only then with a word too wide
    // alone shortened, or the name shortened upright on one line.
    const Shape shapes[] = {{littleSmaller, Wrap::OneLine, false},         {littleSmaller, Wrap::AtWords, false},
                            {LeastPointSize, Wrap::OneLine, true},          {LeastPointSize, Wrap::OneLine, false},
                            {LeastPointSize, Wrap::AtWords, false},         {LeastPointSize, Wrap::AtWords, true},
                            {LeastPointSize, Wrap::ShortenedWords, false},  {LeastPointSize, Wrap::ShortenedWords, true},
                            {LeastPointSize, Wrap::ShortenedLine, true}};
    for (const Shape &shape : shapes) {
        if (shape.upright && uprightAcross <= 0)
            continue;
        QFont font = m_font;
        const QSizeF shapesRoom = shape.upright ? QSizeF(uprightAcross, room.height()) : room;
        if (const QStringList names = largestFitting(m_names, shape.wrap, font, shape.least, shapesRoom, shape.upright); !names.isEmpty()) {
            return show(names, font, shape.upright ? -90 : 0);
        }
    }
    // No room for the names whole: each is cut to its room and reads whole in its tool tip;
    // along the foot they stand upright, where the axis' height leaves a name its first words
    // (level, many names would be cut to nothing). A chart not yet on screen has no room of its
    // own yet: its names wait whole for it.
    const QFont least = sized(m_font, LeastPointSize);
    if (!onScreen())
        return show(shaped(m_names, Wrap::OneLine, room.width(), least), least, 0);
    drawAtBars();
}

void ChartCategoryLabels::dropDrawnNames()
{
    qDeleteAll(m_drawn);
    m_drawn.clear();
    if (!m_axis->labelsVisible())
        m_axis->setLabelsVisible(true);
    if (m_chart->margins() != m_margins.toMargins())
        m_chart->setMargins(m_margins.toMargins());
}

void ChartCategoryLabels::drawAtBars()
{
    const bool along = m_axis->orientation() == Qt::Horizontal;
    const QRectF plot = m_chart->plotArea();
    // Each name has its bar's whole pitch across, not the axis' share less its padding.
    const qreal pitch = (along ? plot.width() : plot.height()) / m_names.size();
    const qreal across = along ? AxisShare * layoutHeight() : AxisShare * layoutWidth();
    if (m_axis->labelsVisible())
        m_axis->setLabelsVisible(false);
    placeAtBars(pitch, across);
}

void ChartCategoryLabels::placeAtBars(qreal pitch, qreal across)
{
    // The largest size, down to the least read, in which a line fits the bar's pitch.
    QFont font = sized(m_font, LeastPointSize);
    for (qreal size = m_font.pointSizeF(); size > LeastPointSize; size -= 0.5)
        if (largestName({QStringLiteral("M")}, sized(m_font, size)).height() <= pitch) {
            font = sized(m_font, size);
            break;
        }
    const QFontMetricsF metrics(font);
    const bool along = m_axis->orientation() == Qt::Horizontal;
    QStringList lines;
    qreal longest = 0;
    for (const QString &name : std::as_const(m_names)) {
        lines << (lineWidth(name, metrics) > lineRoom(across) ? shortened(name, lineRoom(across), metrics) : name);
        longest = std::max(longest, largestName({lines.back().toHtmlEscaped()}, font).width());
    }
    // The room beside the plot, which the hidden axis labels no longer take.
    constexpr qreal Gap = 3;
    QMarginsF margins = m_margins;
    if (along)
        margins.setBottom(m_margins.bottom() + longest + Gap);
    else
        margins.setLeft(m_margins.left() + longest + Gap);
    if (m_chart->margins() != margins.toMargins())
        m_chart->setMargins(margins.toMargins());
    while (m_drawn.size() > m_names.size())
        delete m_drawn.takeLast();
    while (m_drawn.size() < m_names.size())
        m_drawn << new QGraphicsTextItem(m_chart);
    const QRectF plot = m_chart->plotArea();
    for (qsizetype at = 0; at < m_names.size(); ++at) {
        QGraphicsTextItem *text = m_drawn.at(at);
        text->document()->setDocumentMargin(LabelMargin);
        text->setFont(font);
        text->setDefaultTextColor(m_axis->labelsBrush().color());
        text->setPlainText(lines.at(at));
        text->setToolTip(lines.at(at) == m_names.at(at) ? QString() : m_names.at(at));
        const QSizeF size = text->boundingRect().size();
        // Upright names read upwards and end at the axis, as the axis' own upright names.
        if (along) {
            text->setRotation(-90);
            text->setPos(plot.left() + (at + 0.5) * pitch - size.height() / 2, plot.bottom() + Gap + size.width());
        } else {
            // Lying bars are drawn from the foot of the axis up, as the axis names them.
            const qreal middle = plot.bottom() - (at + 0.5) * pitch;
            text->setPos(plot.left() - Gap - size.width(), middle - size.height() / 2);
        }
    }
}

void ChartCategoryLabels::fit()
{
    if (m_names.isEmpty() || m_chart->plotArea().isEmpty() || m_shaping)
        return;
    // The size the chart's theme gave the names, before any fitting.
    if (!m_fontTaken) {
        m_font = m_axis->labelsFont();
        m_margins = m_chart->margins().toMarginsF();
        m_fontTaken = true;
    }
    // The chart gives each name the length of the axis (the plot's side) over two more than the
    // names, and the axis at most its share of the chart.
    const qreal shares = m_names.size() + 2;
    const QRectF plot = m_chart->plotArea();
    // Across, the chart measures a name standing upright without the margins of its rich text.
    if (m_axis->orientation() == Qt::Horizontal)
        fitIn(QSizeF(plot.width() / shares - Padding, AxisShare * layoutHeight() - Padding), plot.width() / shares - Padding + 2 * LabelMargin + 1);
    else
        fitIn(QSizeF(AxisShare * layoutWidth() - Padding, plot.height() / shares - Padding), 0);
}

} // namespace Ui
