// The inspectors of orders, their locations and their items.
#include "Grids/InitVerticalGrid.h"

#include "Database/Lookups/DMLookupTables.h"
#include "Grids/RecordGridRows.h"
#include "Grids/QGridHelpers.h"
#include "Helper/Services/DMSystem.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Ui/DataControls/EditRepository.h"

using namespace InspectorRows;

// Each function here fills one vertical grid with category headings and field rows for one kind of
// record. They share a pattern: leave on a null grid, find a named data source, wrap grid and
// source in a VerticalGridSetup, and add nothing unless it is bound. Each category call comes
// before the rows that belong under it, so the call order matters. Editors come from shared lookup
// tables through cached, from repository items found by name, or from an edit class set on a cell.
// Rows returned by the setup are adjusted after they have been added.
void InitVerticalGridOrder(Ui::VerticalGrid *grid, QObject *owner, const QString &)
{
    if (!grid)
        return;
    // The data source and the phone lookup are both searched from this order object, not from the
    // owner that was passed in, so they belong to the same order.
    QObject *order = OwnerOfClass(owner, "TDMOrder");
    VerticalGridSetup setup(grid, FindDataSource(order, QStringLiteral("DataSourceOrder")));
    if (!setup.isBound())
        return;
    // Looked up once because both phone description cells below share it.
    Ui::EditRepositoryItem *phoneDescriptions =
        FindRepositoryItem(order, QStringLiteral("cxEditRepositoryContractLookupComboBoxPhoneDescription"));

    setup.category(QStringLiteral("General"));
    setup.text(QStringLiteral("contract_id"));
    setup.text(QStringLiteral("owner"));
    // The returned row is kept because the editor class and the height are set on the row after it
    // has been added. The memo editor goes with the height of 80, which leaves room for several
    // lines of text.
    Ui::VerticalGridRow *description = setup.text(QStringLiteral("description"));
    description->properties.editClass = Ui::EditPropertiesClass::Memo;
    description->height = 80;
    setup.text(QStringLiteral("internal_contract_id"));
    setup.text(QStringLiteral("purchase_order"));
    setup.text(QStringLiteral("source_id"), cached(&TDMLookupTables::cxEditRepositoryLookupTableLookupComboBoxSource));
    setup.category(QStringLiteral("Duration"));
    // Both dates sit in one row, so the date editor is set on each cell and not on the row.
    setup.multi({withEditor(cell(QStringLiteral("effective_date")), Ui::EditPropertiesClass::Date),
                 withEditor(cell(QStringLiteral("expiry_date")), Ui::EditPropertiesClass::Date)});
    setup.category(QStringLiteral("Accounting"));
    setup.text(QStringLiteral("company_id"), cached(&TDMLookupTables::cxEditRepositoryLookupTableLookupComboBoxCompanyID));
    setup.text(QStringLiteral("invoice_unit"), cached(&TDMLookupTables::cxEditRepositoryLookupTableLookupComboBoxUnitID));
    setup.text(QStringLiteral("contract_type"), cached(&TDMLookupTables::cxEditRepositoryLookupTableLookupComboBoxPaymentTerms));
    setup.category(QStringLiteral("Price Rule"));
    // The price-rule lookup belongs to the order module's price rule, which is not built yet.
    setup.text(QStringLiteral("pr_rule_name"));
    setup.text(QStringLiteral("pct_discount"));
    setup.text(QStringLiteral("unit_price_discount"));
    setup.category(QStringLiteral("Taxes"));
    setup.text(QStringLiteral("material_taxes_payable"), cached(&TDMLookupTables::cxEditRepositoryLookupTableCheckComboBoxTaxRate));
    setup.text(QStringLiteral("delivery_taxes_payable"), cached(&TDMLookupTables::cxEditRepositoryLookupTableCheckComboBoxTaxRate));
    setup.category(QStringLiteral("Contact Information"));
    // Description and number share a row, but the lookup is given to the description cell alone,
    // and the number is passed with its field name only.
    setup.multi({cell(QStringLiteral("phone1_description"), phoneDescriptions), cell(QStringLiteral("phone1"))});
    setup.multi({cell(QStringLiteral("phone2_description"), phoneDescriptions), cell(QStringLiteral("phone2"))});
    setup.text(QStringLiteral("contact_name"));
    // This editor is read directly from the system module, so GetDMSystem() has to return an
    // object by the time a bound order grid is set up.
    setup.text(QStringLiteral("contact_email"), GetDMSystem()->cxEditRepositorySystemButtonEditSendEmail);
    setup.text(QStringLiteral("contact_other"));
    setup.category(QStringLiteral("Ticket Printing"));
    setup.text(QStringLiteral("ticket_table"), cached(&TDMLookupTables::cxEditRepositoryLookupTableLookupComboBoxTableName));
    setup.text(QStringLiteral("ticket_unit"), cached(&TDMLookupTables::cxEditRepositoryLookupTableLookupComboBoxTicketUnit));
    // The strings are field names. The order passes seven, while the order item inspector passes
    // the same list without print_cash_sale_details.
    addTicketPrintingChecks(setup, {"print_ticket", "print_barcode", "print_daily_total", "print_contract_total",
                                    "auto_reset_daily_total", "hold", "print_cash_sale_details"});
    setup.category(QStringLiteral("Ticket Format"));
    setup.text(QStringLiteral("report_path"));
    setup.text(QStringLiteral("report_file_name"));
    addPdfWriterRows(setup);
}

// Here the data source is searched from the owner itself, with no step up to TDMOrder, so the
// caller must pass the object under which DataSourcePlacedAt can be found. The location rows come
// last, from the addLocationRows helper.
void InitVerticalGridPlacedAt(Ui::VerticalGrid *grid, QObject *owner, const QString &)
{
    if (!grid)
        return;
    VerticalGridSetup setup(grid, FindDataSource(owner, QStringLiteral("DataSourcePlacedAt")));
    if (!setup.isBound())
        return;
    setup.category(QStringLiteral("General"));
    // Only the height is changed; unlike the order's description, no memo class is set on this
    // row.
    setup.text(QStringLiteral("description"))->height = 80;
    setup.text(QStringLiteral("ticket_date"));
    addLocationRows(setup);
}

// Builds three rows and then takes the visibility of two of them, item and ticket_date, from the
// dataset's fields. The flags are read once during this call, so a field shown or hidden later
// changes the grid only when the row is updated again.
void InitVerticalGridStation(Ui::VerticalGrid *grid, QObject *owner, const QString &)
{
    if (!grid)
        return;
    VerticalGridSetup setup(grid, FindDataSource(owner, QStringLiteral("DataSourceStation")));
    if (!setup.isBound())
        return;
    setup.category(QStringLiteral("General"));
    Ui::VerticalGridRow *item = setup.text(QStringLiteral("item"));
    // The editor is attached after the row exists, and the same pointer is reused below to size
    // the drop-down columns.
    item->repositoryItem = FindRepositoryItem(owner, QStringLiteral("cxEditRepositoryContractLookupComboBoxItemID"));
    Ui::EditRepositoryItem *lookup = item->repositoryItem;
    // Column widths can be set only on a lookup combo whose list source has a dataset. If any of
    // these is absent the sizing is skipped and the item row still stays in the grid.
    if (lookup && lookup->kind() == Ui::EditRepositoryItem::Kind::LookupComboBox && lookup->listSource
        && lookup->listSource->dataSet()) {
        // Sized on the shared item, so the widths hold wherever the order-item lookup is used.
        Data::Dataset *items = lookup->listSource->dataSet();
        // Each pair is a field of the lookup list and its width in characters. With five columns
        // of 20 and a description of 40, the list takes 140 characters.
        const QList<QPair<const char *, int>> columns = {{"item", 20},   {"material_code", 20}, {"description", 40},
                                                         {"parent_name", 20}, {"source", 20},   {"ticket_unit", 20}};
        for (const auto &[fieldName, characters] : columns)
            SetLookupListColumnWidthByField(lookup, items->fieldByName(QString::fromLatin1(fieldName)), characters);
    }
    // The flags come from the dataset the grid reports. Both item and ticket_date must exist in
    // it, because the field results are used at once.
    Data::Dataset *data = grid->dataSet();
    item->visible = data->fieldByName(QStringLiteral("item"))->visible();
    setup.text(QStringLiteral("description"))->height = 80;
    setup.text(QStringLiteral("ticket_date"))->visible = data->fieldByName(QStringLiteral("ticket_date"))->visible();
    // Height and visibility were written straight to rows already in the grid, so the grid is told
    // once, after the last of these changes.
    grid->rowsChanged();
}

// Builds the longest inspector here, mixing editable fields with read-only totals. It is also the
// one function in this group that asks for an active dataset before adding rows.
void InitVerticalGridOrderItem(Ui::VerticalGrid *grid, QObject *owner, const QString &)
{
    if (!grid)
        return;
    QObject *order = OwnerOfClass(owner, "TDMOrder");
    Data::DataSource *source = FindDataSource(order, QStringLiteral("DataSourceItems"));
    // A source that is missing, has no dataset or is closed is replaced by null in the setup. This
    // matters because the zone test and the display labels below ask for the fields themselves.
    const bool open = source && source->dataSet() && source->dataSet()->isActive();
    VerticalGridSetup setup(grid, open ? source : nullptr);
    if (!setup.isBound())
        return;
    // Ties the search to the order, so each row below needs to give only the name of its
    // repository item.
    auto item = [&](const char *name) { return FindRepositoryItem(order, QString::fromLatin1(name)); };
    Ui::EditRepositoryItem *units = cached(&TDMLookupTables::cxEditRepositoryLookupTableLookupComboBoxUnitID);
    const Ui::RowStyle info = infoStyle();
    // The cell is taken by value, changed and returned, which lets the call be nested around
    // readOnly(cell(...)) inside a row's list.
    auto captioned = [](Cell c, const char *caption) {
        c.caption = QString::fromLatin1(caption);
        return c;
    };
    // Marks a row as information by its content style; it does not make the row read-only, so the
    // cells or the focusing flag have to do that separately.
    auto styled = [&](Ui::VerticalGridRow *row) { row->contentStyle = info; };

    setup.category(QStringLiteral("General"));
    setup.text(QStringLiteral("item"));
    setup.text(QStringLiteral("material_code"), item("cxEditRepositoryContractLookupComboBoxMaterialID"));
    setup.text(QStringLiteral("description"), item("cxEditRepositoryContractLookupComboBoxItemDescription"));
    setup.text(QStringLiteral("parent_name"), item("cxEditRepositoryContractLookupComboBoxItemParentName"));
    setup.text(QStringLiteral("source"), cached(&TDMLookupTables::cxEditRepositoryLookupTableLookupComboBoxSource));
    // The zone row is added only when the dataset has that field, so findField serves as a test
    // here. The later field() calls are used without one and rely on their fields being present.
    if (setup.findField(QStringLiteral("zone")))
        setup.text(QStringLiteral("zone"));
    setup.category(QStringLiteral("Ticket Printing"));
    setup.text(QStringLiteral("ticket_table"), cached(&TDMLookupTables::cxEditRepositoryLookupTableLookupComboBoxTableName));
    setup.text(QStringLiteral("ticket_unit"), cached(&TDMLookupTables::cxEditRepositoryLookupTableLookupComboBoxTicketUnit));
    addTicketPrintingChecks(setup, {"print_ticket", "print_barcode", "print_daily_total", "print_contract_total",
                                    "auto_reset_daily_total", "hold"});
    setup.category(QStringLiteral("Quantities"));
    // Both cells are read-only totals. Only the second gets a caption of its own, "Quantity".
    styled(setup.multi({readOnly(cell(QStringLiteral("loads_today"))),
                        captioned(readOnly(cell(QStringLiteral("quantity_today"))), "Quantity")}));
    styled(setup.multi({readOnly(cell(QStringLiteral("loads_to_date"))),
                        captioned(readOnly(cell(QStringLiteral("quantity_to_date"))), "Quantity")}));
    // The caption of this plain row is copied from the field's display label. The planned quantity
    // can still take focus, while the balance below it cannot.
    setup.plain(QStringLiteral("quantity_plan"))->caption = setup.field(QStringLiteral("quantity_plan"))->displayLabel();
    Ui::VerticalGridRow *balance = setup.plain(QStringLiteral("balance"));
    balance->caption = setup.field(QStringLiteral("balance"))->displayLabel();
    balance->focusing = false;
    styled(balance);
    Ui::VerticalGridRow *progress = setup.editor(QStringLiteral("pct_complete"), Ui::EditPropertiesClass::ProgressBar);
    // A fixed object name lets the progress row be found by name, apart from its field.
    progress->setObjectName(QStringLiteral("PctComplete"));
    progress->focusing = false;
    // These dates are only shown, so they use a text editor where the order's editable dates use a
    // date editor.
    styled(setup.multi({readOnly(withEditor(cell(QStringLiteral("date_first_load")), Ui::EditPropertiesClass::Text)),
                        readOnly(withEditor(cell(QStringLiteral("date_last_load")), Ui::EditPropertiesClass::Text))}));
    setup.category(QStringLiteral("Adjustments"));
    // These cells are not wrapped in readOnly, unlike the to-date totals above, so corrections are
    // entered here and not in the totals.
    setup.multi({captioned(cell(QStringLiteral("loads_to_date_adjustment")), "Loads to Date"),
                 captioned(cell(QStringLiteral("quantity_to_date_adjustment")), "Quantity")});
    setup.category(QStringLiteral("Sales Information"));
    setup.text(QStringLiteral("invoice_unit"), units);
    setup.text(QStringLiteral("unit_price"));
    setup.text(QStringLiteral("additional_fee"));
    setup.text(QStringLiteral("minimum_charge"));
    setup.category(QStringLiteral("Price Rule"));
    setup.text(QStringLiteral("pr_rule_name")); // the order module's price-rule lookup is not built yet
    setup.text(QStringLiteral("pct_discount"));
    setup.text(QStringLiteral("unit_price_discount"));
    setup.category(QStringLiteral("Cost Information"));
    setup.text(QStringLiteral("cost_unit"), units);
    setup.text(QStringLiteral("cost_rate"));
    setup.text(QStringLiteral("cost_fee"));
    setup.category(QStringLiteral("Accounting"));
    setup.text(QStringLiteral("item_cost_code"));
    setup.text(QStringLiteral("cost_code"));
    setup.category(QStringLiteral("Taxes"));
    setup.text(QStringLiteral("taxes_payable"), cached(&TDMLookupTables::cxEditRepositoryLookupTableCheckComboBoxTaxRate));
}

// Works from the order as the order item inspector does, but adds its rows without testing whether
// the dataset is active.
void InitVerticalGridHaulRate(Ui::VerticalGrid *grid, QObject *owner, const QString &)
{
    if (!grid)
        return;
    QObject *order = OwnerOfClass(owner, "TDMOrder");
    VerticalGridSetup setup(grid, FindDataSource(order, QStringLiteral("DataSourceHaulRate")));
    if (!setup.isBound())
        return;
    auto item = [&](const char *name) { return FindRepositoryItem(order, QString::fromLatin1(name)); };
    // One unit lookup serves both charge_unit and pay_unit.
    Ui::EditRepositoryItem *units = cached(&TDMLookupTables::cxEditRepositoryLookupTableLookupComboBoxUnitID);
    setup.category(QStringLiteral("General"));
    setup.text(QStringLiteral("zone"), item("cxEditRepositoryContractLookupComboBoxZoneID"));
    setup.text(QStringLiteral("vehicle_type"), cached(&TDMLookupTables::cxEditRepositoryLookupTableLookupComboBoxVehicleType));
    setup.text(QStringLiteral("description"), item("cxEditRepositoryContractLookupComboBoxHaulRateDescription"));
    setup.text(QStringLiteral("parent_name"), item("cxEditRepositoryContractLookupComboBoxHaulRateParentName"));
    setup.category(QStringLiteral("Sales Information"));
    setup.text(QStringLiteral("charge_unit"), units);
    // None of these four fields needs an editor of its own, so a loop adds them, in the order
    // listed.
    for (const char *name : {"charge_rate", "charge_fee", "minimum_charge", "minimum_quantity"})
        setup.text(QString::fromLatin1(name));
    setup.category(QStringLiteral("Price Rule"));
    setup.text(QStringLiteral("pr_rule_name")); // the order module's price-rule lookup is not built yet
    setup.text(QStringLiteral("pct_discount"));
    setup.text(QStringLiteral("unit_price_discount"));
    setup.category(QStringLiteral("Cost Information"));
    setup.text(QStringLiteral("pay_unit"), units);
    setup.text(QStringLiteral("pay_rate"));
    setup.text(QStringLiteral("pay_fee"));
    setup.category(QStringLiteral("Accounting"));
    setup.text(QStringLiteral("charge_code"));
    setup.text(QStringLiteral("pay_code"));
    setup.category(QStringLiteral("Taxes"));
    setup.text(QStringLiteral("taxes_payable"), cached(&TDMLookupTables::cxEditRepositoryLookupTableCheckComboBoxTaxRate));
}
