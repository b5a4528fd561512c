#include "Platform/Ui/Controls/ChartCategoryLabels.h"

#include <QBarCategoryAxis>
#include <QChart>
#include <QLegend>
#include <QScopedValueRollback>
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
// A shorter name broken in two ("GRA" over "VEL") reads as two words: it is set smaller instead.
constexpr qsizetype LeastBroken = 8;

// The size of the largest name in the font, measured as the chart lays its labels out (as rich
// text within a text item's own margins).
QSizeF largestName(const QStringList &names, const QFont &font)
{
    QTextDocument document;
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

// Where a name breaks over two lines: at the space, hyphen or slash nearest its middle, else
// where its letters turn to figures or back ("CRUSHEDLIMESTONE|34A"), else in its middle.
qsizetype breakOf(const QString &name)
{
    const qsizetype middle = name.size() / 2;
    qsizetype best = -1;
    const auto nearer = [middle, &best](qsizetype at) {
        if (at > 0 && (best < 0 || std::abs(at - middle) < std::abs(best - middle)))
            best = at;
    };
    for (qsizetype at = 1; at < name.size(); ++at)
        if (name.at(at - 1) == QLatin1Char(' ') || name.at(at - 1) == QLatin1Char('-') || name.at(at - 1) == QLatin1Char('/'))
            nearer(at);
    if (best > 0 && best >= name.size() / 4 && best <= name.size() * 3 / 4)
        return best;
    best = -1;
    for (qsizetype at = 1; at < name.size(); ++at)
        if (name.at(at - 1).isDigit() != name.at(at).isDigit())
            nearer(at);
    if (best > 0 && best >= name.size() / 4 && best <= name.size() * 3 / 4)
        return best;
    return middle;
}

// The names as the axis draws them: on one line, or each broken over two.
QStringList shaped(const QStringList &names, bool twoLines)
{
    QStringList result;
    for (const QString &name : names) {
        const QString plain = name.toHtmlEscaped();
        if (!twoLines || name.size() < LeastBroken) {
            result << plain;
            continue;
        }
        const qsizetype at = breakOf(name);
        result << name.left(at).trimmed().toHtmlEscaped() + QStringLiteral("<br>") + name.mid(at).trimmed().toHtmlEscaped();
    }
    return result;
}

// The largest size, from the font's own down to the least given, in which every name fits the
// room across and up (a name standing upright turns its width up); 0 where none does.
qreal largestFitting(const QStringList &names, const QFont &font, qreal least, QSizeF room, bool upright)
{
    for (qreal size = font.pointSizeF(); size >= least; size -= 0.5) {
        QSizeF name = largestName(names, sized(font, size));
        if (upright)
            name.transpose();
        if (name.width() <= room.width() && name.height() <= room.height())
            return size;
    }
    return 0;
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
    if (m_axis->categories() != names)
        m_axis->setCategories(names);
    if (m_axis->labelsFont() != font)
        m_axis->setLabelsFont(font);
    if (m_axis->labelsAngle() != angle)
        m_axis->setLabelsAngle(angle);
}

void ChartCategoryLabels::fitIn(QSizeF room, bool mayStandUpright)
{
    const qreal base = m_font.pointSizeF();
    const qreal littleSmaller = std::max(LeastPointSize, base * LittleSmaller);
    struct Shape {
        qreal least;
        bool twoLines;
        bool upright;
    };
    // Level and a little smaller, broken over two lines, upright, then as small as is read.
    const Shape shapes[] = {{littleSmaller, false, false}, {littleSmaller, true, false}, {LeastPointSize, false, true},
                            {LeastPointSize, true, false}};
    for (const Shape &shape : shapes) {
        if (shape.upright && !mayStandUpright)
            continue;
        const QStringList names = shaped(m_names, shape.twoLines);
        if (const qreal size = largestFitting(names, m_font, shape.least, room, shape.upright); size > 0)
            return show(names, sized(m_font, size), shape.upright ? -90 : 0);
    }
    show(shaped(m_names, true), sized(m_font, LeastPointSize), 0);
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
    // The chart gives each name the length of the axis over two more than the names, and the
    // axis at most its share of the chart.
    const qreal shares = m_names.size() + 2;
    if (m_axis->orientation() == Qt::Horizontal)
        fitIn(QSizeF(layoutWidth() / shares - Padding, AxisShare * layoutHeight() - Padding), true);
    else
        fitIn(QSizeF(AxisShare * layoutWidth() - Padding, layoutHeight() / shares - Padding), false);
}

} // namespace Ui
