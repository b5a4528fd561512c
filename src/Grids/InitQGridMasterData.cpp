// The column set-ups of the master tables.
#include "Grids/InitQGridMasterData.h"

#include "Database/DMLookupTables.h"
#include "Grids/InitQGrid.h"
#include "Grids/QGridColumnRules.h"
#include "Helper/DMSystem.h"
#include "MasterData/DMCompanyInfo.h"
#include "MasterData/DMMaterial.h"
#include "MasterData/DMVehicleType.h"
#include "MasterData/DMZone.h"
#include "Platform/Ui/GridTableView.h"

namespace {

// The returned rule keeps only the pointer, so the editor item must still exist when the rules are
// applied. A null item is assigned like any other and leaves the column without a repository item.
std::function<void(Ui::GridColumn *)> editor(Ui::EditRepositoryItem *item)
{
    return [item](Ui::GridColumn *column) { column->repositoryItem = item; };
}

// Takes a pointer to member so that the test for a missing lookup module stands in one place. The
// item is read when the rule is built, not when it runs, so DMLookupTables has to be set before
// the set-up is called; otherwise the rule assigns null.
std::function<void(Ui::GridColumn *)> cached(Ui::EditRepositoryItem *TDMLookupTables::*item)
{
    return editor(DMLookupTables ? DMLookupTables->*item : nullptr);
}

// Clears the repository item as well as choosing the class, so the column is left with its own
// check box properties and no shared editor. The checked and unchecked values are not touched
// here.
std::function<void(Ui::GridColumn *)> checkBox()
{
    return [](Ui::GridColumn *column) {
        column->repositoryItem = nullptr;
        column->properties.editClass = Ui::EditPropertiesClass::CheckBox;
    };
}

// Adds one rule per name, all with the same unit list: {"charge_unit", "pay_unit"} gives two
// rules.
void addUnitLookups(TQGridColumnRules &rules, std::initializer_list<const char *> fields)
{
    for (const char *field : fields)
        rules.add(QString::fromLatin1(field), cached(&TDMLookupTables::cxEditRepositoryLookupTableLookupComboBoxUnitID));
}

} // namespace

// An owner of another class, or none, leaves the view untouched and still returns true, so the
// result does not tell whether columns were built.
bool InitQGridMaterial(Ui::Grid *, Ui::GridTableView *view, QObject *owner)
{
    auto *module = qobject_cast<TDMMaterial *>(owner);
    if (!module)
        return true;
    // The columns must be made before the rules are applied, and the builder makes them only from
    // an open dataset.
    InitQGridFromFields(owner, view, module->DataSourceMaterial);
    ApplySelectionOptions(view);
    view->options.groupByBox = true;
    view->optionsChanged();
    TQGridColumnRules rules;
    // The ticket's unit has a lookup of its own; the invoice and cost units share the general unit
    // list.
    rules.add(QStringLiteral("ticket_unit"), cached(&TDMLookupTables::cxEditRepositoryLookupTableLookupComboBoxTicketUnit));
    addUnitLookups(rules, {"invoice_unit", "cost_unit"});
    rules.add(QStringLiteral("ticket_table"), cached(&TDMLookupTables::cxEditRepositoryLookupTableLookupComboBoxTableName));
    rules.add(QStringLiteral("source"), cached(&TDMLookupTables::cxEditRepositoryLookupTableLookupComboBoxSource));
    rules.add(QStringLiteral("description"), editor(module->cxEditRepositoryMaterialLookupComboBoxDescription));
    rules.add(QStringLiteral("parent_name"), editor(module->cxEditRepositoryMaterialLookupComboBoxParentName));
    rules.add(QStringLiteral("print_ticket"), checkBox());
    rules.add(QStringLiteral("print_barcode"), checkBox());
    rules.add(QStringLiteral("taxes_payable"), cached(&TDMLookupTables::cxEditRepositoryLookupTableCheckComboBoxTaxRate));
    rules.apply(view);
    return true;
}

// Both e-mail columns share one button editor. The system module must exist by now, because its
// items are read while the rules are being built.
bool InitQGridCompanyInfo(Ui::Grid *, Ui::GridTableView *view, QObject *owner)
{
    auto *module = qobject_cast<TDMCompanyInfo *>(owner);
    if (!module)
        return true;
    InitQGridFromFields(owner, view, module->DataSourceCompanyInfo);
    TDMSystem *system = GetDMSystem();
    TQGridColumnRules rules;
    rules.add(QStringLiteral("province"), editor(system->cxEditRepositorySystemComboBoxProvince));
    rules.add(QStringLiteral("print_ticket_heading"), checkBox());
    rules.add(QStringLiteral("email"), editor(system->cxEditRepositorySystemButtonEditSendEmail));
    rules.add(QStringLiteral("contact_email"), editor(system->cxEditRepositorySystemButtonEditSendEmail));
    rules.apply(view);
    return true;
}

// The description and parent lookups belong to the zone module itself, while units, vehicle types
// and tax rates come from the shared lookup tables.
bool InitQGridZone(Ui::Grid *, Ui::GridTableView *view, QObject *owner)
{
    auto *module = qobject_cast<TDMZone *>(owner);
    if (!module)
        return true;
    InitQGridFromFields(owner, view, module->DataSourceZone);
    TQGridColumnRules rules;
    rules.add(QStringLiteral("description"), editor(module->cxEditRepositoryZoneLookupComboBoxDescription));
    rules.add(QStringLiteral("parent_name"), editor(module->cxEditRepositoryZoneLookupComboBoxParentName));
    addUnitLookups(rules, {"charge_unit", "pay_unit"});
    rules.add(QStringLiteral("vehicle_type"), cached(&TDMLookupTables::cxEditRepositoryLookupTableLookupComboBoxVehicleType));
    rules.add(QStringLiteral("taxes_payable"), cached(&TDMLookupTables::cxEditRepositoryLookupTableCheckComboBoxTaxRate));
    rules.apply(view);
    return true;
}

// Follows the same order as the other master tables: check the owner, build the columns, then
// apply the rules.
bool InitQGridVehicleType(Ui::Grid *, Ui::GridTableView *view, QObject *owner)
{
    auto *module = qobject_cast<TDMVehicleType *>(owner);
    if (!module)
        return true;
    InitQGridFromFields(owner, view, module->DataSourceVehicleType);
    TQGridColumnRules rules;
    rules.add(QStringLiteral("description"), editor(module->cxEditRepositoryVehicleTypeLookupComboBoxDescription));
    addUnitLookups(rules, {"charge_unit", "pay_unit"});
    rules.apply(view);
    return true;
}
