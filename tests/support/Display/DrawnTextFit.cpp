#include "support/Display/DrawnTextFit.h"

#include <QChartView>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include "Platform/Ui/Controls/Gauge.h"
#include "Platform/Ui/Navigation/TileControl.h"
#include "support/Display/FitTexts.h"

namespace Fit {

namespace {

// A name shortened to its first letter or two ("C...") names nothing among its neighbours.
constexpr int LeastLettersShortened = 4;

int readableLetters(const QString &text)
{
    int letters = 0;
    for (const QChar character : text)
        letters += character.isLetterOrNumber() ? 1 : 0;
    return letters;
}

// The run of letters and digits that ends just before `at`, or starts at it.
QString wordBefore(const QString &text, qsizetype at)
{
    qsizetype from = at;
    while (from > 0 && text.at(from - 1).isLetterOrNumber())
        --from;
    return text.mid(from, at - from);
}

QString wordFrom(const QString &text, qsizetype at)
{
    qsizetype to = at;
    while (to < text.size() && text.at(to).isLetterOrNumber())
        ++to;
    return text.mid(at, to - at);
}

// Where a text drawn over lines breaks a word: a line wrapped between two letters, or a line
// ended by hand inside a word its whole text (the tool tip) writes in one piece ("CRUSHE" over
// "D" of "CRUSHED LIMESTONE"). The word so broken, or nothing.
QString wordBrokenIn(const QGraphicsTextItem *text)
{
    const QString whole = text->toolTip();
    for (QTextBlock block = text->document()->begin(); block.isValid(); block = block.next()) {
        const QTextLayout *layout = block.layout();
        const QString line = block.text();
        for (int at = 1; layout && at < layout->lineCount(); ++at) {
            const qsizetype start = layout->lineAt(at).textStart();
            if (start <= 0 || start >= line.size())
                continue;
            const QChar last = line.at(start - 1);
            // Letters turning to figures end a word ("CRUSHEDLIMESTONE" over "34A").
            const auto turns = [](QChar before, QChar after) { return before.isDigit() != after.isDigit(); };
            if (last.isLetterOrNumber() && line.at(start).isLetterOrNumber() && !turns(last, line.at(start)))
                return wordBefore(line, start) + wordFrom(line, start);
            if (last == QChar::LineSeparator && !whole.isEmpty()) {
                const QString before = wordBefore(line, start - 1), after = wordFrom(line, start);
                if (!before.isEmpty() && !after.isEmpty() && !turns(before.back(), after.front()) && whole.contains(before + after))
                    return before + after;
            }
        }
    }
    return {};
}

// Where a text stands on the chart: its letters, without the margin a rich text keeps around them.
QRectF inkRect(const QGraphicsItem *item)
{
    QRectF rect = item->boundingRect();
    if (const auto *text = dynamic_cast<const QGraphicsTextItem *>(item)) {
        const qreal margin = text->document()->documentMargin();
        rect.adjust(margin, margin, -margin, -margin);
    }
    return item->sceneTransform().mapRect(rect);
}

} // namespace

// A chart draws its names and values in its scene, and shortens one it cannot place whole
// within its plot to "No Mater..." (a name shortened that reads whole in its tool tip is no
// fault); it breaks a name over lines, which must be where its words end; and a text drawn
// over another (a bar's "18,000.00" over the axis' "17,000.00", a slice's name over the next
// one's beside the ring) reads as neither.
void DrawnTextFit::checkChartTexts(const QChartView *chart)
{
    if (!chart->scene())
        return;
    QList<std::pair<QString, QRectF>> texts;
    for (const QGraphicsItem *item : chart->scene()->items()) {
        if (!item->isVisible())
            continue;
        QString shown;
        if (const auto *text = dynamic_cast<const QGraphicsTextItem *>(item)) {
            shown = text->toPlainText();
            if (shown.endsWith(QStringLiteral("...")) || shown.contains(Ellipsis)) {
                if (text->toolTip().isEmpty() || text->toolTip() == shown)
                    m_report.add(QStringLiteral("cut"), chart, shown, QStringLiteral("a chart's text shortened to fit"));
                else if (readableLetters(shown) < LeastLettersShortened)
                    m_report.add(QStringLiteral("cut"), chart, shown, QStringLiteral("shortened past reading, whole only in its tool tip"));
            }
            if (const QString broken = wordBrokenIn(text); !broken.isEmpty())
                m_report.add(QStringLiteral("broken"), chart, shown, QStringLiteral("\"%1\" broken over two lines").arg(broken));
        } else if (const auto *simple = dynamic_cast<const QGraphicsSimpleTextItem *>(item)) {
            shown = simple->text();
        }
        // A figure (a bar's quantity, a step of its axis) or a name (a slice's, beside the ring).
        if (!shown.trimmed().isEmpty())
            texts.append({shown.trimmed(), inkRect(item)});
    }
    for (qsizetype a = 0; a < texts.size(); ++a)
        for (qsizetype b = a + 1; b < texts.size(); ++b) {
            const QRectF both = texts.at(a).second & texts.at(b).second;
            if (both.width() > 1 && both.height() > 1)
                m_report.add(QStringLiteral("overlap"), chart, texts.at(a).first, QStringLiteral("drawn over \"%1\"").arg(texts.at(b).first));
        }
}

// A gauge shows a reading the operator weighs by: shown in part, by the panels around it or by
// a page scrolled over it, its digits are cut (a six read as a zero). Wholly out of view it is
// reached as any content is.
void DrawnTextFit::checkGauge(const Ui::GaugeControl *gauge)
{
    const QRect whole(gauge->mapTo(m_report.window(), QPoint(0, 0)), gauge->size());
    const QRect shown = m_report.visibleRect(gauge) & whole;
    const QString reading = gauge->scales().isEmpty() ? QString() : gauge->scales().first()->text();
    if (!shown.isEmpty() && shown != whole)
        m_report.add(QStringLiteral("cut"), gauge, reading,
            QStringLiteral("%1 x %2 px of the gauge shown, it has %3 x %4").arg(shown.width()).arg(shown.height()).arg(whole.width()).arg(whole.height()));
    else if (gauge->height() < gauge->minimumHeight() || gauge->width() < gauge->minimumWidth())
        m_report.add(QStringLiteral("cut"), gauge, reading,
            QStringLiteral("%1 x %2 px, needs %3 x %4").arg(gauge->width()).arg(gauge->height()).arg(gauge->minimumWidth()).arg(gauge->minimumHeight()));
}

// A tile's caption at its foot and, on a tile that cannot open, the hint why at its head:
// each word within the tile's width, and the two within its height without meeting.
void DrawnTextFit::checkTile(const Ui::TileItem *tile)
{
    const QString text = tile->text();
    const QRect room = tile->captionRect();
    const QFontMetrics metrics(tile->captionFont());
    if (!wordsFitTile(tile, text, metrics, room.width()))
        return;
    const int high = metrics.boundingRect(room, Qt::AlignLeft | Qt::AlignBottom | Qt::TextWordWrap, text).height();
    if (high > room.height()) {
        m_report.add(QStringLiteral("cut"), tile, text, QStringLiteral("needs %1 px high, has %2").arg(high).arg(room.height()));
        return;
    }
    const QString hint = tile->unavailableHint();
    if (tile->isEnabled() || hint.isEmpty())
        return;
    const QRect hintRoom = tile->hintRect();
    const QFontMetrics hintMetrics(tile->fittedHintFont());
    if (!wordsFitTile(tile, hint, hintMetrics, hintRoom.width()))
        return;
    const int hintHigh = hintMetrics.boundingRect(hintRoom, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, hint).height();
    if (hintHigh > hintRoom.height() - high)
        m_report.add(QStringLiteral("cut"), tile, hint,
            QStringLiteral("needs %1 px high above the caption's %2, has %3").arg(hintHigh).arg(high).arg(hintRoom.height()));
}

bool DrawnTextFit::wordsFitTile(const Ui::TileItem *tile, const QString &text, const QFontMetrics &metrics, int width)
{
    for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        if (metrics.horizontalAdvance(word) > width) {
            m_report.add(QStringLiteral("cut"), tile, text, QStringLiteral("\"%1\" needs %2 px, has %3").arg(word).arg(metrics.horizontalAdvance(word)).arg(width));
            return false;
        }
    return true;
}

} // namespace Fit
