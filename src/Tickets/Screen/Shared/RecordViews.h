#pragma once

#include <QHash>
#include <QString>
#include <functional>

#include "Grids/InitVerticalGrid.h"

class QObject;
class QWidget;
namespace Ui {
class LayoutControl;
class LayoutItem;
class VerticalGrid;
}

// The record inspector beside a weighing screen's ticket: one inspector per kind of record, built
// on the first focus of its field and kept for the life of the screen, shown one at a time in the
// screen's inspector area.
namespace RecordInspectors {

// Takes whatever the place shows out of it, hidden and handed back to the keeper (the screen,
// which keeps its inspectors).
void Empty(Ui::LayoutItem *place, QWidget *keeper);

// An inspector of the rows the set-up function gives, bound to the owner's list, with the
// standard options and no navigation buttons; named after the kind.
Ui::VerticalGrid *Build(const QString &kind, const TInitVerticalGridProc &setUp, QObject *owner);

// Shows the kind's inspector in the place, made by build when the kind has none yet, in one
// layout update. A build that fails keeps nothing for the kind (the next focus builds again),
// ends the update and passes the error on.
Ui::VerticalGrid *Show(Ui::LayoutControl *layout, Ui::LayoutItem *place, QWidget *keeper, QHash<QString, Ui::VerticalGrid *> &inspectors,
                       const QString &kind, const std::function<Ui::VerticalGrid *()> &build);

} // namespace RecordInspectors
