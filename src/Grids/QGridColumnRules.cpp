/*
 * Column settings are kept as rules keyed by field name and applied to the columns of a table or
 * layout view. Name lists cover the common cases, and single rules hold a function to run on a
 * matching column. The factory functions return such functions, which do their work when apply
 * runs and not when the rule is added. After applying, the view is told that its columns or items
 * have changed.
 */
#include "Grids/QGridColumnRules.h"

#include "Database/Lookups/DMLookupTables.h"
#include "Grids/InitVerticalGrid.h"
#include "Grids/QGridHelpers.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Ui/DataControls/EditRepository.h"
#include "Platform/Ui/Grid/GridColumn.h"
#include "Platform/Ui/Grid/GridLayoutView.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"

namespace {

bool listed(const QStringList &names, const QString &fieldName)
{
    return names.contains(fieldName, Qt::CaseInsensitive);
}

} // namespace

void TQGridColumnRules::add(std::initializer_list<const char *> fieldNames, const Rule &rule)
{
    for (const char *name : fieldNames)
        add(QString::fromLatin1(name), rule);
}

// Name lists are handled before single rules, so a single rule can override them: a column in the
// hidden list that also has VisibleRule(true) ends up visible.
void TQGridColumnRules::apply(const QList<Ui::GridColumn *> &columns) const
{
    for (Ui::GridColumn *column : columns) {
        const QString &name = column->fieldName;
        if (listed(readOnly, name))
            SetColumnReadOnly(column);
        if (listed(checkBoxes, name)) {
            // The repository item is cleared so that the test at the end of the loop still accepts
            // this column and sets its check box properties.
            column->repositoryItem = nullptr;
            column->properties.editClass = Ui::EditPropertiesClass::CheckBox;
        }
        if (listed(hidden, name))
            column->visible = false;
        // This comparison is case-sensitive, unlike the name lists. Every matching entry runs, so
        // a later one can overwrite an earlier one.
        for (const auto &[fieldName, rule] : single)
            if (fieldName == name)
                rule(column);
        // Comes last so that it sees the final editor, including one set by CheckBoxRule.
        if (column->properties.editClass == Ui::EditPropertiesClass::CheckBox && !column->repositoryItem)
            SetCheckBoxProperties(column->properties);
    }
}

void TQGridColumnRules::apply(Ui::GridTableView *view) const
{
    {
        // The inner block ends the batch update before columnsChanged is called.
        Ui::GridBatchUpdate update(view);
        apply(view->columns());
    }
    view->columnsChanged();
}

void TQGridColumnRules::apply(Ui::GridLayoutView *view) const
{
    apply(view->items());
    view->itemsChanged();
}

void ApplySelectionOptions(Ui::GridTableView *view)
{
    view->options.checkBoxesOnRows = true;
    view->options.multiSelect = true;
    view->options.persistentMultiSelect = true;
    view->optionsChanged();
}

void ShowGroupByBox(Ui::GridTableView *view, bool shown)
{
    view->options.groupByBox = shown;
    view->optionsChanged();
}

// The rule holds a plain pointer and does not own the item, which must live as long as the rule
// may be applied.
TQGridColumnRules::Rule EditorRule(Ui::EditRepositoryItem *item)
{
    return [item](Ui::GridColumn *column) { column->repositoryItem = item; };
}

TQGridColumnRules::Rule OwnerEditorRule(QObject *owner, const char *itemName)
{
    // The item is searched at each application, so it may be created after the rule. The owner and
    // the name text are held as pointers and must both outlive the rule.
    return [owner, itemName](Ui::GridColumn *column) {
        column->repositoryItem = owner ? FindRepositoryItem(owner, QString::fromLatin1(itemName)) : nullptr;
    };
}

TQGridColumnRules::Rule CheckBoxRule()
{
    return [](Ui::GridColumn *column) {
        column->repositoryItem = nullptr;
        column->properties.editClass = Ui::EditPropertiesClass::CheckBox;
    };
}

TQGridColumnRules::Rule HiddenRule()
{
    return VisibleRule(false);
}

TQGridColumnRules::Rule VisibleRule(bool visible)
{
    return [visible](Ui::GridColumn *column) { column->visible = visible; };
}

TQGridColumnRules::Rule ReadOnlyRule()
{
    return [](Ui::GridColumn *column) { SetColumnReadOnly(column); };
}

TQGridColumnRules::Rule LookupTablesRule(Ui::EditRepositoryItem *TDMLookupTables::*item)
{
    // Captures which member to read, not its value, so the rule can be made before the lookup
    // tables exist. If they are still null when it is applied, the column's editor is cleared.
    return [item](Ui::GridColumn *column) { column->repositoryItem = DMLookupTables ? DMLookupTables->*item : nullptr; };
}

TQGridColumnRules::Rule UnitLookupRule()
{
    return LookupTablesRule(&TDMLookupTables::cxEditRepositoryLookupTableLookupComboBoxUnitID);
}

TQGridColumnRules::Rule TaxCheckComboRule()
{
    return LookupTablesRule(&TDMLookupTables::cxEditRepositoryLookupTableCheckComboBoxTaxRate);
}

TQGridColumnRules::Rule YesNoTextRule()
{
    return [](Ui::GridColumn *column) {
        // The column is the parent and so owns the new item. Its name is built from the field, so
        // hold gives holdYesNo.
        auto *words = new Ui::EditRepositoryItem(Ui::EditRepositoryItem::Kind::LookupComboBox, column->fieldName + QStringLiteral("YesNo"), column);
        // Stored 1 is shown as Yes and 0 as No.
        words->lookupItems = {{1, QStringLiteral("Yes")}, {0, QStringLiteral("No")}};
        words->listStyle = Ui::EditRepositoryItem::ListStyle::Fixed;
        column->properties.editClass = Ui::EditPropertiesClass::Text;
        column->repositoryItem = words;
    };
}

void AddMaterialLookupRules(TQGridColumnRules &rules)
{
    rules.add(QStringLiteral("ticket_unit"), LookupTablesRule(&TDMLookupTables::cxEditRepositoryLookupTableLookupComboBoxTicketUnit));
    rules.add({"invoice_unit", "cost_unit"}, UnitLookupRule());
    rules.add(QStringLiteral("ticket_table"), LookupTablesRule(&TDMLookupTables::cxEditRepositoryLookupTableLookupComboBoxTableName));
    rules.add(QStringLiteral("source"), LookupTablesRule(&TDMLookupTables::cxEditRepositoryLookupTableLookupComboBoxSource));
    rules.add(QStringLiteral("taxes_payable"), TaxCheckComboRule());
}

// Searches direct children only and returns the first data source whose object name matches
// exactly, or null if there is no owner or no match.
Data::DataSource *OwnedDataSource(QObject *owner, const QString &name)
{
    if (!owner)
        return nullptr;
    for (QObject *child : owner->children())
        if (auto *source = qobject_cast<Data::DataSource *>(child); source && child->objectName() == name)
            return source;
    return nullptr;
}
