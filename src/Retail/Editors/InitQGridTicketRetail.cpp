/*
 * Turns the open datasets of the retail module into the columns of the sales grid and the item
 * grid. Both set-ups run in the same order: buildColumns makes the columns, TQGridColumnRules
 * collects name lists and small rules for single fields, apply() lays them over the view, and
 * keepSkinColours takes back the read-only colouring. The order matters, since rules need columns
 * to work on and the colours can be cleared only after the read-only rule has set them. Nothing is
 * kept here between calls; the result lives in the view and its columns.
 */
#include "Retail/Editors/InitQGridTicketRetail.h"

#include "Database/Lookups/DMLookupTables.h"
#include "Grids/InitQGrid.h"
#include "Grids/InitVerticalGrid.h"
#include "Grids/QGridColumnRules.h"
#include "Helper/Services/DMSkinController.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Ui/DataControls/EditRepository.h"
#include "Platform/Ui/Grid/Grid.h"
#include "Platform/Ui/Grid/GridColumn.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"

namespace {

using Rule = TQGridColumnRules::Rule;

// The sales grid. `net` follows from the gross and the tares and is locked here as in the item
// grid: an edit of it alone would be neither worked out again nor audited.
const QStringList saleReadOnly = {"ticket_date_date", "manual_gross", "manual_tare", "overload", "edited_by", "edit_date",
                                  "edit_count", "net", "net_3", "total_tare", "ticket_gross", "ticket_net", "ticket_tare",
                                  "ticket_trailer_1_tare", "ticket_trailer_2_tare", "ticket_total_tare", "ml_uuid", "last_modified"};
// Hidden is only the state a column starts in, which is why many of these fields still get a
// lookup or widths below: a user may show them. A name may stand in the read-only list too, as
// net_3 does, and is then both locked and out of sight.
const QStringList saleHidden = {
    "serial_number", "ticket_date_date", "purchase_order", "company_id", "contract_id", "item", "material_code", "source",
    "item_cost_code", "zone", "vehicle_type", "placed_at", "station", "ticket_gross", "ticket_tare", "ticket_net", "net_3",
    "conversion_factor_1", "conversion_factor_2", "trailer_1", "trailer_1_tare", "trailer_2", "trailer_2_tare", "total_tare",
    "ticket_trailer_1_tare", "ticket_trailer_2_tare", "ticket_total_tare", "overload", "manual_gross", "manual_tare",
    "invoice_number", "time_in", "ticket_number_prefix", "weighed_by", "edited_by", "edit_count", "edit_date", "ml_uuid",
    "last_modified", "driver_on_scale", "shipto_name", "shipto_addr1", "shipto_addr2", "shipto_city", "shipto_province",
    "shipto_postal_code", "shipto_phone1_description", "shipto_phone1", "shipto_phone2_description", "shipto_phone2",
    "shipto_contact_name", "shipto_contact_email", "shipto_contact_other", "shipto_note", "parent_serial_number",
    "item_description", "item_uom", "item_qty", "item_tare", "item_net", "item_rate", "item_discount_pct", "item_sub_total",
    "item_taxes_payable", "item_tax_total", "item_total", "payment_method", "payment_reference", "item_discount_unit_price",
    "source_generator", "destination", "carrier_id", "carrier_id_trailer_1", "carrier_id_trailer_2"};

// The item grid.
const QStringList itemReadOnly = {"serial_number", "ticket_number", "ticket_date_date", "DateOnly", "ticket_unit", "manual_gross",
                                  "manual_tare", "overload", "edited_by", "edit_date", "edit_count", "net", "net_3", "total_tare",
                                  "ticket_net", "ticket_tare", "ticket_trailer_1_tare", "ticket_trailer_2_tare", "ticket_total_tare",
                                  "parent_serial_number", "ml_uuid", "last_modified", "item_net", "item_sub_total", "item_tax_total",
                                  "item_total", "item_uom"};
// The first three are also in itemReadOnly, so they show a check box that can't be changed;
// driver_on_scale is not in that list.
const QStringList itemCheckBoxes = {"manual_gross", "manual_tare", "overload", "driver_on_scale"};
const QStringList itemHidden = {
    "serial_number", "ticket_number", "ticket_date", "truck_id", "customer_id", "contract_id", "item", "company_id",
    "purchase_order", "source", "item_cost_code", "zone", "vehicle_type", "placed_at", "station", "invoice_number",
    "ticket_date_date", "ticket_gross", "ticket_tare", "ticket_net", "net_3", "conversion_factor_1", "conversion_factor_2",
    "trailer_1", "trailer_1_tare", "trailer_2", "trailer_2_tare", "total_tare", "ticket_trailer_1_tare", "ticket_trailer_2_tare",
    "ticket_total_tare", "manual_gross", "manual_tare", "note", "overload", "edited_by", "time_in", "ticket_number_prefix",
    "weighed_by", "edit_count", "edit_date", "ml_uuid", "last_modified", "driver_on_scale", "shipto_name", "shipto_addr1",
    "shipto_addr2", "shipto_city", "shipto_province", "shipto_postal_code", "shipto_phone1_description", "shipto_phone1",
    "shipto_phone2_description", "shipto_phone2", "shipto_contact_name", "shipto_contact_email", "shipto_contact_other",
    "parent_serial_number", "payment_method", "payment_reference", "source_generator", "destination", "carrier_id", "driver",
    "carrier_id_trailer_1", "carrier_id_trailer_2", "item_rate", "item_discount_pct", "item_discount_unit_price",
    "item_sub_total", "item_taxes_payable", "item_tax_total", "item_total"};
// These three names are in itemHidden as well, so the sum belongs to columns that are out of sight
// at first. Each is also right-aligned.
const QStringList itemFooterSums = {"item_sub_total", "item_tax_total", "item_total"};
const QStringList itemRightAligned = {"item_qty", "item_tare", "item_net", "item_rate", "item_discount_pct",
                                      "item_sub_total", "item_tax_total", "item_total", "item_discount_unit_price"};

// The retail module's lookup editors carry this prefix before the list they show.
const char *const lookupPrefix = "cxEditRepositoryRetailPrintLookupComboBox";

// Letter case is ignored here, while the single-field rules added with rules.add need the exact
// name. A field delivered as "Net" would therefore be locked by the list but miss the widths given
// to "net".
bool listed(const QStringList &names, const QString &fieldName)
{
    return names.contains(fieldName, Qt::CaseInsensitive);
}

// Minimum and initial width; our columns have no best-fit maximum of their own.
Rule widths(int minimum, int width)
{
    // The numbers are captured by value because the rule runs later, inside apply(), when this
    // call has long returned.
    return [minimum, width](Ui::GridColumn *column) {
        column->minWidth = minimum;
        column->width = width;
    };
}

// Like widths(), but it also places the caption: amounts pass Qt::AlignRight, units Qt::AlignLeft.
// It sets the header's alignment only, not that of the cells.
Rule header(Qt::Alignment alignment, int minimum, int width)
{
    return [alignment, minimum, width](Ui::GridColumn *column) {
        column->headerAlignment = alignment;
        column->minWidth = minimum;
        column->width = width;
    };
}

// The rules in order, on one column.
Rule both(Rule first, Rule second)
{
    // Where both rules set the same property the second wins, so the more particular rule goes
    // last. For ticket_unit the lookup comes first and then the header rule, which leaves the
    // column 100 wide whatever width the lookup may have set. Both rules are moved into the
    // closure, which keeps them alive until apply().
    return [first = std::move(first), second = std::move(second)](Ui::GridColumn *column) {
        first(column);
        second(column);
    };
}

// The module's lookup editor of that list, by its component name; none found keeps the
// builder's editor.
Rule moduleLookup(QObject *module, const char *list)
{
    // The list "TruckID" gives the name "cxEditRepositoryRetailPrintLookupComboBox" followed by
    // "TruckID". Renaming such a component in the module raises no error here; the column just
    // falls back to the builder's editor.
    const QByteArray name = QByteArray(lookupPrefix) + list;
    return [module, name](Ui::GridColumn *column) {
        // The search runs when the rule is applied, so the module must still exist then. Both
        // set-ups apply their rules before they return, which keeps the captured pointer valid.
        if (Ui::EditRepositoryItem *item = FindRepositoryItem(module, QString::fromLatin1(name)))
            column->repositoryItem = item;
    };
}

// For an editor the host passes in directly. The host may leave it null, and the column then keeps
// what the builder chose.
Rule editor(Ui::EditRepositoryItem *item)
{
    return [item](Ui::GridColumn *column) {
        if (item)
            column->repositoryItem = item;
    };
}

// Brings the 200 pixel widths along with the editor, so the note columns need no widths() of their
// own.
Rule memo(Ui::EditRepositoryItem *item)
{
    return [item](Ui::GridColumn *column) { SetupMemoPopupColumn(item, column); };
}

// The columns of the open dataset, with the options both grids share; false when it is closed.
bool buildColumns(Ui::Grid *grid, Ui::GridTableView *view, QObject *module, const char *sourceName, bool groupByBox)
{
    // The source is looked up by name in the module, and a missing source, a source without a
    // dataset and a closed dataset all end the same way: false, before the view has been touched.
    // The caller can therefore try again later without clearing anything first.
    Data::DataSource *source = OwnedDataSource(module, QString::fromLatin1(sourceName));
    Data::Dataset *dataset = source ? source->dataSet() : nullptr;
    if (!dataset || !dataset->isActive())
        return false;
    InitQGridFromFields(grid, view, source);
    // Both grids tell their rows apart by the serial number, so the column may be hidden but the
    // dataset has to deliver the field.
    view->keyFieldNames = QStringLiteral("serial_number");
    view->setFooterVisible(false);
    view->options.columnAutoWidth = false;
    // The sales grid passes true and offers grouping by dragging a caption; the item grid passes
    // false.
    view->options.groupByBox = groupByBox;
    view->options.editButtonsForFocusedRecord = true;
    // The options above are plain fields that the view doesn't watch, so it is told once, after
    // the last of them is set.
    view->optionsChanged();
    // An open dataset that yields no columns also counts as not set up.
    return view->columnCount() > 0;
}

// Read-only columns keep the skin's colours while skins are in use, and the information colours
// of the system module otherwise (which the read-only rule gave them).
void keepSkinColours(Ui::GridTableView *view, const QStringList &readOnly)
{
    // Without a skin controller, or with skins switched off, the colours given by the read-only
    // rule stay.
    if (!DMSkinController || !DMSkinController->GetUseSkins())
        return;
    // An empty RowStyle replaces the whole content style, not just the colour, so any other style
    // a rule sets on a read-only column is lost here too. The column stays locked, as only its
    // look is reset.
    for (Ui::GridColumn *column : view->columns())
        if (listed(readOnly, column->fieldName))
            column->contentStyle = Ui::RowStyle();
}

} // namespace

void SetupMemoPopupColumn(Ui::EditRepositoryItem *memo, Ui::GridColumn *column)
{
    // A missing memo leaves the widths alone as well, so the column then looks just as the builder
    // made it.
    if (!memo || !column)
        return;
    // The drop-down edits the column's field of the focused row, with a size grip and a close
    // button; the grid hands it the row's value and posts what was typed.
    column->repositoryItem = memo;
    // This changes the editor itself, not the column. When the same memo serves several columns or
    // both grids, they share this width, and a different value for one would change it for all.
    memo->popupWidth = 200;
    column->minWidth = 200;
    column->width = 200;
}

bool SetupTicketGridColumns(Ui::Grid *grid, Ui::GridTableView *view, QObject *module, const TRetailGridEditors &editors)
{
    // Leaving here before any rule is made keeps a closed dataset from producing a half-dressed
    // grid.
    if (!buildColumns(grid, view, module, "DataSourceTicketInbound", true))
        return false;
    TQGridColumnRules rules;
    rules.readOnly = saleReadOnly;
    rules.hidden = saleHidden;
    // Most lookups show names rather than bare codes, so they start at 200 and can't be dragged
    // below 150; amounts start at 100, which is also their minimum.
    const Rule wide = widths(150, 200);
    const Rule number = header(Qt::AlignRight, 100, 100);
    rules.add(QStringLiteral("ticket_number"), widths(100, 120));
    rules.add(QStringLiteral("ticket_date"), widths(180, 200));
    rules.add(QStringLiteral("truck_id"), both(moduleLookup(module, "TruckID"), wide));
    // One rule for two fields: owner is chosen from the same carrier list as carrier_id.
    rules.add({"carrier_id", "owner"}, both(moduleLookup(module, "CarrierID"), wide));
    rules.add(QStringLiteral("driver"), both(moduleLookup(module, "Driver"), wide));
    rules.add(QStringLiteral("trailer_1"), both(moduleLookup(module, "Trailer1"), wide));
    rules.add(QStringLiteral("carrier_id_trailer_2"), both(moduleLookup(module, "CarrierTrailer2"), wide));
    rules.add(QStringLiteral("trailer_2"), both(moduleLookup(module, "Trailer2"), wide));
    rules.add(QStringLiteral("carrier_id_trailer_1"), both(moduleLookup(module, "CarrierTrailer1"), wide));
    rules.add(QStringLiteral("customer_id"), both(moduleLookup(module, "CustomerID"), wide));
    rules.add(QStringLiteral("contract_id"), both(moduleLookup(module, "ContractID"), wide));
    rules.add(QStringLiteral("ticket_unit"),
              both(LookupTablesRule(&TDMLookupTables::cxEditRepositoryLookupTableLookupComboBoxTicketUnit), header(Qt::AlignLeft, 100, 100)));
    // Hidden, yet a user who shows it reads the company by its name beside the code.
    rules.add(QStringLiteral("company_id"), LookupTablesRule(&TDMLookupTables::cxEditRepositoryLookupTableLookupComboBoxCompanyID));
    rules.add(QStringLiteral("is_manual"), CheckBoxRule());
    // net is in saleReadOnly too. The list locks it and this rule only sizes it, so the two don't
    // get in each other's way.
    rules.add({"gross", "tare", "net", "trailer_1_tare", "trailer_2_tare"}, number);
    rules.add(QStringLiteral("time_in"), HiddenRule());
    rules.add(QStringLiteral("note"), memo(editors.noteMemo));
    rules.add(QStringLiteral("shipto_note"), memo(editors.shipToNoteMemo));
    rules.add(QStringLiteral("payment_method"), editor(editors.paymentMethod));
    rules.add(QStringLiteral("source"), LookupTablesRule(&TDMLookupTables::cxEditRepositoryLookupTableLookupComboBoxSource));
    rules.add(QStringLiteral("source_generator"), both(moduleLookup(module, "Source"), widths(100, 150)));
    rules.add(QStringLiteral("destination"), both(moduleLookup(module, "DestinationID"), widths(100, 150)));
    // The serial number of the parent is shown through the ticket state editor, so a user who
    // makes the column visible reads a state instead of a number.
    rules.add(QStringLiteral("parent_serial_number"), editor(editors.ticketState));
    rules.add(QStringLiteral("zone"), moduleLookup(module, "ZoneID"));
    // Hidden and locked, yet a user who shows it reads the weigher's name.
    rules.add(QStringLiteral("weighed_by"), both(moduleLookup(module, "WeighedBy"), [](Ui::GridColumn *column) {
        column->properties.editing = false;
    }));
    // The name lists go on first and the single-field rules after them, so a rule here has the
    // last word over a list.
    rules.apply(view);
    keepSkinColours(view, saleReadOnly);
    ApplySelectionOptions(view);
    return true;
}

bool SetupTicketItemGridColumns(Ui::Grid *grid, Ui::GridTableView *view, QObject *module, const TRetailGridEditors &editors)
{
    if (!buildColumns(grid, view, module, "DataSourceTicketItem", false))
        return false;
    // The lines keep the order they were weighed in: the user neither sorts nor filters them.
    for (Ui::GridColumn *column : view->columns()) {
        column->filtering = false;
        column->sorting = false;
        if (listed(itemFooterSums, column->fieldName)) {
            column->headerAlignment = Qt::AlignRight;
            column->footerKind = Ui::GridSummaryKind::Sum;
        }
        if (listed(itemRightAligned, column->fieldName))
            column->headerAlignment = Qt::AlignRight;
    }
    TQGridColumnRules rules;
    rules.readOnly = itemReadOnly;
    rules.checkBoxes = itemCheckBoxes;
    rules.hidden = itemHidden;
    const Rule lookupWidths = widths(150, 150);
    const Rule number = header(Qt::AlignRight, 100, 100);
    // This gives the lines their order. The column is also in itemHidden, so the grid is sorted by
    // a column the user doesn't see at first; taking the rule out would leave the order to the
    // dataset.
    rules.add(QStringLiteral("ticket_number"), [view](Ui::GridColumn *column) { view->setSortOrder(column, Ui::GridSortOrder::Ascending); });
    rules.add(QStringLiteral("truck_id"), both(moduleLookup(module, "TruckID"), lookupWidths));
    rules.add({"carrier_id", "owner"}, both(moduleLookup(module, "CarrierID"), lookupWidths));
    rules.add(QStringLiteral("driver"), both(moduleLookup(module, "Driver"), lookupWidths));
    rules.add(QStringLiteral("carrier_id_trailer_1"), both(moduleLookup(module, "CarrierTrailer1"), lookupWidths));
    rules.add(QStringLiteral("carrier_id_trailer_2"), both(moduleLookup(module, "CarrierTrailer2"), lookupWidths));
    rules.add({"gross", "tare", "net", "item_net"}, number);
    rules.add(QStringLiteral("item_description"), widths(150, 200));
    rules.add(QStringLiteral("item_uom"), both(UnitLookupRule(), header(Qt::AlignLeft, 100, 100)));
    // Quantity and tare keep their width when columns are fitted to the grid, and show their edit
    // buttons without waiting for the focus.
    rules.add({"item_qty", "item_tare"}, both(number, [](Ui::GridColumn *column) {
        column->autoWidthSizable = false;
        column->properties.showEditButtons = true;
    }));
    rules.add(QStringLiteral("item_taxes_payable"), both(TaxCheckComboRule(), widths(100, 100)));
    rules.add(QStringLiteral("note"), memo(editors.noteMemo));
    rules.add(QStringLiteral("shipto_note"), memo(editors.shipToNoteMemo));
    rules.add(QStringLiteral("material_code"), both(moduleLookup(module, "MaterialID"), lookupWidths));
    rules.add(QStringLiteral("source"), both(LookupTablesRule(&TDMLookupTables::cxEditRepositoryLookupTableLookupComboBoxSource), lookupWidths));
    // The zones come from the editor the host passes in, unlike in the sales grid, which uses the
    // module's own ZoneID lookup.
    rules.add(QStringLiteral("zone"), both(editor(editors.zoneDistinct), lookupWidths));
    rules.add(QStringLiteral("placed_at"), moduleLookup(module, "PlacedAt"));
    rules.add(QStringLiteral("station"), moduleLookup(module, "Station"));
    rules.add(QStringLiteral("payment_method"), LookupTablesRule(&TDMLookupTables::cxEditRepositoryLookupTableLookupComboBoxPaymentMethods));
    rules.add(QStringLiteral("source_generator"), both(moduleLookup(module, "Source"), widths(100, 100)));
    rules.add(QStringLiteral("destination"), both(moduleLookup(module, "DestinationID"), widths(100, 100)));
    rules.apply(view);
    keepSkinColours(view, itemReadOnly);
    // The item grid sets its selection itself: one line at a time, with a check box on each row.
    // These options are set after the rules, so optionsChanged has to be called once more for the
    // view to take them up.
    view->options.checkBoxesOnRows = true;
    view->options.multiSelect = false;
    view->optionsChanged();
    return true;
}
