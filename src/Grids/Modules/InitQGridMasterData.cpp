// The column set-ups of the master tables.
#include "Grids/Modules/InitQGridMasterData.h"

#include "Database/Lookups/DMLookupTables.h"
#include "Grids/InitQGrid.h"
#include "Grids/QGridColumnRules.h"
#include "Helper/Services/DMSystem.h"
#include "Mail/Data/DMEmailSettings.h"
#include "Grids/InitVerticalGrid.h"
#include "MasterData/Modules/DMCompanyInfo.h"
#include "MasterData/Modules/DMCustomer.h"
#include "MasterData/Modules/DMMaterial.h"
#include "MasterData/Modules/DMOrder.h"
#include "MasterData/Modules/DMTruck.h"
#include "MasterData/Modules/DMVehicleType.h"
#include "MasterData/Modules/DMZone.h"
#include "Platform/Ui/Grid/GridLayoutView.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Tickets/PriceRules/VdPriceRule.h"

namespace {

// The editors the ship-to and contact rows of a customer share, in table and layout views.
void addCustomerAddressRules(TQGridColumnRules &rules, TDMCustomer *module)
{
    // Rules are only collected here; the columns change when the caller applies the set to its
    // view. City and phone descriptions use the customer module's own items, while province and
    // e-mail use those of the system module.
    rules.add(QStringLiteral("city"), EditorRule(module->cxEditRepositoryCustomerLookupComboBoxCity));
    rules.add(QStringLiteral("province"), EditorRule(GetDMSystem()->cxEditRepositorySystemComboBoxProvince));
    rules.add({"phone1_description", "phone2_description"}, EditorRule(module->cxEditRepositoryCustomerLookupComboBoxPhoneDescription));
    rules.add(QStringLiteral("contact_email"), EditorRule(GetDMSystem()->cxEditRepositorySystemButtonEditSendEmail));
}

// Kept apart from the address rules but added to both ship-to and contact sets. The via lookup is
// read from the module's EmailSettings, which has to exist by the time this runs.
void addEmailTicketRules(TQGridColumnRules &rules, TDMCustomer *module)
{
    rules.add(QStringLiteral("email_ticket"), EditorRule(module->cxEditRepositoryCustomerCheckBoxEmailTicket));
    rules.add(QStringLiteral("email_ticket_via"), EditorRule(module->EmailSettings->cxEditRepositoryEmailLookupComboBoxEmailVia));
}

// Returned by value, so each caller can extend its own copy before applying it: the table view
// uses it as it is, and the layout view adds hidden fields.
TQGridColumnRules shippingRules(TDMCustomer *module)
{
    TQGridColumnRules rules;
    addCustomerAddressRules(rules, module);
    addEmailTicketRules(rules, module);
    return rules;
}

// A customer's child rows on their tab: one row at a time as a form of its fields, told by the
// navigator's "Record n of m" among the customer's rows.
void ShowAsOneRecordForm(Ui::GridLayoutView *view)
{
    // Sets view options only and needs no columns, so both layout set-ups call it before they
    // create the items from the fields.
    view->navigatorInfoPanel = true;
    view->itemFiltering = false;
    view->recordExpanding = true;
    view->centerRecords = false;
    view->minValueWidth = 200;
    view->singleRecordView = true;
}

// The ship-to rules plus the two editors that only contacts have. No column is hidden here,
// because the table and the form hide different ones.
TQGridColumnRules contactRules(TDMCustomer *module)
{
    TQGridColumnRules rules;
    addCustomerAddressRules(rules, module);
    rules.add(QStringLiteral("job_title"), EditorRule(module->cxEditRepositoryCustomerLookupComboBoxJobTitle));
    rules.add(QStringLiteral("salutation"), EditorRule(module->cxEditRepositoryCustomerLookupComboBoxSalutation));
    addEmailTicketRules(rules, module);
    return rules;
}

// The keys that tie a ship-to address or a contact to its customer: the card's form is typed
// into, and these are the database's to fill.
QStringList cardLinkFields()
{
    // Used by both layout views. The contact table lists the same two names in its own, longer
    // list.
    return {QStringLiteral("row_id"), QStringLiteral("customer_row_id")};
}

} // namespace

// The set-ups below share this shape: cast the owner, create columns from the data source's
// fields, collect rules, apply them. An owner of another class leaves the view untouched and still
// returns true, so the result does not tell whether columns were made.
bool InitQGridMaterial(Ui::Grid *, Ui::GridTableView *view, QObject *owner)
{
    auto *module = qobject_cast<TDMMaterial *>(owner);
    if (!module)
        return true;
    // Has to come before rules.apply, which works on the columns of the view.
    InitQGridFromFields(owner, view, module->DataSourceMaterial);
    ApplySelectionOptions(view);
    ShowGroupByBox(view, true);
    TQGridColumnRules rules;
    // Adds the material lookups from a shared helper; the rules that follow need items of this
    // module and so cannot come from there.
    AddMaterialLookupRules(rules);
    rules.add(QStringLiteral("description"), EditorRule(module->cxEditRepositoryMaterialLookupComboBoxDescription));
    rules.add(QStringLiteral("parent_name"), EditorRule(module->cxEditRepositoryMaterialLookupComboBoxParentName));
    rules.add({"print_ticket", "print_barcode"}, CheckBoxRule());
    rules.apply(view);
    return true;
}

// The module supplies only the data source here; the editors come from the system module, and the
// heading flag becomes a check box.
bool InitQGridCompanyInfo(Ui::Grid *, Ui::GridTableView *view, QObject *owner)
{
    auto *module = qobject_cast<TDMCompanyInfo *>(owner);
    if (!module)
        return true;
    InitQGridFromFields(owner, view, module->DataSourceCompanyInfo);
    TDMSystem *system = GetDMSystem();
    TQGridColumnRules rules;
    rules.add(QStringLiteral("province"), EditorRule(system->cxEditRepositorySystemComboBoxProvince));
    rules.add(QStringLiteral("print_ticket_heading"), CheckBoxRule());
    // One rule serves both columns, so the company's address and the contact's address get the
    // same button editor.
    rules.add({"email", "contact_email"}, EditorRule(system->cxEditRepositorySystemButtonEditSendEmail));
    rules.apply(view);
    return true;
}

// Description and parent name use the zone module's own lookups; units, vehicle type and taxes use
// shared ones.
bool InitQGridZone(Ui::Grid *, Ui::GridTableView *view, QObject *owner)
{
    auto *module = qobject_cast<TDMZone *>(owner);
    if (!module)
        return true;
    InitQGridFromFields(owner, view, module->DataSourceZone);
    TQGridColumnRules rules;
    rules.add(QStringLiteral("description"), EditorRule(module->cxEditRepositoryZoneLookupComboBoxDescription));
    rules.add(QStringLiteral("parent_name"), EditorRule(module->cxEditRepositoryZoneLookupComboBoxParentName));
    rules.add({"charge_unit", "pay_unit"}, UnitLookupRule());
    rules.add(QStringLiteral("vehicle_type"), LookupTablesRule(&TDMLookupTables::cxEditRepositoryLookupTableLookupComboBoxVehicleType));
    rules.add(QStringLiteral("taxes_payable"), TaxCheckComboRule());
    rules.apply(view);
    return true;
}

// The smallest of these set-ups: one lookup of its own and the unit lookup shared by the charge
// and pay columns.
bool InitQGridVehicleType(Ui::Grid *, Ui::GridTableView *view, QObject *owner)
{
    auto *module = qobject_cast<TDMVehicleType *>(owner);
    if (!module)
        return true;
    InitQGridFromFields(owner, view, module->DataSourceVehicleType);
    TQGridColumnRules rules;
    rules.add(QStringLiteral("description"), EditorRule(module->cxEditRepositoryVehicleTypeLookupComboBoxDescription));
    rules.add({"charge_unit", "pay_unit"}, UnitLookupRule());
    rules.apply(view);
    return true;
}

// Works with two rule sets, applied one after the other: the first settles check boxes and hidden
// columns, the second assigns editors. Both need the columns made by InitQGridFromFields.
bool InitQGridCustomer(Ui::Grid *, Ui::GridTableView *view, QObject *owner)
{
    auto *module = qobject_cast<TDMCustomer *>(owner);
    if (!module)
        return true;
    InitQGridFromFields(owner, view, module->DataSourceCustomer);
    ApplySelectionOptions(view);
    ShowGroupByBox(view, true);
    TQGridColumnRules flags;
    // Five of these names are also in the hidden list below: print_list_price, pdf_write,
    // pdf_open, auto_reset_daily_total and hold. They get both settings, so removing a name from
    // the hidden list leaves it a check box column.
    flags.checkBoxes = {"print_ticket", "print_barcode", "print_daily_total", "print_contract_total", "print_cash_sale_details",
                        "print_list_price", "pdf_write", "pdf_open", "auto_reset_daily_total", "hold"};
    flags.hidden = {"location_latitude", "location_longitude", "report_path", "report_file_name", "pdf_write", "pdf_open",
                    "pdf_folder", "pdf_file_name_format", "shipto_name", "shipto_addr1", "shipto_addr2", "shipto_city",
                    "shipto_province", "shipto_postal_code", "shipto_phone1_description", "shipto_phone1",
                    "shipto_phone2_description", "shipto_phone2", "shipto_contact_name", "shipto_contact_email",
                    "shipto_contact_other", "invoice_path", "invoice_file_name", "auto_reset_daily_total", "hold",
                    "print_list_price"};
    flags.apply(view);
    TQGridColumnRules editors;
    editors.add(QStringLiteral("company_id"), LookupTablesRule(&TDMLookupTables::cxEditRepositoryLookupTableLookupComboBoxCompanyID));
    editors.add(QStringLiteral("city"), EditorRule(module->cxEditRepositoryCustomerLookupComboBoxCity));
    editors.add(QStringLiteral("province"), EditorRule(GetDMSystem()->cxEditRepositorySystemComboBoxProvince));
    editors.add({"phone1_description", "phone2_description"}, EditorRule(module->cxEditRepositoryCustomerLookupComboBoxPhoneDescription));
    editors.add(QStringLiteral("ticket_table"), LookupTablesRule(&TDMLookupTables::cxEditRepositoryLookupTableLookupComboBoxTableName));
    editors.add(QStringLiteral("ticket_unit"), LookupTablesRule(&TDMLookupTables::cxEditRepositoryLookupTableLookupComboBoxTicketUnit));
    editors.add(QStringLiteral("invoice_unit"), UnitLookupRule());
    editors.add(QStringLiteral("payment_terms"), LookupTablesRule(&TDMLookupTables::cxEditRepositoryLookupTableLookupComboBoxPaymentTerms));
    editors.add({"material_taxes_payable", "delivery_taxes_payable"}, TaxCheckComboRule());
    editors.add(QStringLiteral("contact_email"), EditorRule(GetDMSystem()->cxEditRepositorySystemButtonEditSendEmail));
    // The price rule module is optional: without it the rule carries a null item instead of
    // dereferencing a null pointer.
    editors.add(QStringLiteral("pr_rule_name"), EditorRule(module->PriceRule ? module->PriceRule->GetLookupRepositoryItem() : nullptr));
    editors.apply(view);
    return true;
}

// The table form of the ship-to rows. It adds no hidden list to the shared rules, unlike the
// layout overload for the same data source.
bool InitQGridCustomerShipping(Ui::Grid *, Ui::GridTableView *view, QObject *owner)
{
    auto *module = qobject_cast<TDMCustomer *>(owner);
    if (!module)
        return true;
    InitQGridFromFields(owner, view, module->DataSourceCustomerShipping);
    ShowGroupByBox(view, true);
    shippingRules(module).apply(view);
    return true;
}

// The overload is chosen by the view type. It shows the same rows as the table overload, one
// record at a time, with the view options set before the items are created and the rules applied
// last.
bool InitQGridCustomerShipping(Ui::Grid *, Ui::GridLayoutView *view, QObject *owner)
{
    auto *module = qobject_cast<TDMCustomer *>(owner);
    if (!module)
        return true;
    ShowAsOneRecordForm(view);
    view->emptyText = QObject::tr("No ship-to addresses yet. Click New (Insert) on the bar below to add one.");
    InitQGridLayoutFromFields(owner, view, module->DataSourceCustomerShipping);
    TQGridColumnRules rules = shippingRules(module);
    // Assignment replaces the whole list. Nothing is lost, since shippingRules leaves it empty;
    // names hidden there in future would be dropped here.
    rules.hidden = cardLinkFields();
    rules.apply(view);
    return true;
}

// The table keeps to the main contact columns and hides the rest, while the layout overload shows
// nearly everything.
bool InitQGridCustomerContact(Ui::Grid *, Ui::GridTableView *view, QObject *owner)
{
    auto *module = qobject_cast<TDMCustomer *>(owner);
    if (!module)
        return true;
    InitQGridFromFields(owner, view, module->DataSourceCustomerContact);
    ShowGroupByBox(view, true);
    TQGridColumnRules rules = contactRules(module);
    // Some of these columns also receive editors from contactRules, such as salutation and
    // email_ticket. The editors are shared with the form, where the same fields are not hidden by
    // its list.
    rules.hidden = {"row_id", "customer_row_id", "email_ticket", "email_ticket_via", "phone2_description", "phone2",
                    "middle_name", "salutation", "method", "other", "remarks"};
    rules.apply(view);
    ApplySelectionOptions(view);
    return true;
}

// Hides just the two key fields, so middle_name, method, other and remarks, which the table hides,
// can be filled in here.
bool InitQGridCustomerContact(Ui::Grid *, Ui::GridLayoutView *view, QObject *owner)
{
    auto *module = qobject_cast<TDMCustomer *>(owner);
    if (!module)
        return true;
    ShowAsOneRecordForm(view);
    view->emptyText = QObject::tr("No additional contacts yet. Click New (Insert) on the bar below to add one.");
    InitQGridLayoutFromFields(owner, view, module->DataSourceCustomerContact);
    TQGridColumnRules rules = contactRules(module);
    rules.hidden = cardLinkFields();
    rules.apply(view);
    return true;
}

// Draws its editors from several places: the truck module, the order module it refers to, the
// shared lookup tables and the system module. Only the order module is treated as possibly absent.
bool InitQGridTruck(Ui::Grid *, Ui::GridTableView *view, QObject *owner)
{
    auto *module = qobject_cast<TDMTruck *>(owner);
    if (!module)
        return true;
    InitQGridFromFields(owner, view, module->DataSourceTruck);
    ShowGroupByBox(view, true);
    TDMOrder *orders = module->GetDMOrder();
    // Takes a pointer to a member so that the null check stands in one place. For customer_id it
    // reads that item from the order module, or passes a null item when there is no order module.
    auto orderItem = [orders](Ui::EditRepositoryItem *TDMOrder::*item) { return EditorRule(orders ? orders->*item : nullptr); };
    TQGridColumnRules rules;
    // These columns are for display in the grid. The manual_tare column is listed here and also
    // gets a caption and an item from its own rule below.
    rules.readOnly = {"allowed", "days_since_last_tared", "last_tared", "manual_tare", "total_tare"};
    rules.add(QStringLiteral("driver"), EditorRule(module->cxEditRepositoryTruckLookupComboBoxDriver));
    // The "owner" column holds the carrier, so it uses the carrier lookup and not one named after
    // the field.
    rules.add(QStringLiteral("owner"), EditorRule(module->cxEditRepositoryTruckLookupComboBoxCarrierID));
    rules.add(QStringLiteral("description"), EditorRule(module->cxEditRepositoryTruckLookupComboBoxDescription));
    rules.add(QStringLiteral("type_description"), ReadOnlyRule());
    // A rule can be any function on the column, used here because both caption and item change. It
    // runs during apply, while the captured module pointer is still valid.
    rules.add(QStringLiteral("manual_tare"), [module](Ui::GridColumn *column) {
        column->caption = QStringLiteral("Tare Method");
        column->repositoryItem = module->cxEditRepositoryTruckCheckBoxManualTare;
    });
    // The item is found by component name on the module rather than through a member, so a renamed
    // component is not caught by the compiler.
    rules.add(QStringLiteral("agw"), OwnerEditorRule(module, "cxEditRepositoryTruckInspectorTextEditAGW"));
    rules.add(QStringLiteral("rgw"), OwnerEditorRule(module, "cxEditRepositoryTruckInspectorTextEditRGW"));
    rules.add(QStringLiteral("customer_id"), orderItem(&TDMOrder::cxEditRepositoryContractLookupComboBoxCustomerID));
    rules.add(QStringLiteral("contract_id"), orderItem(&TDMOrder::cxEditRepositoryContractLookupComboBoxContractID));
    rules.add(QStringLiteral("contract_item"), orderItem(&TDMOrder::cxEditRepositoryContractLookupComboBoxItemID));
    rules.add(QStringLiteral("zone"), orderItem(&TDMOrder::cxEditRepositoryContractLookupComboBoxZoneID));
    rules.add(QStringLiteral("vehicle_type"), LookupTablesRule(&TDMLookupTables::cxEditRepositoryLookupTableLookupComboBoxVehicleType));
    rules.add(QStringLiteral("trailer_1"), EditorRule(module->cxEditRepositoryTruckLookupComboBoxTrailer1));
    rules.add(QStringLiteral("trailer_2"), EditorRule(module->cxEditRepositoryTruckLookupComboBoxTrailer2));
    rules.add({"use_last_customer_id", "use_last_contract", "use_last_contract_item", "use_last_zone", "allow_overloads",
               "use_image_driver_signature"},
              CheckBoxRule());
    // Left out of the check box list above because its value is picked from a lookup.
    rules.add(QStringLiteral("use_stored_tare"), EditorRule(module->cxEditRepositoryTruckLookupComboBoxAutoCompleteMode));
    // Both pictures are hidden, while the signature column keeps an image editor of its own.
    rules.add({"image_driver", "image_driver_licence"}, HiddenRule());
    rules.add(QStringLiteral("image_driver_signature"), OwnerEditorRule(module, "cxEditRepositoryTruckImageDriverSignature"));
    rules.add(QStringLiteral("contact_email"), EditorRule(GetDMSystem()->cxEditRepositorySystemButtonEditSendEmail));
    // Everything above was only collected; a rule added after this line would have no effect, as
    // the set is local.
    rules.apply(view);
    return true;
}
