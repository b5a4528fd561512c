#include "Grids/QGridColumnRules.h"

#include "Grids/QGridHelpers.h"
#include "Platform/Ui/GridTableView.h"

namespace {

bool listed(const QStringList &names, const QString &fieldName)
{
    return names.contains(fieldName, Qt::CaseInsensitive);
}

} // namespace

void TQGridColumnRules::apply(Ui::GridTableView *view) const
{
    Ui::GridBatchUpdate update(view);
    for (Ui::GridColumn *column : view->columns()) {
        const QString &name = column->fieldName;
        if (listed(readOnly, name))
            SetColumnReadOnly(column);
        if (listed(checkBoxes, name)) {
            column->repositoryItem = nullptr;
            column->properties.editClass = Ui::EditPropertiesClass::CheckBox;
        }
        if (listed(hidden, name))
            column->visible = false;
        for (const auto &[fieldName, rule] : single)
            if (fieldName == name)
                rule(column);
        if (column->properties.editClass == Ui::EditPropertiesClass::CheckBox && !column->repositoryItem)
            SetCheckBoxProperties(column->properties);
    }
    view->columnsChanged();
}

void ApplySelectionOptions(Ui::GridTableView *view)
{
    view->options.checkBoxesOnRows = true;
    view->options.multiSelect = true;
    view->options.persistentMultiSelect = true;
    view->optionsChanged();
}
