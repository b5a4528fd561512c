#pragma once

#include <QHash>
#include <QStringList>
#include <functional>

class QObject;
class TDMLookupTables;
namespace Data {
class DataSource;
}
namespace Ui {
class EditRepositoryItem;
class GridColumn;
class GridLayoutView;
class GridTableView;
} // namespace Ui

// The rules a per-table column set-up applies by field name after the standard builder: name
// lists (matched without regard to letter case) that make columns read-only, check boxes or
// hidden, and single-name rules (matched exactly) run in the order given, each on its column.
struct TQGridColumnRules {
    using Rule = std::function<void(Ui::GridColumn *)>;
    QStringList readOnly;
    QStringList checkBoxes;
    QStringList hidden;
    QList<QPair<QString, Rule>> single;

    void add(const QString &fieldName, Rule rule) { single << qMakePair(fieldName, std::move(rule)); }
    // The same rule for several field names.
    void add(std::initializer_list<const char *> fieldNames, const Rule &rule);
    // Walks the view's columns in order and applies the rules, then the standard check-box
    // settings to every column whose own editor is a check box.
    void apply(Ui::GridTableView *view) const;
    void apply(Ui::GridLayoutView *view) const;
    void apply(const QList<Ui::GridColumn *> &columns) const;
};

// The selection options several set-ups re-apply: selection check boxes, multi-select, persistent.
void ApplySelectionOptions(Ui::GridTableView *view);
void ShowGroupByBox(Ui::GridTableView *view, bool shown);

// Rules of the set-ups.
TQGridColumnRules::Rule EditorRule(Ui::EditRepositoryItem *item);
// The editor found by component name among the owner's components; none found clears the item,
// so the column keeps its own editor.
TQGridColumnRules::Rule OwnerEditorRule(QObject *owner, const char *itemName);
TQGridColumnRules::Rule CheckBoxRule();
TQGridColumnRules::Rule HiddenRule();
TQGridColumnRules::Rule VisibleRule(bool visible);
TQGridColumnRules::Rule ReadOnlyRule();
// An editor of the shared lookup lists; none while the lists are not made.
TQGridColumnRules::Rule LookupTablesRule(Ui::EditRepositoryItem *TDMLookupTables::*item);
// The shared measurement-unit lookup and the check combo box of the tax rates.
TQGridColumnRules::Rule UnitLookupRule();
TQGridColumnRules::Rule TaxCheckComboRule();
// A flag stored as 1 or 0 read as "Yes" or "No": for lists the user only reads and ticks rows of,
// where a check box in a cell would look like one more thing to tick.
TQGridColumnRules::Rule YesNoTextRule();
// The material columns that hold a key of another list (ticket table, units, source, tax rates)
// shown by that list's words: what the material list and every check list of materials share.
void AddMaterialLookupRules(TQGridColumnRules &rules);

// The data source of that exact name among the owner's own components.
Data::DataSource *OwnedDataSource(QObject *owner, const QString &name);
