#pragma once

#include <QString>

class QLabel;
class QWidget;
namespace Ui {
class LayoutGroup;
class LayoutItem;
}

// The pieces the weighing screens lay their weight panel out with, alike on each screen: the
// panel's row under the ticket's commands, the columns in it (the live weight and its bar, the
// ticket's figures), the figures' labels and the items whose control says what it is.

// A row that only arranges its items: no caption and no frame (a frame's margins would push the
// screen past a 768-pixel screen's height). Its caption names it where the operator customises
// the layout.
Ui::LayoutGroup *AddPlainRow(Ui::LayoutGroup *parent, const char *name, const QString &caption = QStringLiteral("New Group"));

// A column that only arranges its items, as a plain row does.
Ui::LayoutGroup *AddPlainColumn(Ui::LayoutGroup *parent, const char *name, const QString &caption = QStringLiteral("New Group"));

// An item whose control says what it is; its caption, not shown, names it where the operator
// customises the layout.
Ui::LayoutItem *AddBareItem(Ui::LayoutGroup *group, const char *name, const char *caption, QWidget *control);

// The weight panel ("dxLayoutGroupWeight"): a plain row of the ticket's side that the screen
// fills with the live weight and, beside it, a column of the ticket's figures.
Ui::LayoutGroup *AddWeightPanel(Ui::LayoutGroup *ticketSide);

// A figure of the weight panel (tare, net, allowed, over/under): bold fixed-width digits to the
// right, in a width of their own, so that the panel keeps its width as the figures change.
QLabel *MakeWeightFigure(const char *name, QWidget *parent);
