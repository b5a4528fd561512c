/*
 * Turns a cell's value into an icon by threshold rules tied to columns. The collection asks the
 * rules of the cell's column in the order they were added; a rule finds the highest stop the value
 * reaches, and that stop's position picks the icon. The collection owns its rules and emits
 * changed after adding, removing or clearing them.
 */
#include "Platform/Ui/GridConditionalFormatting.h"

#include <QPainter>
#include <QPixmap>

#include "Platform/Data/Dataset.h"
#include "Platform/Ui/GridColumn.h"

namespace Ui {

namespace {

QIcon roundIcon(const QColor &colour)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(colour.darker(150));
    painter.setBrush(colour);
    painter.drawEllipse(QRectF(2, 2, 12, 12));
    return QIcon(pixmap);
}

// The icons of a preset, best first. Presets other than the traffic lights draw the same lights.
QList<QIcon> presetIcons(const QString &)
{
    static const QList<QIcon> lights = {roundIcon(QColor(0x2e, 0xa0, 0x43)), roundIcon(QColor(0xf2, 0xb1, 0x1b)),
                                        roundIcon(QColor(0xd1, 0x34, 0x38))};
    return lights;
}

} // namespace

GridIconSetRule::GridIconSetRule(GridColumn *column, QObject *parent) : QObject(parent), column(column) {}

// Stops may stand in any order: with stops 10, 50, 20 a value of 30 gives index 2, and 5 gives -1.
// Of equal stops the first wins.
int GridIconSetRule::iconIndexFor(const QVariant &value) const
{
    if (!value.isValid() || value.isNull())
        return -1;
    int best = -1;
    for (int i = 0; i < stops.size(); ++i) {
        if (Data::CompareValues(value, stops[i].value) < 0)
            continue;
        if (best < 0 || Data::CompareValues(stops[i].value, stops[best].value) > 0)
            best = i;
    }
    return best;
}

QIcon GridIconSetRule::iconFor(const QVariant &value) const
{
    const int index = iconIndexFor(value);
    const QList<QIcon> icons = presetIcons(preset);
    // A stop past the last of the three icons gives an empty icon, as does no stop reached.
    return index >= 0 && index < icons.size() ? icons[index] : QIcon();
}

QString GridIconSetRule::description() const
{
    QStringList values;
    for (const GridIconSetStop &stop : stops)
        values << stop.value.toString();
    return tr("Icon set %1 on %2: %3").arg(preset, column ? column->shownCaption() : QString(), values.join(QStringLiteral(", ")));
}

GridIconSetRule *GridConditionalFormatting::addIconSet(GridColumn *column)
{
    auto *rule = new GridIconSetRule(column, this);
    m_rules << rule;
    emit changed();
    return rule;
}

void GridConditionalFormatting::remove(GridIconSetRule *rule)
{
    // A rule not held here is neither deleted nor announced.
    if (m_rules.removeOne(rule)) {
        delete rule;
        emit changed();
    }
}

void GridConditionalFormatting::clear()
{
    qDeleteAll(m_rules);
    m_rules.clear();
    emit changed();
}

QIcon GridConditionalFormatting::iconFor(const GridColumn *column, const QVariant &value) const
{
    // A rule that yields no icon lets the column's next rule try.
    for (const GridIconSetRule *rule : m_rules)
        if (rule->column == column)
            if (QIcon icon = rule->iconFor(value); !icon.isNull())
                return icon;
    return {};
}

} // namespace Ui
