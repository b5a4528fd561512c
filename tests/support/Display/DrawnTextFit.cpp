#include "support/Display/DrawnTextFit.h"

#include <QChartView>
#include <QGraphicsTextItem>

#include "Platform/Ui/Controls/Gauge.h"
#include "Platform/Ui/Navigation/TileControl.h"
#include "support/Display/FitTexts.h"

namespace Fit {

// A chart draws its names and values in its scene, and shortens one it cannot place whole
// within its plot to "No Mater...".
void DrawnTextFit::checkChartTexts(const QChartView *chart)
{
    if (!chart->scene())
        return;
    for (const QGraphicsItem *item : chart->scene()->items()) {
        const auto *text = dynamic_cast<const QGraphicsTextItem *>(item);
        if (!text || !text->isVisible())
            continue;
        const QString shown = text->toPlainText();
        if (shown.endsWith(QStringLiteral("...")) || shown.contains(Ellipsis))
            m_report.add(QStringLiteral("cut"), chart, shown, QStringLiteral("a chart's text shortened to fit"));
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
