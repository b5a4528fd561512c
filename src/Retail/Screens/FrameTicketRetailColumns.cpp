// The columns of the retail screen's two grids: which fields show, which are read-only, their
// editors and widths, by field name.
#include "Database/Lookups/DMLookupTables.h"
#include "Grids/InitQGrid.h"
#include "Grids/InitVerticalGrid.h"
#include "Grids/QGridColumnRules.h"
#include "Helper/Services/DMSkinController.h"
#include "Helper/Services/DMSystem.h"
#include "MasterData/Modules/DMOrder.h"
#include "MasterData/Modules/DMTruck.h"
#include "MasterData/Modules/DMZone.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Ui/DataControls/EditRepository.h"
#include "Platform/Ui/Grid/Grid.h"
#include "Platform/Ui/Grid/GridColumn.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Retail/Data/DMTicketsRetail.h"
#include "Retail/Screens/FrameTicketRetail.h"

namespace {

using Rule = TQGridColumnRules::Rule;

// SetupTicketItemColumns uses this list twice: the rules take it as the read-only columns, and
// infoStyle tints the same columns when the skins are off. A name added here therefore changes
// both. infoStyle compares names without regard to case, so "DateOnly" also finds a column named
// "dateonly".
const QStringList itemReadOnly = {"serial_number", "ticket_number", "ticket_date_date", "DateOnly", "ticket_unit", "manual_gross", "manual_tare",
                                  "overload", "edited_by", "edit_date", "edit_count", "net", "net_3", "total_tare", "ticket_net", "ticket_tare",
                                  "ticket_trailer_1_tare", "ticket_trailer_2_tare", "ticket_total_tare", "parent_serial_number", "ml_uuid",
                                  "last_modified", "item_net", "item_sub_total", "item_tax_total", "item_total", "item_uom"};
// Each of these four is in itemHidden as well, so the check box is for the user who brings the
// column into view.
const QStringList itemCheckBoxes = {"manual_gross", "manual_tare", "overload", "driver_on_scale"};
// Hidden does not mean left without a setup: truck_id, zone, driver and others named here still
// get an editor and a width from the rules below, ready for when the column is shown.
const QStringList itemHidden = {
    "serial_number", "ticket_number", "ticket_date", "truck_id", "customer_id", "contract_id", "item", "company_id", "purchase_order", "source",
    "item_cost_code", "zone", "vehicle_type", "placed_at", "station", "invoice_number", "ticket_date_date", "ticket_gross", "ticket_tare",
    "ticket_net", "net_3", "conversion_factor_1", "conversion_factor_2", "trailer_1", "trailer_1_tare", "trailer_2", "trailer_2_tare",
    "total_tare", "ticket_trailer_1_tare", "ticket_trailer_2_tare", "ticket_total_tare", "manual_gross", "manual_tare", "note", "overload",
    "edited_by", "time_in", "ticket_number_prefix", "weighed_by", "edit_count", "edit_date", "ml_uuid", "last_modified", "driver_on_scale",
    "shipto_name", "shipto_addr1", "shipto_addr2", "shipto_city", "shipto_province", "shipto_postal_code", "shipto_phone1_description",
    "shipto_phone1", "shipto_phone2_description", "shipto_phone2", "shipto_contact_name", "shipto_contact_email", "shipto_contact_other",
    "parent_serial_number", "payment_method", "payment_reference", "source_generator", "destination", "carrier_id", "driver",
    "carrier_id_trailer_1", "carrier_id_trailer_2", "item_rate", "item_discount_pct", "item_discount_unit_price", "item_sub_total",
    "item_taxes_payable", "item_tax_total", "item_total"};
// These three get a footer sum and are the columns the screen remembers. They are repeated in
// itemRightHeader, so taking a name out here drops its sum but leaves its header on the right.
const QStringList itemMoney = {"item_sub_total", "item_tax_total", "item_total"};
const QStringList itemRightHeader = {"item_qty", "item_tare", "item_net", "item_rate", "item_discount_pct", "item_discount_unit_price",
                                     "item_sub_total", "item_tax_total", "item_total"};

// The ticket grid's counterpart, again read both by the rules and by infoStyle. The entered
// weights gross and tare are left out, while net and the totals are in.
const QStringList ticketReadOnly = {"ticket_date_date", "manual_gross", "manual_tare", "overload", "edited_by", "edit_date",
                                    "edit_count", "net", "net_3", "total_tare", "ticket_gross", "ticket_net", "ticket_tare",
                                    "ticket_trailer_1_tare", "ticket_trailer_2_tare", "ticket_total_tare", "ml_uuid", "last_modified"};
// A ticket row stands for the whole sale, so the item_ fields of a single line are kept out of
// view. As in the item grid, a hidden field such as trailer_1 or source may still have a rule
// below.
const QStringList ticketHidden = {
    "serial_number", "ticket_date_date", "purchase_order", "company_id", "contract_id", "item", "material_code", "source", "item_cost_code",
    "zone", "vehicle_type", "placed_at", "station", "ticket_gross", "ticket_tare", "ticket_net", "net_3", "conversion_factor_1",
    "conversion_factor_2", "trailer_1", "trailer_1_tare", "trailer_2", "trailer_2_tare", "total_tare", "ticket_trailer_1_tare",
    "ticket_trailer_2_tare", "ticket_total_tare", "overload", "manual_gross", "manual_tare", "invoice_number", "time_in",
    "ticket_number_prefix", "weighed_by", "edited_by", "edit_count", "edit_date", "ml_uuid", "last_modified", "driver_on_scale",
    "shipto_name", "shipto_addr1", "shipto_addr2", "shipto_city", "shipto_province", "shipto_postal_code", "shipto_phone1_description",
    "shipto_phone1", "shipto_phone2_description", "shipto_phone2", "shipto_contact_name", "shipto_contact_email", "shipto_contact_other",
    "shipto_note", "parent_serial_number", "item_description", "item_uom", "item_qty", "item_tare", "item_net", "item_rate",
    "item_discount_pct", "item_sub_total", "item_taxes_payable", "item_tax_total", "item_total", "payment_method", "payment_reference",
    "item_discount_unit_price", "source_generator", "destination", "carrier_id", "carrier_id_trailer_1", "carrier_id_trailer_2"};

// Makes a rule and changes nothing by itself. With sized(100, 120) a column gets a width of 120
// and a minimum of 100.
Rule sized(int minimum, int width)
{
    // Both numbers are captured by value, because the rule runs after this function has returned.
    return [minimum, width](Ui::GridColumn *column) {
        column->minWidth = minimum;
        column->width = width;
    };
}

Rule wide()
{
    return sized(150, 200);
}

// Sets a fixed start width of 100 and always writes the header alignment, so it replaces one set
// earlier on the column. Unit columns pass true: they sit among the figures but hold text, and
// their header goes to the left.
Rule numeric(bool headerLeft = false)
{
    return [headerLeft](Ui::GridColumn *column) {
        column->headerAlignment = headerLeft ? Qt::AlignLeft : Qt::AlignRight;
        column->minWidth = 100;
        column->width = 100;
    };
}

// The rules in the order given, on one column.
Rule both(Rule first, Rule second)
{
    // The order matters where both rules write the same property, since the second one wins.
    // Either may be empty and is then skipped, so a caller can pass on the result of another rule
    // maker without testing it.
    return [first, second](Ui::GridColumn *column) {
        if (first)
            first(column);
        if (second)
            second(column);
    };
}

// The module's editor by its component name; without one the column keeps its editor.
Rule moduleEditor(TDMTicketsRetail *module, const char *suffix)
{
    // The suffix completes the component name: "Driver" gives
    // cxEditRepositoryRetailPrintLookupComboBoxDriver. The name is built now, but the editor is
    // searched for in the module only when the rule runs on a column, so a misspelt suffix shows
    // up at run time and not in the build.
    const QString name = QStringLiteral("cxEditRepositoryRetailPrintLookupComboBox") + QLatin1String(suffix);
    return [module, name](Ui::GridColumn *column) { column->repositoryItem = FindRepositoryItem(module, name); };
}

// The argument is a pointer to member, so a caller names the editor's field in TDMLookupTables
// without needing the instance at hand.
Rule lookupTables(Ui::EditRepositoryItem *TDMLookupTables::*item)
{
    return LookupTablesRule(item);
}

// The editor pointer is copied when the rule is made. The screen's memo editors must therefore
// exist before the columns are set up; a null one makes SetMemoPopupEditor return without touching
// the column.
Rule memo(Ui::EditRepositoryItem *editor)
{
    return [editor](Ui::GridColumn *column) { SetMemoPopupEditor(editor, column); };
}

// The remembered total columns of the screen.
Rule remember(QPointer<Ui::GridColumn> &member)
{
    // The rule keeps a reference to the screen's member, not a copy, so the screen must outlive
    // the rule. The member is a QPointer and turns null by itself when the column is destroyed,
    // for example when the grid's columns are built anew.
    return [&member](Ui::GridColumn *column) { member = column; };
}

Ui::EditRepositoryItem *zoneEditor(TDMTicketsRetail *module)
{
    // Reaches the zone editor in steps, from the retail module through its truck module to the
    // order module and its zone module. A gap anywhere along the way gives null instead of a
    // crash.
    TDMOrder *order = module && module->DMTruck ? module->DMTruck->GetDMOrder() : nullptr;
    return order && order->ZoneModule ? order->ZoneModule->cxEditRepositoryZoneLookupComboBoxZoneIDDistinct : nullptr;
}

// Read-only columns draw in the information style when the skins are off.
void infoStyle(Ui::GridTableView *view, const QStringList &readOnly)
{
    // A missing skin controller counts as skins off, so the information colours are still applied.
    if (DMSkinController && DMSkinController->GetUseSkins())
        return;
    TDMSystem *system = GetDMSystem();
    if (!system)
        return;
    // Walks the columns that exist now, so it has to follow commonStart. The colours are written
    // once per call; a later change of the style needs another call to reach the grid.
    for (Ui::GridColumn *column : view->columns())
        if (readOnly.contains(column->fieldName, Qt::CaseInsensitive)) {
            column->contentStyle.color = system->cxStyleVGridInfo.Color;
            column->contentStyle.textColor = system->cxStyleVGridInfo.TextColor;
        }
}

void commonStart(Ui::Grid *grid, Ui::GridTableView *view, Data::DataSource *source)
{
    // Comes first because the rest of the setup, the loops over view->columns() and the rules,
    // works on the columns of the view.
    InitQGridFromFields(grid, view, source);
    view->setFooterVisible(false);
    view->options.groupByBox = false;
    view->options.editButtonsForFocusedRecord = true;
    // The options are plain fields that report nothing when written, so the view is told once
    // after both are set.
    view->optionsChanged();
    // Rows are identified by serial_number although both grids hide that column; the key must stay
    // even if the hidden lists change.
    view->keyFieldNames = QStringLiteral("serial_number");
}

} // namespace

// Either argument may be null, and then nothing is changed, the column's widths included.
void SetMemoPopupEditor(Ui::EditRepositoryItem *memo, Ui::GridColumn *column)
{
    if (!memo || !column)
        return;
    // The memo edits the column's field of the focused row, in a drop-down with a size grip.
    column->repositoryItem = memo;
    // This width belongs to the editor and not to the column, so columns sharing one memo would
    // share its drop-down width. The note and ship-to note columns of the two grids each use a
    // memo of their own.
    memo->popupWidth = 200;
    column->minWidth = 200;
    column->width = 200;
}

// Runs in a fixed order: the columns are made, each gets its general settings, the rules by field
// name are gathered and applied, and the read-only tint comes last. The screen, view and module
// must not be null, and the screen's memo editors must already be made.
void SetupTicketItemColumns(TFrameTicketRetail *screen, Ui::Grid *grid, Ui::GridTableView *view, TDMTicketsRetail *module)
{
    commonStart(grid, view, module->DataSourceTicketItem);
    TQGridColumnRules rules;
    rules.readOnly = itemReadOnly;
    rules.checkBoxes = itemCheckBoxes;
    rules.hidden = itemHidden;
    // Every column: never filtered or sorted by the user; money with a footer sum.
    for (Ui::GridColumn *column : view->columns()) {
        // Only the user's sorting is switched off; the ticket_number rule below still sets an
        // order from code.
        column->filtering = false;
        column->sorting = false;
        if (itemMoney.contains(column->fieldName, Qt::CaseInsensitive)) {
            column->headerAlignment = Qt::AlignRight;
            // The sum is set on the column although commonStart keeps the footer out of view.
            column->footerKind = Ui::GridSummaryKind::Sum;
        }
        if (itemRightHeader.contains(column->fieldName, Qt::CaseInsensitive))
            column->headerAlignment = Qt::AlignRight;
    }
    // The rows are ordered by ticket_number even though that column is hidden.
    rules.add(QStringLiteral("ticket_number"), [view](Ui::GridColumn *column) { view->setSortOrder(column, Ui::GridSortOrder::Ascending); });
    rules.add(QStringLiteral("truck_id"), both(EditorRule(module->LookupItem(QStringLiteral("TruckID"))), wide()));
    rules.add({"carrier_id", "owner"}, both(moduleEditor(module, "CarrierID"), wide()));
    rules.add(QStringLiteral("driver"), both(moduleEditor(module, "Driver"), wide()));
    rules.add(QStringLiteral("carrier_id_trailer_1"), both(moduleEditor(module, "CarrierTrailer1"), wide()));
    rules.add(QStringLiteral("carrier_id_trailer_2"), both(moduleEditor(module, "CarrierTrailer2"), wide()));
    // Found by object name, with null as the result when the repository has no such child. This
    // one editor serves both gross and item_qty, as the tare editor serves both tare and
    // item_tare, so a change to it shows in two columns.
    Ui::EditRepositoryItem *readItemGross = module->cxEditRepository1->findChild<Ui::EditRepositoryItem *>(QStringLiteral("cxEditRepository1ButtonReadItemGross"));
    Ui::EditRepositoryItem *readItemTare = module->cxEditRepository1->findChild<Ui::EditRepositoryItem *>(QStringLiteral("cxEditRepository1ButtonReadItemTare"));
    rules.add(QStringLiteral("gross"), both(EditorRule(readItemGross), numeric()));
    rules.add(QStringLiteral("tare"), both(EditorRule(readItemTare), numeric()));
    rules.add(QStringLiteral("net"), numeric());
    rules.add(QStringLiteral("item_description"), wide());
    rules.add(QStringLiteral("item_uom"), both(lookupTables(&TDMLookupTables::cxEditRepositoryLookupTableLookupComboBoxUnitID), numeric(true)));
    rules.add(QStringLiteral("item_qty"), both(EditorRule(readItemGross), numeric()));
    rules.add(QStringLiteral("item_tare"), both(EditorRule(readItemTare), numeric()));
    rules.add(QStringLiteral("item_net"), numeric());
    rules.add(QStringLiteral("item_taxes_payable"), both(lookupTables(&TDMLookupTables::cxEditRepositoryLookupTableCheckComboBoxTaxRate), sized(100, 100)));
    // Hands the three summed columns to the screen, which can then reach them without searching by
    // field name.
    rules.add(QStringLiteral("item_sub_total"), remember(screen->SubTotalColumn));
    rules.add(QStringLiteral("item_tax_total"), remember(screen->TaxColumn));
    rules.add(QStringLiteral("item_total"), remember(screen->TotalColumn));
    rules.add(QStringLiteral("note"), memo(screen->cxDBMemo3));
    rules.add(QStringLiteral("shipto_note"), memo(screen->cxDBMemo4));
    rules.add(QStringLiteral("material_code"), both(EditorRule(module->LookupItem(QStringLiteral("MaterialID"))), sized(150, 150)));
    rules.add(QStringLiteral("source"), both(lookupTables(&TDMLookupTables::cxEditRepositoryLookupTableLookupComboBoxSource), sized(150, 150)));
    rules.add(QStringLiteral("zone"), both(EditorRule(zoneEditor(module)), sized(150, 150)));
    rules.add(QStringLiteral("placed_at"), EditorRule(module->LookupItem(QStringLiteral("PlacedAt"))));
    rules.add(QStringLiteral("station"), EditorRule(module->LookupItem(QStringLiteral("Station"))));
    rules.add(QStringLiteral("source_generator"), both(EditorRule(module->LookupItem(QStringLiteral("Source"))), sized(100, 100)));
    rules.add(QStringLiteral("destination"), both(EditorRule(module->LookupItem(QStringLiteral("DestinationID"))), sized(100, 100)));
    rules.add(QStringLiteral("ticket_unit"), numeric(true));
    rules.add(QStringLiteral("weighed_by"), moduleEditor(module, "WeighedBy"));
    // The rules take effect at this point, after the general loop. Where a rule and the loop set
    // the same property, the rule's value stands: numeric() on item_qty writes the header
    // alignment the loop had already set.
    rules.apply(view);
    infoStyle(view, itemReadOnly);
}

// Follows the same order as the item grid but without the loop over all columns, so filtering and
// sorting stay as commonStart left them. The same conditions hold: screen, view and module given,
// memo editors made.
void SetupTicketColumns(TFrameTicketRetail *screen, Ui::Grid *grid, Ui::GridTableView *view, TDMTicketsRetail *module)
{
    commonStart(grid, view, module->DataSourceTicketInbound);
    TQGridColumnRules rules;
    rules.readOnly = ticketReadOnly;
    rules.hidden = ticketHidden;
    // The ticket's own weight buttons, separate from the item grid's ReadItemGross and
    // ReadItemTare.
    Ui::EditRepositoryItem *readGross = module->cxEditRepository1->findChild<Ui::EditRepositoryItem *>(QStringLiteral("cxEditRepository1ButtonReadGross"));
    Ui::EditRepositoryItem *readTare = module->cxEditRepository1->findChild<Ui::EditRepositoryItem *>(QStringLiteral("cxEditRepository1ButtonReadTare"));
    rules.add(QStringLiteral("ticket_number"), sized(100, 120));
    rules.add(QStringLiteral("ticket_date"), sized(180, 200));
    rules.add(QStringLiteral("truck_id"), both(EditorRule(module->LookupItem(QStringLiteral("TruckID"))), wide()));
    rules.add({"carrier_id", "owner"}, both(moduleEditor(module, "CarrierID"), wide()));
    rules.add(QStringLiteral("driver"), both(moduleEditor(module, "Driver"), wide()));
    rules.add(QStringLiteral("trailer_1"), both(EditorRule(module->LookupItem(QStringLiteral("Trailer1"))), wide()));
    rules.add(QStringLiteral("carrier_id_trailer_2"), both(moduleEditor(module, "CarrierTrailer2"), wide()));
    rules.add(QStringLiteral("trailer_2"), both(EditorRule(module->LookupItem(QStringLiteral("Trailer2"))), wide()));
    rules.add(QStringLiteral("carrier_id_trailer_1"), both(moduleEditor(module, "CarrierTrailer1"), wide()));
    rules.add(QStringLiteral("customer_id"), both(EditorRule(module->LookupItem(QStringLiteral("CustomerID"))), wide()));
    rules.add(QStringLiteral("contract_id"), both(EditorRule(module->LookupItem(QStringLiteral("ContractID"))), wide()));
    rules.add(QStringLiteral("ticket_unit"), both(lookupTables(&TDMLookupTables::cxEditRepositoryLookupTableLookupComboBoxTicketUnit), numeric(true)));
    // Hidden, yet a user who shows it reads the company by its name beside the code.
    rules.add(QStringLiteral("company_id"), lookupTables(&TDMLookupTables::cxEditRepositoryLookupTableLookupComboBoxCompanyID));
    // No check box list is set for this grid, so is_manual gets its check box by a rule of its
    // own.
    rules.add(QStringLiteral("is_manual"), CheckBoxRule());
    rules.add(QStringLiteral("gross"), both(EditorRule(readGross), numeric()));
    rules.add(QStringLiteral("tare"), both(EditorRule(readTare), numeric()));
    rules.add(QStringLiteral("net"), numeric());
    rules.add(QStringLiteral("trailer_1_tare"), numeric());
    rules.add(QStringLiteral("trailer_2_tare"), numeric());
    rules.add(QStringLiteral("time_in"), HiddenRule());
    // Uses memos 1 and 2; the item grid takes 3 and 4, so the two grids do not share an editor.
    rules.add(QStringLiteral("note"), memo(screen->cxDBMemo1));
    rules.add(QStringLiteral("shipto_note"), memo(screen->cxDBMemo2));
    rules.add(QStringLiteral("source_generator"), both(EditorRule(module->LookupItem(QStringLiteral("Source"))), sized(100, 150)));
    rules.add(QStringLiteral("source"), lookupTables(&TDMLookupTables::cxEditRepositoryLookupTableLookupComboBoxSource));
    rules.add(QStringLiteral("destination"), both(EditorRule(module->LookupItem(QStringLiteral("DestinationID"))), sized(100, 150)));
    // The zone editor comes from the retail module by name here, while the item grid takes the one
    // of the zone module.
    rules.add(QStringLiteral("zone"), moduleEditor(module, "ZoneID"));
    rules.add(QStringLiteral("weighed_by"), moduleEditor(module, "WeighedBy"));
    rules.apply(view);
    infoStyle(view, ticketReadOnly);
}
