// The column set-ups of the order editor's grids.
#include "Grids/Modules/InitQGridOrders.h"

#include "Database/Lookups/DMLookupTables.h"
#include "Grids/InitQGrid.h"
#include "Grids/QGridColumnRules.h"
#include "Grids/QGridHelpers.h"
#include "Helper/Services/DMSystem.h"
#include "Mail/Data/DMEmailSettings.h"
#include "MasterData/Modules/DMCustomer.h"
#include "MasterData/Modules/DMOrder.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Tickets/PriceRules/VdPriceRule.h"

namespace {

// Field names of the order's on/off settings, handed whole to the rules by InitQGridOrder as its
// check box columns. All nine also stand in that set-up's hidden list, so a flag added here needs
// an entry there too if it is to start out of sight.
const QStringList OrderFlagFields = {"print_ticket",  "print_barcode", "print_daily_total",      "print_contract_total",
                                     "print_cash_sale_details", "pdf_write", "pdf_open", "auto_reset_daily_total", "hold"};

// The editor is taken from the module's price rule at the moment the rule is made. A module
// without a PriceRule passes null to EditorRule, so the order, item and haul rate set-ups need no
// check of their own.
TQGridColumnRules::Rule priceRuleOf(TDMOrder *module)
{
    return EditorRule(module->PriceRule ? module->PriceRule->GetLookupRepositoryItem() : nullptr);
}

// Shown exactly as its field is.
TQGridColumnRules::Rule asItsField(Data::Dataset *dataset)
{
    // The lambda keeps the pointer and not a copy, so the dataset has to outlive the rule. With a
    // null dataset, or a column whose fieldName matches no field, column->visible stays as it was.
    return [dataset](Ui::GridColumn *column) {
        if (const Data::Field *field = dataset ? dataset->findField(column->fieldName) : nullptr)
            column->visible = ShownInGridAtFirst(field);
    };
}

// A plain text column that can be neither edited nor focused, and starts hidden.
TQGridColumnRules::Rule hiddenOrderKey()
{
    return [](Ui::GridColumn *column) {
        // Cleared so that the column's own properties, set next, describe its editor in place of a
        // shared repository item.
        column->repositoryItem = nullptr;
        column->properties.editClass = Ui::EditPropertiesClass::Text;
        column->properties.editing = false;
        column->properties.focusing = false;
        column->visible = false;
    };
}

// For the free-text description of the placed-at and station grids. The rule leaves visibility
// alone, so it can follow asItsField without undoing it.
TQGridColumnRules::Rule memoColumn()
{
    return [](Ui::GridColumn *column) {
        column->repositoryItem = nullptr;
        column->properties.editClass = Ui::EditPropertiesClass::Memo;
        column->width = 200;
        column->filtering = false;
    };
}

// With true the column loses both focus and editing; with false only focus goes, and
// properties.editing keeps the value it had. False does not switch editing on.
TQGridColumnRules::Rule noFocus(bool noEditing)
{
    return [noEditing](Ui::GridColumn *column) {
        column->properties.focusing = false;
        if (noEditing)
            column->properties.editing = false;
    };
}

} // namespace

bool InitQGridOrder(Ui::Grid *, Ui::GridTableView *view, QObject *owner)
{
    // qobject_cast gives null for a null owner as well as for an object of another class, and the
    // function then leaves before any column is built. A class derived from TDMOrder passes.
    auto *module = qobject_cast<TDMOrder *>(owner);
    if (!module)
        return true;
    // Has to come first: it makes the columns that the rules below pick out by field name.
    InitQGridFromFields(owner, view, module->DataSourceOrder);
    TQGridColumnRules rules;
    rules.checkBoxes = OrderFlagFields;
    // Some of these columns also get an editor below, source_id and company_id among them, so the
    // pick list is in place if the user brings the column into view.
    rules.hidden = {"row_id", "customer_id", "customer_row_id", "description", "source_id", "effective_date", "expiry_date",
                    "company_id", "pct_discount", "print_ticket", "print_barcode", "print_daily_total", "print_contract_total",
                    "print_cash_sale_details", "phone1_description", "phone1", "phone2_description", "phone2",
                    "contact_name", "contact_email", "contact_other", "location_latitude", "location_longitude", "report_path",
                    "report_file_name", "pdf_write", "pdf_open", "pdf_folder", "pdf_file_name_format",
                    "auto_reset_daily_total", "hold", "unit_price_discount"};
    // The customer of an order is chosen on its own page; the grid shows it in the normal colours.
    rules.add(QStringLiteral("customer_id"), noFocus(true));
    // Passes a pointer to a member of TDMLookupTables and not the item itself, which leaves it to
    // LookupTablesRule to fetch the item from the lookup module.
    rules.add(QStringLiteral("source_id"), LookupTablesRule(&TDMLookupTables::cxEditRepositoryLookupTableLookupComboBoxSource));
    rules.add(QStringLiteral("company_id"), LookupTablesRule(&TDMLookupTables::cxEditRepositoryLookupTableLookupComboBoxCompanyID));
    rules.add(QStringLiteral("ticket_table"), LookupTablesRule(&TDMLookupTables::cxEditRepositoryLookupTableLookupComboBoxTableName));
    rules.add(QStringLiteral("ticket_unit"), LookupTablesRule(&TDMLookupTables::cxEditRepositoryLookupTableLookupComboBoxTicketUnit));
    rules.add(QStringLiteral("invoice_unit"), UnitLookupRule());
    rules.add(QStringLiteral("contract_type"), LookupTablesRule(&TDMLookupTables::cxEditRepositoryLookupTableLookupComboBoxPaymentTerms));
    rules.add({"material_taxes_payable", "delivery_taxes_payable"}, TaxCheckComboRule());
    // GetDMSystem() is dereferenced while the rule is being made, so the system module has to
    // exist before this set-up runs.
    rules.add(QStringLiteral("contact_email"), EditorRule(GetDMSystem()->cxEditRepositorySystemButtonEditSendEmail));
    rules.add(QStringLiteral("pr_rule_name"), priceRuleOf(module));
    // Up to here the rules are only collected; this call puts them on the columns of the view.
    rules.apply(view);
    ApplySelectionOptions(view);
    return true;
}

bool InitQGridOrderItem(Ui::Grid *, Ui::GridTableView *view, QObject *owner)
{
    auto *module = qobject_cast<TDMOrder *>(owner);
    if (!module)
        return true;
    InitQGridFromFields(owner, view, module->DataSourceItems);
    ShowGroupByBox(view, true);
    TQGridColumnRules rules;
    // These six fields are repeated in the hidden list below: they start out of sight, but are
    // check boxes once shown.
    rules.checkBoxes = {"print_ticket", "print_barcode", "print_daily_total", "print_contract_total", "hold", "auto_reset_daily_total"};
    rules.hidden = {"row_id", "contract_row_id", "contract_id", "material_row_id", "hold", "loads_today", "quantity_today",
                    "quantity_plan", "balance", "pct_complete", "date_first_load", "date_last_load", "print_ticket",
                    "print_barcode", "print_daily_total", "print_contract_total", "loads_to_date_adjustment",
                    "quantity_to_date_adjustment", "invoice_unit", "unit_price", "additional_fee", "minimum_charge",
                    "cost_unit", "cost_rate", "cost_fee", "item_cost_code", "cost_code", "taxes_payable",
                    "auto_reset_daily_total", "pct_discount", "unit_price_discount"};
    // The material pick list belongs to the order module itself, while the unit, source and ticket
    // table lists of this grid come from the shared lookup tables.
    rules.add(QStringLiteral("material_code"), EditorRule(module->cxEditRepositoryContractLookupComboBoxMaterialID));
    rules.add(QStringLiteral("ticket_unit"), LookupTablesRule(&TDMLookupTables::cxEditRepositoryLookupTableLookupComboBoxTicketUnit));
    rules.add({"invoice_unit", "cost_unit"}, UnitLookupRule());
    rules.add(QStringLiteral("source"), LookupTablesRule(&TDMLookupTables::cxEditRepositoryLookupTableLookupComboBoxSource));
    rules.add(QStringLiteral("ticket_table"), LookupTablesRule(&TDMLookupTables::cxEditRepositoryLookupTableLookupComboBoxTableName));
    rules.add(QStringLiteral("taxes_payable"), TaxCheckComboRule());
    // Draws the percentage as a bar. The rule says nothing about visibility, which is left to the
    // hidden list, where pct_complete also stands.
    rules.add(QStringLiteral("pct_complete"), [](Ui::GridColumn *column) {
        column->repositoryItem = nullptr;
        column->properties.editClass = Ui::EditPropertiesClass::ProgressBar;
        column->width = 200;
    });
    rules.add(QStringLiteral("pr_rule_name"), priceRuleOf(module));
    rules.apply(view);
    ApplySelectionOptions(view);
    return true;
}

bool InitQGridHaulRate(Ui::Grid *, Ui::GridTableView *view, QObject *owner)
{
    auto *module = qobject_cast<TDMOrder *>(owner);
    if (!module)
        return true;
    InitQGridFromFields(owner, view, module->DataSourceHaulRate);
    ShowGroupByBox(view, true);
    TQGridColumnRules rules;
    rules.hidden = {"row_id", "contract_row_id", "contract_id", "charge_rate", "charge_fee", "charge_unit", "minimum_charge",
                    "minimum_quantity", "pct_discount", "unit_price_discount", "pay_rate", "pay_fee", "pay_unit",
                    "charge_code", "pay_code", "taxes_payable"};
    // Both unit columns and taxes_payable are in the hidden list as well, so these editors matter
    // only after the user shows the columns.
    rules.add({"charge_unit", "pay_unit"}, UnitLookupRule());
    rules.add(QStringLiteral("taxes_payable"), TaxCheckComboRule());
    rules.add(QStringLiteral("pr_rule_name"), priceRuleOf(module));
    rules.apply(view);
    ApplySelectionOptions(view);
    return true;
}

bool InitQGridPlacedAt(Ui::Grid *, Ui::GridTableView *view, QObject *owner)
{
    auto *module = qobject_cast<TDMOrder *>(owner);
    if (!module)
        return true;
    InitQGridFromFields(owner, view, module->DataSourcePlacedAt);
    ShowGroupByBox(view, true);
    TQGridColumnRules rules;
    // Hidden outright, without asking the field, where the station grid applies asItsField first.
    rules.add(QStringLiteral("contract_id"), hiddenOrderKey());
    rules.add(QStringLiteral("description"), memoColumn());
    rules.add(QStringLiteral("ticket_date"), noFocus(true));
    rules.apply(view);
    ApplySelectionOptions(view);
    return true;
}

bool InitQGridStation(Ui::Grid *, Ui::GridTableView *view, QObject *owner)
{
    // Found by name and not through a cast to TDMOrder, which is why owners of other classes can
    // use this set-up.
    Data::DataSource *source = OwnedDataSource(owner, QStringLiteral("DataSourceStation"));
    if (!source)
        return true;
    InitQGridFromFields(owner, view, source);
    ShowGroupByBox(view, true);
    // Read after the build, once the view has been given its source. The four rules below capture
    // this pointer.
    Data::Dataset *dataset = view->dataSet();
    TQGridColumnRules rules;
    // The order of the two rules counts: if the field is shown at first, asItsField sets visible
    // to true and hiddenOrderKey then sets it to false, so the key ends hidden either way.
    rules.add(QStringLiteral("contract_id"), [dataset](Ui::GridColumn *column) {
        asItsField(dataset)(column);
        hiddenOrderKey()(column);
    });
    // Visibility has to be settled before the two lines that copy it. A field hidden at first
    // gives false for visible, filtering and focusing alike; a shown one gives true for all three.
    rules.add(QStringLiteral("item"), [dataset](Ui::GridColumn *column) {
        asItsField(dataset)(column);
        // A column hidden now stays out of filtering and focus when the user shows it later.
        column->filtering = column->visible;
        column->properties.focusing = column->visible;
    });
    rules.add(QStringLiteral("description"), [dataset](Ui::GridColumn *column) {
        asItsField(dataset)(column);
        memoColumn()(column);
    });
    // Passing false leaves editing as the builder set it, whereas the placed-at grid takes editing
    // away from its ticket_date too.
    rules.add(QStringLiteral("ticket_date"), [dataset](Ui::GridColumn *column) {
        asItsField(dataset)(column);
        noFocus(false)(column);
    });
    rules.apply(view);
    ApplySelectionOptions(view);
    return true;
}

bool InitQGridOrderContact(Ui::Grid *, Ui::GridTableView *view, QObject *owner)
{
    auto *module = qobject_cast<TDMOrder *>(owner);
    if (!module)
        return true;
    InitQGridFromFields(owner, view, module->DataSourceContact);
    ShowGroupByBox(view, true);
    // Part of the contact pick lists belong to the customer module. The pointer may be null, so
    // items read straight from it are guarded, while contact_email hands the pointer and the
    // item's name to OwnerEditorRule.
    TDMCustomer *customers = module->CustomerModule;
    TQGridColumnRules rules;
    rules.hidden = {"row_id", "contract_row_id", "email_ticket", "email_ticket_via", "phone2_description", "phone2",
                    "middle_name", "salutation", "method", "other", "remarks"};
    rules.add(QStringLiteral("city"), EditorRule(customers ? customers->cxEditRepositoryCustomerLookupComboBoxCity : nullptr));
    rules.add(QStringLiteral("province"), EditorRule(GetDMSystem()->cxEditRepositorySystemComboBoxProvince));
    // One list serves both phones, although phone2_description starts hidden.
    rules.add({"phone1_description", "phone2_description"}, EditorRule(module->cxEditRepositoryContractLookupComboBoxPhoneDescription));
    rules.add(QStringLiteral("contact_email"), OwnerEditorRule(customers, "cxEditRepositoryCustomerButtonItemSendEmail"));
    rules.add(QStringLiteral("job_title"), EditorRule(module->cxEditRepositoryContractLookupComboBoxJobTitle));
    rules.add(QStringLiteral("salutation"), EditorRule(module->cxEditRepositoryContractLookupComboBoxSalutation));
    rules.add(QStringLiteral("email_ticket"), EditorRule(customers ? customers->cxEditRepositoryCustomerCheckBoxEmailTicket : nullptr));
    rules.add(QStringLiteral("email_ticket_via"),
              EditorRule(module->EmailSettings ? module->EmailSettings->cxEditRepositoryEmailLookupComboBoxEmailVia : nullptr));
    rules.apply(view);
    ApplySelectionOptions(view);
    return true;
}
