// The column set-ups of the tax rate, measurement unit, invoice, carrier and driver grids.
#include "Grids/Modules/InitQGridReferenceTables.h"

#include "Database/Lookups/DMLookupTables.h"
#include "Grids/InitQGrid.h"
#include "Grids/QGridColumnRules.h"
#include "MasterData/Modules/DMMeasurementUnit.h"
#include "MasterData/Modules/DMTaxRate.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"

namespace {

const QStringList SystemColumns = {"row_id", "ml_uuid", "last_modified"};

// The pick lists of the carrier and driver tables, held by the owner.
TQGridColumnRules carrierRules(QObject *owner)
{
    TQGridColumnRules rules;
    rules.add(QStringLiteral("city"), OwnerEditorRule(owner, "cxEditRepositoryCarrierLookupComboBoxCity"));
    rules.add({"phone1_description", "phone2_description"}, OwnerEditorRule(owner, "cxEditRepositoryCarrierLookupComboBoxPhoneDescription"));
    return rules;
}

// Every column shows as its field does (the keys the database gives rows hidden).
void showAsFields(Ui::GridTableView *view)
{
    Data::Dataset *dataset = view->dataSet();
    for (Ui::GridColumn *column : view->columns())
        if (const Data::Field *field = dataset ? dataset->findField(column->fieldName) : nullptr)
            column->visible = ShownInGridAtFirst(field);
}

// Builds a carrier or driver grid over the owner's data source of that name, keyed on row_id.
bool buildCarrierGrid(Ui::GridTableView *view, QObject *owner, const QString &dataSourceName)
{
    if (!view)
        return false;
    InitQGridFromFields(owner, view, OwnedDataSource(owner, dataSourceName));
    view->keyFieldNames = QStringLiteral("row_id");
    ShowGroupByBox(view, true);
    showAsFields(view);
    return true;
}

} // namespace

bool InitQGridTaxRate(Ui::Grid *, Ui::GridTableView *view, QObject *owner)
{
    auto *module = qobject_cast<TDMTaxRate *>(owner);
    if (!module)
        return true;
    InitQGridFromFields(owner, view, module->DataSourceTaxRate);
    ShowGroupByBox(view, true);
    TQGridColumnRules rules;
    rules.hidden = {"tag"};
    rules.add(QStringLiteral("type"), EditorRule(module->cxEditRepositoryTaxRateLookupComboBoxTaxType));
    rules.apply(view);
    return true;
}

bool InitQGridMeasurementUnit(Ui::Grid *, Ui::GridTableView *view, QObject *owner)
{
    auto *module = qobject_cast<TDMMeasurementUnit *>(owner);
    if (!module)
        return true;
    InitQGridFromFields(owner, view, module->DataSourceMeasurementUnit);
    view->keyFieldNames = QStringLiteral("row_id");
    ShowGroupByBox(view, true);
    TQGridColumnRules rules;
    rules.readOnly = {"row_id", "ROWID", "ml_uuid", "last_modified"};
    rules.add(QStringLiteral("unit_type"), EditorRule(module->cxEditRepositoryMeasurementUnitLookupComboBoxUnitType));
    rules.apply(view);
    ApplySelectionOptions(view);
    return true;
}

bool InitQGridInvoice(Ui::Grid *, Ui::GridTableView *view, Data::DataSource *dataSource)
{
    InitQGridFromFields(nullptr, view, dataSource);
    view->keyFieldNames = QStringLiteral("invoice_number");
    ShowGroupByBox(view, true);
    TQGridColumnRules rules;
    rules.readOnly = SystemColumns;
    rules.hidden = {"invoice_path"};
    // The ticket table by the name the user knows it by, as in every other list of the tables.
    rules.add(QStringLiteral("table_name"), LookupTablesRule(&TDMLookupTables::cxEditRepositoryLookupTableLookupComboBoxTableName));
    rules.apply(view);
    ApplySelectionOptions(view);
    return true;
}

bool InitQGridCarrier(Ui::Grid *, Ui::GridTableView *view, QObject *owner, const QString &dataSourceName)
{
    if (!buildCarrierGrid(view, owner, dataSourceName))
        return false;
    carrierRules(owner).apply(view);
    ApplySelectionOptions(view);
    return true;
}

bool InitQGridDriver(Ui::Grid *, Ui::GridTableView *view, QObject *owner, const QString &dataSourceName)
{
    if (!buildCarrierGrid(view, owner, dataSourceName))
        return false;
    TQGridColumnRules rules = carrierRules(owner);
    rules.hidden = {"carrier_id", "owner"};
    rules.readOnly = {"owner"};
    rules.add(QStringLiteral("carrier_id"), OwnerEditorRule(owner, "cxEditRepositoryCarrierLookupComboBoxID"));
    rules.apply(view);
    ApplySelectionOptions(view);
    return true;
}
