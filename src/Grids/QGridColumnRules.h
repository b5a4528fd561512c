#pragma once

#include <QHash>
#include <QStringList>
#include <functional>

namespace Ui {
class GridColumn;
class GridTableView;
} // namespace Ui

// The rules a per-table column set-up applies by field name after the standard builder: name
// lists (matched without regard to letter case) that make columns read-only, check boxes or
// hidden, and single-name rules (matched exactly) run in the order given, each on its column.
struct TQGridColumnRules {
    QStringList readOnly;
    QStringList checkBoxes;
    QStringList hidden;
    QList<QPair<QString, std::function<void(Ui::GridColumn *)>>> single;

    void add(const QString &fieldName, std::function<void(Ui::GridColumn *)> rule) { single << qMakePair(fieldName, std::move(rule)); }
    // Walks the view's columns in order and applies the rules, then the standard check-box
    // settings to every column whose own editor is a check box.
    void apply(Ui::GridTableView *view) const;
};

// The selection options several set-ups re-apply: selection check boxes, multi-select, persistent.
void ApplySelectionOptions(Ui::GridTableView *view);
