/*
 * Turns a cell value into an icon in two steps: iconIndexFor tests the value against the stops,
 * and presetIcon looks the index up in the lamps. The -1 for a value without an icon passes
 * through presetIcon as a null icon, so iconFor needs no test of its own.
 */
#include "Platform/Ui/Grid/Table/GridIconSetRule.h"

#include <QColor>
#include <QPainter>
#include <QPixmap>

namespace Ui {

namespace {

QIcon lamp(const QColor &colour)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour.darker(160), 1));
    painter.setBrush(colour);
    painter.drawEllipse(QRectF(2.5, 2.5, 11, 11));
    return QIcon(pixmap);
}

// Drawn once: the model asks for a cell's icon on every paint.
const QList<QIcon> &trafficLights()
{
    static const QList<QIcon> lamps{lamp(QColor(0xd9, 0x30, 0x25)), lamp(QColor(0xf2, 0xb5, 0x0f)), lamp(QColor(0x2e, 0xa0, 0x43))};
    return lamps;
}

} // namespace

bool GridIconSetRule::IsKnownPreset(const QString &presetName)
{
    return presetName == QLatin1String("3TrafficLights1");
}

int GridIconSetRule::iconIndexFor(const QVariant &value) const
{
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (value.isNull() || !ok || stops.isEmpty())
        return -1;
    // With stops 0, 33 and 67, all greater or equal, 50 fails 67 and meets 33, giving icon 1; 10
    // meets neither and gives 0. The value of stop 0 is never compared.
    for (qsizetype i = stops.size() - 1; i >= 1; --i) {
        const GridIconSetStop &stop = stops.at(i);
        if (stop.greaterOrEqual ? number >= stop.value : number > stop.value)
            return int(i);
    }
    return 0;
}

QIcon GridIconSetRule::presetIcon(int index) const
{
    if (!IsKnownPreset(presetName) || index < 0 || index >= trafficLights().size())
        return {};
    return trafficLights().at(index);
}

QIcon GridIconSetRule::iconFor(const QVariant &value) const
{
    return presetIcon(iconIndexFor(value));
}

} // namespace Ui
