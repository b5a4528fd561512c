// The inspectors of the reference tables: companies, customers, materials, sources, vehicle
// types, measurement units, trucks and trailers.
#include "Grids/InitVerticalGrid.h"

#include "Database/Lookups/DMLookupTables.h"
#include "Grids/RecordGridRows.h"
#include "Helper/Services/DMSystem.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Ui/DataControls/EditRepository.h"

using namespace InspectorRows;

namespace {

// The cell for manual_tare, read-only because the method is shown here and not chosen. The caption
// and hint are set on the finished cell, replacing whatever cell() and readOnly() left there; the
// hint explains the letters the user sees. The truck inspector and both trailer inspectors use it,
// so a change here reaches all three.
Cell tareMethod(QObject *truck)
{
    Cell c = readOnly(cell(QStringLiteral("manual_tare"),
                           FindRepositoryItem(truck, QStringLiteral("cxEditRepositoryTruckCheckBoxManualTare"))));
    c.caption = QStringLiteral("Tare Method");
    c.hint = QStringLiteral("A=Auto, M=Manual");
    return c;
}

// A read-only text cell, aligned to the right as a count of days. Like tareMethod, it appears in
// the truck inspector and in both trailer inspectors.
Cell daysSinceTared()
{
    Cell c = readOnly(withEditor(cell(QStringLiteral("days_since_last_tared")), Ui::EditPropertiesClass::Text));
    c.properties.horzAlignment = Qt::AlignRight;
    return c;
}

// Returns null while the global DMLookupTables does not exist, so the rows that use it are then
// created without this pick list. The global is read at each call, so a grid set up after the
// lookup module is created gets the list.
Ui::EditRepositoryItem *vehicleTypeLookup()
{
    return DMLookupTables ? DMLookupTables->cxEditRepositoryLookupTableLookupComboBoxVehicleType : nullptr;
}

// The same null rule as vehicleTypeLookup, here for the charge and pay units in addPricingRows.
Ui::EditRepositoryItem *unitLookup()
{
    return DMLookupTables ? DMLookupTables->cxEditRepositoryLookupTableLookupComboBoxUnitID : nullptr;
}

// Appends the three pricing categories at the point where the caller has got to, so the caller's
// own rows must be added before or after this call as they should appear. The vehicle type and
// zone inspectors both use it, so their datasets both need these field names.
void addPricingRows(VerticalGridSetup &setup)
{
    setup.category(QStringLiteral("Sales Information"));
    setup.text(QStringLiteral("charge_unit"), unitLookup());
    // The names are plain Latin-1 literals in a loop, so they go through QString::fromLatin1;
    // QStringLiteral accepts only a literal written in place. The charge side has a minimum charge
    // and a minimum quantity, while the pay side below has just a unit, a rate and a fee.
    for (const char *name : {"charge_rate", "charge_fee", "minimum_charge", "minimum_quantity"})
        setup.text(QString::fromLatin1(name));
    setup.category(QStringLiteral("Cost Information"));
    setup.text(QStringLiteral("pay_unit"), unitLookup());
    setup.text(QStringLiteral("pay_rate"));
    setup.text(QStringLiteral("pay_fee"));
    setup.category(QStringLiteral("Accounting"));
    setup.text(QStringLiteral("charge_code"));
    setup.text(QStringLiteral("pay_code"));
}

// Does the work for both trailer inspectors, which differ only in the data source of the trailer
// and in the repository item that edits its tare. Both names are looked up on the owning TDMTruck.
void initTrailer(Ui::VerticalGrid *grid, QObject *owner, const QString &sourceName, const QString &tareItem)
{
    if (!grid)
        return;
    QObject *truck = OwnerOfClass(owner, "TDMTruck");
    Data::DataSource *trucks = FindDataSource(truck, QStringLiteral("DataSourceTruck"));
    Data::DataSource *trailers = FindDataSource(truck, sourceName);
    // The truck source is needed as well, though no row here reads from it. If trailers has a
    // dataset but trucks has none, usable is false and the set-up below gets a null source, just
    // as when the trailer source itself is absent.
    const bool usable = trucks && trucks->dataSet() && trailers && trailers->dataSet();
    // The set-up object is constructed even without a usable source; isBound() then decides
    // whether rows are added.
    VerticalGridSetup setup(grid, usable ? trailers : nullptr);
    if (!setup.isBound())
        return;
    // Captures by reference and is meant for use inside this call only. Item names are looked up
    // at run time, so a misspelt one is not caught by the compiler.
    auto item = [&](const char *name) { return FindRepositoryItem(truck, QString::fromLatin1(name)); };
    setup.category(QStringLiteral("General"));
    setup.plain(QStringLiteral("truck_id"));
    setup.plain(QStringLiteral("owner"), item("cxEditRepositoryTruckLookupComboBoxCarrierID"));
    setup.plain(QStringLiteral("description"), item("cxEditRepositoryTruckLookupComboBoxDescription"));
    setup.plain(QStringLiteral("vehicle_type"), vehicleTypeLookup());
    setup.category(QStringLiteral("Licencing"));
    setup.multi({cell(QStringLiteral("vehicle_licence")),
                 withEditor(cell(QStringLiteral("vehicle_licence_expiry")), Ui::EditPropertiesClass::Date)});
    setup.plain(QStringLiteral("vehicle_registration"));
    setup.category(QStringLiteral("Weights"));
    // The tare can be edited through the item named by the caller, while the method, the date and
    // the days since taring are read-only cells.
    setup.multi({cell(QStringLiteral("tare"), FindRepositoryItem(truck, tareItem)), tareMethod(truck)});
    setup.multi({readOnly(withEditor(cell(QStringLiteral("tare_date")), Ui::EditPropertiesClass::Date)), daysSinceTared()});
    // The second cell names no field. It fills the place beside agw, so that this line has two
    // cells like the one for rgw below.
    setup.multi({hinted(cell(QStringLiteral("agw")), QStringLiteral("Allowable Gross Weight")), cell(QString())});
    setup.multi({hinted(cell(QStringLiteral("rgw")), QStringLiteral("Registered Gross Weight")),
                 readOnly(cell(QStringLiteral("allowed")))});
}

} // namespace

void InitVerticalGridCompanyInfo(Ui::VerticalGrid *grid, QObject *owner, const QString &)
{
    // The inspectors in this file share this opening: leave at once without a grid, construct the
    // set-up on the data source, and leave again if it is not bound. Rows must not be added before
    // the second check.
    if (!grid)
        return;
    // The source is looked up on the owner directly, without OwnerOfClass, so the owner has to be
    // the object that holds it. The vehicle type, measurement unit and tax rate inspectors do the
    // same.
    VerticalGridSetup setup(grid, FindDataSource(owner, QStringLiteral("DataSourceCompanyInfo")), true);
    if (!setup.isBound())
        return;
    // Fetched only once the grid is bound. The province and e-mail rows read their editors from
    // it, so the system module has to exist by then.
    TDMSystem *system = GetDMSystem();
    setup.category(QStringLiteral("General"));
    for (const char *name : {"name", "addr1", "addr2", "city"})
        setup.text(QString::fromLatin1(name));
    setup.text(QStringLiteral("province"), system->cxEditRepositorySystemComboBoxProvince);
    setup.text(QStringLiteral("postal_code"));
    setup.category(QStringLiteral("Contact"));
    // The inner braces build each cell from a field name and a null editor. The description and
    // the number of a phone share one line.
    setup.multi({{QStringLiteral("phone1_description"), nullptr}, {QStringLiteral("phone1"), nullptr}});
    setup.multi({{QStringLiteral("phone2_description"), nullptr}, {QStringLiteral("phone2"), nullptr}});
    setup.text(QStringLiteral("contact_email"), system->cxEditRepositorySystemButtonEditSendEmail);
    setup.text(QStringLiteral("website"));
    setup.category(QStringLiteral("Accounting"));
    setup.text(QStringLiteral("company_id"));
    setup.category(QStringLiteral("Ticket Printing"));
    setup.checkBox(QStringLiteral("print_ticket_heading"));
    setup.category(QStringLiteral("Logo Image"));
    setup.image(QStringLiteral("logo_image"));
    // Adds the location rows after the logo; the source inspector ends with the same call.
    addLocationRows(setup);
}

void InitVerticalGridCustomer(Ui::VerticalGrid *grid, QObject *owner, const QString &)
{
    if (!grid)
        return;
    // The owner passed in need not be the customer module itself: OwnerOfClass finds the
    // TDMCustomer to work with, and both the data source and the customer's own pick lists are
    // then looked up on it.
    QObject *customers = OwnerOfClass(owner, "TDMCustomer");
    VerticalGridSetup setup(grid, FindDataSource(customers, QStringLiteral("DataSourceCustomer")));
    if (!setup.isBound())
        return;
    auto item = [&](const char *name) { return FindRepositoryItem(customers, QString::fromLatin1(name)); };
    // Fetched once and given to both tax rows, material and delivery, so the two offer the same
    // rates. The phone descriptions below are shared between the two phone lines in the same way.
    Ui::EditRepositoryItem *taxRates = cached(&TDMLookupTables::cxEditRepositoryLookupTableCheckComboBoxTaxRate);
    Ui::EditRepositoryItem *phoneDescriptions = item("cxEditRepositoryCustomerLookupComboBoxPhoneDescription");

    setup.category(QStringLiteral("General"));
    setup.text(QStringLiteral("customer_id"));
    setup.text(QStringLiteral("name"));
    setup.text(QStringLiteral("addr1"));
    setup.text(QStringLiteral("addr2"));
    setup.text(QStringLiteral("city"), item("cxEditRepositoryCustomerLookupComboBoxCity"));
    setup.text(QStringLiteral("province"));
    setup.text(QStringLiteral("postal_code"));
    setup.category(QStringLiteral("Accounting"));
    setup.text(QStringLiteral("company_id"), cached(&TDMLookupTables::cxEditRepositoryLookupTableLookupComboBoxCompanyID));
    setup.text(QStringLiteral("invoice_unit"), cached(&TDMLookupTables::cxEditRepositoryLookupTableLookupComboBoxUnitID));
    setup.text(QStringLiteral("payment_terms"), cached(&TDMLookupTables::cxEditRepositoryLookupTableLookupComboBoxPaymentTerms));
    setup.text(QStringLiteral("credit_limit"));
    setup.text(QStringLiteral("balance"));
    setup.category(QStringLiteral("Price Rule"));
    // The price-rule lookup belongs to the customer module's price rule, which is not built yet.
    setup.text(QStringLiteral("pr_rule_name"));
    setup.text(QStringLiteral("pct_discount"));
    setup.text(QStringLiteral("unit_price_discount"));
    setup.category(QStringLiteral("Taxes"));
    setup.text(QStringLiteral("material_taxes_payable"), taxRates);
    setup.text(QStringLiteral("delivery_taxes_payable"), taxRates);
    setup.category(QStringLiteral("Contact Information"));
    setup.multi({cell(QStringLiteral("phone1_description"), phoneDescriptions), cell(QStringLiteral("phone1"))});
    setup.multi({cell(QStringLiteral("phone2_description"), phoneDescriptions), cell(QStringLiteral("phone2"))});
    setup.text(QStringLiteral("contact_name"));
    setup.text(QStringLiteral("contact_email"), GetDMSystem()->cxEditRepositorySystemButtonEditSendEmail);
    setup.text(QStringLiteral("contact_other"));
    setup.category(QStringLiteral("Ticket Printing"));
    setup.text(QStringLiteral("ticket_table"), cached(&TDMLookupTables::cxEditRepositoryLookupTableLookupComboBoxTableName));
    setup.text(QStringLiteral("ticket_unit"), cached(&TDMLookupTables::cxEditRepositoryLookupTableLookupComboBoxTicketUnit));
    // Each name in the list is a field of the customer dataset. The material inspector calls the
    // same helper with just print_ticket and print_barcode.
    addTicketPrintingChecks(setup, {"print_ticket", "print_barcode", "print_daily_total", "print_contract_total",
                                    "auto_reset_daily_total", "hold", "print_cash_sale_details", "print_list_price"});
    setup.category(QStringLiteral("Ticket Format"));
    setup.text(QStringLiteral("report_path"));
    setup.text(QStringLiteral("report_file_name"));
    setup.category(QStringLiteral("Invoice Format"));
    setup.text(QStringLiteral("invoice_path"));
    setup.text(QStringLiteral("invoice_file_name"));
    addPdfWriterRows(setup);
}

void InitVerticalGridMaterial(Ui::VerticalGrid *grid, QObject *owner, const QString &)
{
    if (!grid)
        return;
    // Data source and material pick lists both come from this object, while units, sources, ticket
    // tables and tax rates come from the shared lookup tables.
    QObject *materials = OwnerOfClass(owner, "TDMMaterial");
    VerticalGridSetup setup(grid, FindDataSource(materials, QStringLiteral("DataSourceMaterial")));
    if (!setup.isBound())
        return;
    auto item = [&](const char *name) { return FindRepositoryItem(materials, QString::fromLatin1(name)); };
    // One unit list for both the invoice unit and the cost unit, so sales and cost are entered in
    // units from the same table.
    Ui::EditRepositoryItem *units = cached(&TDMLookupTables::cxEditRepositoryLookupTableLookupComboBoxUnitID);
    setup.category(QStringLiteral("General"));
    setup.text(QStringLiteral("material_code"));
    setup.text(QStringLiteral("description"), item("cxEditRepositoryMaterialLookupComboBoxDescription"));
    setup.text(QStringLiteral("parent_name"), item("cxEditRepositoryMaterialLookupComboBoxParentName"));
    setup.text(QStringLiteral("source"), cached(&TDMLookupTables::cxEditRepositoryLookupTableLookupComboBoxSource));
    setup.category(QStringLiteral("Ticket Printing"));
    setup.text(QStringLiteral("ticket_table"), cached(&TDMLookupTables::cxEditRepositoryLookupTableLookupComboBoxTableName));
    setup.text(QStringLiteral("ticket_unit"), cached(&TDMLookupTables::cxEditRepositoryLookupTableLookupComboBoxTicketUnit));
    addTicketPrintingChecks(setup, {"print_ticket", "print_barcode"});
    setup.category(QStringLiteral("Sales Information"));
    setup.text(QStringLiteral("invoice_unit"), units);
    setup.text(QStringLiteral("unit_price"));
    setup.text(QStringLiteral("additional_fee"));
    setup.text(QStringLiteral("minimum_charge"));
    setup.category(QStringLiteral("Cost Information"));
    setup.text(QStringLiteral("cost_unit"), units);
    setup.text(QStringLiteral("cost_rate"));
    setup.text(QStringLiteral("cost_fee"));
    setup.category(QStringLiteral("Accounting"));
    setup.text(QStringLiteral("charge_code"));
    setup.text(QStringLiteral("cost_code"));
    setup.category(QStringLiteral("Taxes"));
    setup.text(QStringLiteral("taxes_payable"), cached(&TDMLookupTables::cxEditRepositoryLookupTableCheckComboBoxTaxRate));
}

void InitVerticalGridSource(Ui::VerticalGrid *grid, QObject *owner, const QString &)
{
    if (!grid)
        return;
    // The source table needs no pick lists of its own, so the module found by OwnerOfClass is not
    // kept in a variable.
    VerticalGridSetup setup(grid, FindDataSource(OwnerOfClass(owner, "TDMSource"), QStringLiteral("DataSourceSource")));
    if (!setup.isBound())
        return;
    setup.category(QStringLiteral("General"));
    setup.text(QStringLiteral("source"));
    setup.text(QStringLiteral("description"));
    addLocationRows(setup);
}

void InitVerticalGridVehicleType(Ui::VerticalGrid *grid, QObject *owner, const QString &)
{
    if (!grid)
        return;
    // The description pick list further down is looked up on the same owner, so both must live on
    // the object passed in.
    VerticalGridSetup setup(grid, FindDataSource(owner, QStringLiteral("DataSourceVehicleType")));
    if (!setup.isBound())
        return;
    setup.category(QStringLiteral("General"));
    setup.text(QStringLiteral("type"));
    setup.text(QStringLiteral("description"),
               FindRepositoryItem(owner, QStringLiteral("cxEditRepositoryVehicleTypeLookupComboBoxDescription")));
    // Comes last, so the sales, cost and accounting categories follow the general rows.
    addPricingRows(setup);
}

void InitVerticalGridMeasurementUnit(Ui::VerticalGrid *grid, QObject *owner, const QString &)
{
    if (!grid)
        return;
    VerticalGridSetup setup(grid, FindDataSource(owner, QStringLiteral("DataSourceMeasurementUnit")));
    if (!setup.isBound())
        return;
    // text() returns the row it has added, which lets the alignment be changed afterwards. The
    // lambda dereferences that row. It is applied to the factors and precisions of both units, so
    // that these numbers line up with the text rows around them.
    auto leftAligned = [](Ui::VerticalGridRow *row) { row->properties.horzAlignment = Qt::AlignLeft; };
    setup.category(QStringLiteral("General"));
    setup.text(QStringLiteral("unit_id"));
    setup.text(QStringLiteral("description"));
    setup.category(QStringLiteral("Primary"));
    setup.text(QStringLiteral("unit_label_1"));
    leftAligned(setup.text(QStringLiteral("conversion_factor_1")));
    leftAligned(setup.text(QStringLiteral("rounding_precision_1")));
    setup.category(QStringLiteral("Secondary"));
    leftAligned(setup.text(QStringLiteral("conversion_factor_2")));
    leftAligned(setup.text(QStringLiteral("rounding_precision_2")));
}

void InitVerticalGridTruck(Ui::VerticalGrid *grid, QObject *owner, const QString &)
{
    if (!grid)
        return;
    QObject *truck = OwnerOfClass(owner, "TDMTruck");
    Data::DataSource *source = FindDataSource(truck, QStringLiteral("DataSourceTruck"));
    // Whoever listens to the truck list hears nothing of the grid being bound and filled.
    const QSignalBlocker quiet(source);
    VerticalGridSetup setup(grid, source);
    if (!setup.isBound())
        return;
    auto item = [&](const char *name) { return FindRepositoryItem(truck, QString::fromLatin1(name)); };
    // The customer, contract, item and zone lists under Auto Recall belong to the order module,
    // which is reached from the truck. The orderItem lambda looks them up there, while item looks
    // on the truck module.
    QObject *order = orderModuleOf(truck);
    auto orderItem = [&](const char *name) { return FindRepositoryItem(order, QString::fromLatin1(name)); };

    setup.category(QStringLiteral("General"));
    setup.text(QStringLiteral("truck_id"));
    setup.text(QStringLiteral("owner"), item("cxEditRepositoryTruckLookupComboBoxCarrierID"));
    setup.text(QStringLiteral("driver"), item("cxEditRepositoryTruckLookupComboBoxDriver"));
    setup.text(QStringLiteral("description"), item("cxEditRepositoryTruckLookupComboBoxDescription"));
    setup.text(QStringLiteral("vehicle_type"), vehicleTypeLookup());
    setup.category(QStringLiteral("Weights"));
    // Here the tare shares its line with the date, and the method with the days since taring; the
    // trailer inspectors pair tare with method and date with days. The cells are the same, so only
    // the layout differs.
    setup.multi({cell(QStringLiteral("tare")),
                 readOnly(withEditor(cell(QStringLiteral("tare_date")), Ui::EditPropertiesClass::Date))});
    setup.multi({tareMethod(truck), daysSinceTared()});
    // agw shares its line with the check box that allows overloads, while rgw shares its line with
    // the read-only allowed value.
    setup.multi({hinted(cell(QStringLiteral("agw"), item("cxEditRepositoryTruckInspectorTextEditAGW")),
                        QStringLiteral("Allowable Gross Weight")),
                 checkCell(QStringLiteral("allow_overloads"))});
    setup.multi({hinted(cell(QStringLiteral("rgw"), item("cxEditRepositoryTruckInspectorTextEditRGW")),
                        QStringLiteral("Registered Gross Weight")),
                 readOnly(cell(QStringLiteral("allowed")))});
    setup.category(QStringLiteral("Licencing"));
    setup.multi({cell(QStringLiteral("vehicle_licence")),
                 withEditor(cell(QStringLiteral("vehicle_licence_expiry")), Ui::EditPropertiesClass::Date)});
    setup.text(QStringLiteral("vehicle_registration"));
    setup.category(QStringLiteral("Identification"));
    // image() returns the row, and the signature editor is attached to it after creation. The
    // check box on the next row is a separate field that says whether the image is used.
    setup.image(QStringLiteral("image_driver_signature"))->repositoryItem = item("cxEditRepositoryTruckImageDriverSignature");
    setup.checkBox(QStringLiteral("use_image_driver_signature"));
    setup.category(QStringLiteral("Auto Recall"));
    // Each of these four lines pairs a value with its own flag, captioned Recall. For the customer
    // the pair is customer_id and use_last_customer_id; for the zone it is zone and use_last_zone.
    // A new recalled value needs both fields in the truck dataset.
    setup.multi({cell(QStringLiteral("customer_id"), orderItem("cxEditRepositoryContractLookupComboBoxCustomerID")),
                 checkCell(QStringLiteral("use_last_customer_id"), QStringLiteral("Recall"))});
    setup.multi({cell(QStringLiteral("contract_id"), orderItem("cxEditRepositoryContractLookupComboBoxContractID")),
                 checkCell(QStringLiteral("use_last_contract"), QStringLiteral("Recall"))});
    setup.multi({cell(QStringLiteral("contract_item"), orderItem("cxEditRepositoryContractLookupComboBoxItemID")),
                 checkCell(QStringLiteral("use_last_contract_item"), QStringLiteral("Recall"))});
    setup.multi({cell(QStringLiteral("zone"), orderItem("cxEditRepositoryContractLookupComboBoxZoneID")),
                 checkCell(QStringLiteral("use_last_zone"), QStringLiteral("Recall"))});
    setup.category(QStringLiteral("Trailers"));
    // A trailer tare typed here stamps the truck's tare method and date.
    setup.multi({cell(QStringLiteral("trailer_1"), item("cxEditRepositoryTruckLookupComboBoxTrailer1")),
                 cell(QStringLiteral("trailer_1_tare"), item("cxEditRepositoryTruckInspectorTextEditTrailer1Tare"))});
    // Trailer 2 has its own pick list and its own tare item, so a change made to the items of
    // trailer 1 does not carry over.
    setup.multi({cell(QStringLiteral("trailer_2"), item("cxEditRepositoryTruckLookupComboBoxTrailer2")),
                 cell(QStringLiteral("trailer_2_tare"), item("cxEditRepositoryTruckInspectorTextEditTrailer2Tare"))});
    setup.category(QStringLiteral("Contact Information"));
    setup.multi({cell(QStringLiteral("phone1_description")), cell(QStringLiteral("phone1"))});
    setup.multi({cell(QStringLiteral("phone2_description")), cell(QStringLiteral("phone2"))});
    setup.text(QStringLiteral("contact_name"));
    setup.text(QStringLiteral("contact_email"), GetDMSystem()->cxEditRepositorySystemButtonEditSendEmail);
    setup.text(QStringLiteral("contact_other"));
    setup.category(QStringLiteral("Unattended"));
    // A truck dataset may lack this field, so the row is added only if findField finds it. The
    // same test guards use_stored_tare. The category above is added in either case.
    if (setup.findField(QStringLiteral("payroll_code")))
        setup.text(QStringLiteral("payroll_code"));
    if (setup.findField(QStringLiteral("use_stored_tare")))
        setup.checkBox(QStringLiteral("use_stored_tare"))->repositoryItem = item("cxEditRepositoryTruckLookupComboBoxAutoCompleteMode");
}

void InitVerticalGridTrailer1(Ui::VerticalGrid *grid, QObject *owner, const QString &)
{
    // The tare item named here is a different one from
    // cxEditRepositoryTruckInspectorTextEditTrailer1Tare, which edits trailer_1_tare in the truck
    // inspector. The names are close, but the two are looked up separately.
    initTrailer(grid, owner, QStringLiteral("DataSourceTrailer1"), QStringLiteral("cxEditRepositoryTruckTextInspectorTrailer1Tare"));
}

void InitVerticalGridTrailer2(Ui::VerticalGrid *grid, QObject *owner, const QString &)
{
    // Differs from trailer 1 in these two names alone, so a row added in initTrailer appears for
    // both trailers.
    initTrailer(grid, owner, QStringLiteral("DataSourceTrailer2"), QStringLiteral("cxEditRepositoryTruckTextInspectorTrailer2Tare"));
}

void InitVerticalGridZone(Ui::VerticalGrid *grid, QObject *owner, const QString &)
{
    if (!grid)
        return;
    // The zone's source and its description and parent lists are all looked up on this module.
    QObject *zones = OwnerOfClass(owner, "TDMZone");
    VerticalGridSetup setup(grid, FindDataSource(zones, QStringLiteral("DataSourceZone")));
    if (!setup.isBound())
        return;
    setup.category(QStringLiteral("General"));
    setup.text(QStringLiteral("zone"));
    setup.text(QStringLiteral("vehicle_type"), vehicleTypeLookup());
    setup.text(QStringLiteral("description"), FindRepositoryItem(zones, QStringLiteral("cxEditRepositoryZoneLookupComboBoxDescription")));
    setup.text(QStringLiteral("parent_name"), FindRepositoryItem(zones, QStringLiteral("cxEditRepositoryZoneLookupComboBoxParentName")));
    // Adds the same three categories as the vehicle type inspector; the tax category has to follow
    // this call to stay at the end.
    addPricingRows(setup);
    setup.category(QStringLiteral("Taxes"));
    setup.text(QStringLiteral("taxes_payable"), cached(&TDMLookupTables::cxEditRepositoryLookupTableCheckComboBoxTaxRate));
}

void InitVerticalGridTaxRate(Ui::VerticalGrid *grid, QObject *owner, const QString &)
{
    if (!grid)
        return;
    VerticalGridSetup setup(grid, FindDataSource(owner, QStringLiteral("DataSourceTaxRate")));
    if (!setup.isBound())
        return;
    setup.category(QStringLiteral("General"));
    setup.text(QStringLiteral("tax_id"));
    setup.text(QStringLiteral("description"));
    setup.text(QStringLiteral("rate"));
    setup.text(QStringLiteral("type"), FindRepositoryItem(owner, QStringLiteral("cxEditRepositoryTaxRateLookupComboBoxTaxType")));
    // The row takes over the visibility of its field: if the tag field is hidden, so is the row.
    // The field is dereferenced, so the tax rate dataset has to contain tag.
    setup.checkBox(QStringLiteral("tag"))->visible = setup.field(QStringLiteral("tag"))->visible();
    // The visibility was set on the row after it had been added, so the grid is told that its rows
    // have changed.
    grid->rowsChanged();
}

void InitVerticalGridTicketNumber(Ui::VerticalGrid *grid, QObject *owner, const QString &)
{
    if (!grid)
        return;
    VerticalGridSetup setup(grid, FindDataSource(OwnerOfClass(owner, "TDMTicketNumber"), QStringLiteral("DataSourceTicketNumber")));
    // The order of the tests matters: grid->dataSet() is dereferenced only once isBound() has
    // held.
    if (!setup.isBound() || !grid->dataSet()->isActive())
        return; // a closed register shows no rows
    setup.category(QStringLiteral("General"));
    // The names must match the fields of the register letter for letter, prefix_seperator
    // included.
    for (const char *name : {"table_name", "description", "label", "prefix", "prefix_seperator", "next_ticket_number"})
        setup.text(QString::fromLatin1(name));
    setup.category(QStringLiteral("Invoice Format"));
    setup.text(QStringLiteral("invoice_path"));
    setup.text(QStringLiteral("invoice_file_name"));
}

namespace {

// Adds the contact category for the carrier and driver inspectors. The flag concerns the e-mail
// row alone: the driver passes true and the carrier false.
void addContactRows(VerticalGridSetup &setup, bool buttonEdit)
{
    setup.category(QStringLiteral("Contact Information"));
    setup.multi({cell(QStringLiteral("phone1_description")), cell(QStringLiteral("phone1"))});
    setup.multi({cell(QStringLiteral("phone2_description")), cell(QStringLiteral("phone2"))});
    setup.plain(QStringLiteral("contact_name"));
    Ui::VerticalGridRow *email = setup.plain(QStringLiteral("contact_email"), GetDMSystem()->cxEditRepositorySystemButtonEditSendEmail);
    // The row already has the send-mail item from plain(); this changes only the edit class in the
    // row's own properties. With false the class stays as plain() left it.
    if (buttonEdit)
        email->properties.editClass = Ui::EditPropertiesClass::ButtonEdit;
    setup.plain(QStringLiteral("contact_other"));
}

} // namespace

void InitVerticalGridCarrier(Ui::VerticalGrid *grid, QObject *owner, const QString &)
{
    if (!grid)
        return;
    // Carriers and drivers are held by the same TDMCarrier module, under two data source names.
    VerticalGridSetup setup(grid, FindDataSource(OwnerOfClass(owner, "TDMCarrier"), QStringLiteral("DataSourceCarrier")));
    if (!setup.isBound())
        return;
    setup.category(QStringLiteral("General"));
    setup.plain(QStringLiteral("carrier_id"));
    setup.plain(QStringLiteral("name"));
    addContactRows(setup, false);
}

void InitVerticalGridDriver(Ui::VerticalGrid *grid, QObject *owner, const QString &)
{
    if (!grid)
        return;
    // Kept in a variable because it is used twice, for the driver source and for the carrier pick
    // list.
    QObject *carriers = OwnerOfClass(owner, "TDMCarrier");
    VerticalGridSetup setup(grid, FindDataSource(carriers, QStringLiteral("DataSourceDriver")));
    if (!setup.isBound())
        return;
    setup.category(QStringLiteral("General"));
    setup.plain(QStringLiteral("driver_id"));
    // The field holds the carrier's id, but the editor is the carrier list named for the name,
    // where the driver table uses the one named for the ID.
    setup.plain(QStringLiteral("carrier_id"), FindRepositoryItem(carriers, QStringLiteral("cxEditRepositoryCarrierLookupComboBoxName")));
    setup.plain(QStringLiteral("name"));
    addContactRows(setup, true);
}
