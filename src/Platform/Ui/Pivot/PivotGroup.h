#pragma once

#include <QFlags>
#include <QString>
#include <QVariant>
#include <vector>

namespace Ui {

// A group of the row or column tree of a pivot: the rows that share the values of the fields
// down to its level. The tree's root (level -1) is the grand total.
struct PivotGroup {
    QVariant value;
    QString text;  // the value as shown
    QString path;  // the values from the top level down to this one, which name it across rebuilds
    int level = -1;
    int index = 0; // position among its siblings, in their shown order
    int id = 0;    // position in its tree's list of groups
    PivotGroup *parent = nullptr;
    std::vector<PivotGroup *> children;
    bool expanded = true;

    bool isGrandTotal() const { return level < 0; }
    bool hasChildren() const { return !children.empty(); }
    // The group itself or its ancestor at that level.
    const PivotGroup *atLevel(int wanted) const
    {
        const PivotGroup *group = this;
        while (group && group->level > wanted)
            group = group->parent;
        return group && group->level == wanted ? group : nullptr;
    }
};

// Where a cell of a pivot stands: inside the groups, in a group's total or in a grand total.
// A cell's kind is the larger of its row's and its column's.
enum class PivotCellKind { Cross = 0x1, Total = 0x2, GrandTotal = 0x4 };
Q_DECLARE_FLAGS(PivotCellKinds, PivotCellKind)

} // namespace Ui

Q_DECLARE_OPERATORS_FOR_FLAGS(Ui::PivotCellKinds)
