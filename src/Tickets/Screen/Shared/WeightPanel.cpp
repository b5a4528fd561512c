/*
 * Builds the groups, items and figure labels that a weight panel is laid out from. Rows and
 * columns differ only in direction and share one helper, which turns off the caption and the
 * frame. Each function adds to the parent it is given and returns the new object, so that the
 * caller can fill or adjust it.
 */
#include "Tickets/Screen/Shared/WeightPanel.h"

#include <QLabel>

#include "Platform/Ui/Layout/LayoutControl.h"
#include "Tickets/Screen/Shared/WeighingControls.h"

namespace {

Ui::LayoutGroup *plainGroup(Ui::LayoutGroup *parent, const char *name, const QString &caption, Ui::LayoutGroup::Direction direction)
{
    Ui::LayoutGroup *group = parent->addGroup(QLatin1String(name), caption);
    group->setDirection(direction);
    group->setCaptionVisible(false);
    group->setShowBorder(false);
    return group;
}

} // namespace

Ui::LayoutGroup *AddPlainRow(Ui::LayoutGroup *parent, const char *name, const QString &caption)
{
    return plainGroup(parent, name, caption, Ui::LayoutGroup::Direction::Horizontal);
}

Ui::LayoutGroup *AddPlainColumn(Ui::LayoutGroup *parent, const char *name, const QString &caption)
{
    return plainGroup(parent, name, caption, Ui::LayoutGroup::Direction::Vertical);
}

Ui::LayoutItem *AddBareItem(Ui::LayoutGroup *group, const char *name, const char *caption, QWidget *control)
{
    Ui::LayoutItem *item = group->addItem(QLatin1String(name), QLatin1String(caption), control);
    item->setCaptionVisible(false);
    return item;
}

Ui::LayoutGroup *AddWeightPanel(Ui::LayoutGroup *ticketSide)
{
    return AddPlainRow(ticketSide, "dxLayoutGroupWeight");
}

QLabel *MakeWeightFigure(const char *name, QWidget *parent)
{
    // The parent owns the label, as Qt deletes children with their parent.
    auto *label = Named(new QLabel(parent), name);
    QFont font(QStringLiteral("Courier New"));
    font.setBold(true);
    font.setPointSize(14);
    label->setFont(font);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // A minimum and not a fixed width: a longer figure can still widen the label.
    label->setMinimumWidth(110);
    return label;
}
