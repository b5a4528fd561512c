// The ticket inspectors: a stored ticket of the ticket module, an inbound ticket of a screen module.
#include "Grids/InitVerticalGrid.h"

#include "Database/Lookups/DMLookupTables.h"
#include "Grids/RecordGridRows.h"
#include "Helper/Services/DMSystem.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Ui/DataControls/EditRepository.h"
#include "Platform/Ui/VerticalGrid/CaptionColumn.h"

using namespace InspectorRows;

namespace {

// Calls a parameterless bool method of the owner by its name through the meta-object, so this unit
// needs no header of the ticket module. The method must be invokable (a slot or Q_INVOKABLE) and
// its name must match exactly, as the compiler cannot check it.
bool askOwner(QObject *owner, const char *method)
{
    // Stays false when the call cannot be made, for example when the owner has no such method: the
    // result of invokeMethod is not looked at, so "no method" and "not allowed" read the same.
    bool answer = false;
    // A direct connection runs the method in this thread before the line ends; a queued call could
    // not deliver a return value.
    QMetaObject::invokeMethod(owner, method, Qt::DirectConnection, Q_RETURN_ARG(bool, answer));
    return answer;
}

// Gives the item for the parent_serial_number row, or null when the owner is not one of the four
// ticket module classes. A screen module showing an inbound ticket therefore gets that row without
// a lookup.
Ui::EditRepositoryItem *ticketStateLookup(QObject *owner)
{
    const bool ticketModule = IsOfClass(owner, "TDMTickets") || IsOfClass(owner, "TDMTicketsPrint") || IsOfClass(owner, "TDMTicketsAgri")
                              || IsOfClass(owner, "TDMTicketsRetail");
    if (!owner || !ticketModule)
        return nullptr;
    // Children are tried before the property, and the first settings child decides: if it lacks
    // the item, null is returned and the property is not read.
    for (QObject *child : owner->children())
        if (IsOfClass(child, "TDMTicketSettings"))
            return FindRepositoryItem(child, QStringLiteral("LookupComboBoxTicketState"));
    // A module that keeps its settings module outside its children names it.
    if (QObject *settings = owner->property("ticketSettingsModule").value<QObject *>(); settings && IsOfClass(settings, "TDMTicketSettings"))
        return FindRepositoryItem(settings, QStringLiteral("LookupComboBoxTicketState"));
    return nullptr;
}

// What differs between the ticket inspectors; addTicketRows turns it into rows. The defaults
// describe a ticket with no trailers, no grading and no zone lookup, so each set-up function sets
// just what it needs.
struct TicketLayout {
    // Binds the carrier row to the field "owner" instead of "carrier_id"; the lookup item is the
    // same for both.
    bool inbound = false;
    bool trailer1 = false;
    bool trailer2 = false;
    // A grain ticket's grade: what the farmer is paid on, corrected beside the weights.
    bool grading = false;
    Ui::EditRepositoryItem *zoneItem = nullptr;
    // The names the owner's lookups of trucks, customers, orders, materials and places carry
    // before their kind ("TruckID", "CustomerID", ...).
    QString lookupPrefix = QStringLiteral("cxEditRepositoryTicketLookupComboBox");
};

// Makes the rows for all three ticket inspectors. The setup must be bound, since rows are made on
// the dataset's fields and a missing one raises an error; fields that may be absent are therefore
// asked for with findField first.
void addTicketRows(VerticalGridSetup &setup, QObject *owner, const TicketLayout &layout)
{
    // Swaps the standard lookup prefix for the layout's. With the retail prefix,
    // "cxEditRepositoryTicketLookupComboBoxTruckID" is searched as
    // "cxEditRepositoryRetailPrintLookupComboBoxTruckID", while "cxEditRepositoryTicketCalcGross"
    // does not start with the prefix and is searched unchanged.
    auto item = [&](const char *name) {
        QString found = QString::fromLatin1(name);
        if (const QString standard = QStringLiteral("cxEditRepositoryTicketLookupComboBox"); found.startsWith(standard))
            found.replace(0, standard.size(), layout.lookupPrefix);
        return FindRepositoryItem(owner, found);
    };
    const Ui::RowStyle info = infoStyle();

    setup.category(QStringLiteral("General"));
    setup.text(QStringLiteral("ticket_number"));
    Ui::VerticalGridRow *serial = setup.text(QStringLiteral("serial_number"));
    serial->focusing = false;
    serial->contentStyle = info;
    setup.text(QStringLiteral("invoice_number"));
    setup.text(QStringLiteral("ticket_date"), item("cxEditRepositoryTicketDateEditTicketDate"));
    setup.text(QStringLiteral("time_in"), item("cxEditRepositoryTicketDateEditTicketDate"));

    setup.category(QStringLiteral("Truck"));
    setup.text(QStringLiteral("truck_id"), item("cxEditRepositoryTicketLookupComboBoxTruckID"));
    setup.text(layout.inbound ? QStringLiteral("owner") : QStringLiteral("carrier_id"),
               item("cxEditRepositoryTicketLookupComboBoxCarrierID"));
    setup.text(QStringLiteral("driver"), item("cxEditRepositoryTicketLookupComboBoxDriver"));
    // Items taken through cached() come from the shared lookup tables, not from the owner, so the
    // lookup prefix has no effect on them.
    setup.text(QStringLiteral("vehicle_type"), cached(&TDMLookupTables::cxEditRepositoryLookupTableLookupComboBoxVehicleType));
    if (layout.trailer1) {
        setup.text(QStringLiteral("trailer_1"), item("cxEditRepositoryTicketLookupComboBoxTrailer1"));
        setup.text(QStringLiteral("carrier_id_trailer_1"), item("cxEditRepositoryTicketLookupComboBoxCarrierID"));
    }
    if (layout.trailer2) {
        setup.text(QStringLiteral("trailer_2"), item("cxEditRepositoryTicketLookupComboBoxTrailer2"));
        setup.text(QStringLiteral("carrier_id_trailer_2"), item("cxEditRepositoryTicketLookupComboBoxCarrierID"));
    }

    setup.category(QStringLiteral("Order"));
    setup.text(QStringLiteral("customer_id"), item("cxEditRepositoryTicketLookupComboBoxCustomerID"));
    setup.text(QStringLiteral("contract_id"), item("cxEditRepositoryTicketLookupComboBoxContractID"));
    setup.text(QStringLiteral("purchase_order"));
    setup.text(QStringLiteral("company_id"), cached(&TDMLookupTables::cxEditRepositoryLookupTableLookupComboBoxCompanyID));

    setup.category(QStringLiteral("Material"));
    setup.text(QStringLiteral("item"), item("cxEditRepositoryTicketLookupComboBoxItemID"));
    setup.text(QStringLiteral("material_code"), item("cxEditRepositoryTicketLookupComboBoxMaterialID"));
    setup.text(QStringLiteral("source"), cached(&TDMLookupTables::cxEditRepositoryLookupTableLookupComboBoxSource));
    setup.text(QStringLiteral("item_cost_code"));

    setup.category(QStringLiteral("Destination"));
    // The zone item comes ready in the layout because each kind of ticket finds it in a different
    // place.
    setup.text(QStringLiteral("zone"), layout.zoneItem);
    setup.text(QStringLiteral("placed_at"), item("cxEditRepositoryTicketLookupComboBoxPlacedAt"));
    setup.text(QStringLiteral("station"), item("cxEditRepositoryTicketLookupComboBoxStation"))->contentStyle = info;

    setup.category(QStringLiteral("Weights"));
    // One row of two cells: the weight with its calculator item, and beside it the matching
    // "ticket_" field, which cannot take focus.
    auto weight = [&](const char *field, const char *ticketField, Ui::EditRepositoryItem *calc) {
        setup.multi({buttonsAlways(cell(QString::fromLatin1(field), calc)), unfocusable(cell(QString::fromLatin1(ticketField)))});
    };
    weight("gross", "ticket_gross", item("cxEditRepositoryTicketCalcGross"));
    weight("tare", "ticket_tare", item("cxEditRepositoryTicketCalcTare"));
    if (layout.trailer1)
        weight("trailer_1_tare", "ticket_trailer_1_tare", item("cxEditRepositoryTicketCalcTare"));
    if (layout.trailer2)
        weight("trailer_2_tare", "ticket_trailer_2_tare", item("cxEditRepositoryTicketCalcTare"));
    // One trailer is enough for the total row. With none, the tare row above is the only tare
    // shown.
    if (layout.trailer1 || layout.trailer2)
        setup.multi({unfocusable(cell(QStringLiteral("total_tare"))), unfocusable(cell(QStringLiteral("ticket_total_tare")))});
    setup.multi({unfocusable(cell(QStringLiteral("net"))), unfocusable(cell(QStringLiteral("ticket_net")))});
    // net_3 is in the ticket unit's second measure: the unit beside it shows that measure's label.
    setup.multi({unfocusable(cell(QStringLiteral("net_3"))),
                 cell(QStringLiteral("ticket_unit"), cached(&TDMLookupTables::cxEditRepositoryLookupTableLookupComboBoxTicketUnitLabel2))});

    // A dataset without moisture gets no Grading category at all, even if it has shrinkage or
    // fines. Once moisture is there, each other grade is checked on its own.
    if (layout.grading && setup.findField(QStringLiteral("moisture"))) {
        setup.category(QStringLiteral("Grading"));
        // The moisture is chosen from the grain's drying table, which grades it.
        setup.text(QStringLiteral("moisture"), item("erTicketLookupComboBoxMoisture"));
        for (const char *grade : {"shrinkage", "drying_cost", "test_weight", "fines"})
            if (setup.findField(QLatin1String(grade)))
                setup.text(QLatin1String(grade));
    }

    setup.category(QStringLiteral("Conversion Factors"));
    setup.text(QStringLiteral("conversion_factor_1"));
    setup.text(QStringLiteral("conversion_factor_2"));
    setup.category(QStringLiteral("Quantity"));
    setup.text(QStringLiteral("item_qty"));
    setup.text(QStringLiteral("item_uom"), cached(&TDMLookupTables::cxEditRepositoryLookupTableLookupComboBoxUnitID));

    setup.category(QStringLiteral("Miscellaneous"));
    setup.text(QStringLiteral("note"), item("cxEditRepositoryTicketMemoNote"));
    if (setup.findField(QStringLiteral("image_driver_signature")))
        setup.text(QStringLiteral("image_driver_signature"), item("cxEditRepositoryTicketImageDriverSignature"))->height = 80;
    setup.text(QStringLiteral("weighed_by"), item("cxEditRepositoryTicketLookupComboBoxWeighedBy"));
    setup.text(QStringLiteral("parent_serial_number"), ticketStateLookup(owner));
}

} // namespace

// Fills the grid from the module's "DataSourceTicket". An owner of neither ticket class leaves the
// grid empty, though its header width has already been changed.
void InitVerticalGridTicket(Ui::VerticalGrid *grid, QObject *owner, const QString &)
{
    if (!grid)
        return;
    // The standard ticket module, or the agricultural one, whose tickets always carry both
    // trailers (its field rules fill their tares).
    QObject *agricultural = OwnerOfClass(owner, "TDMTicketsAgri");
    // The agricultural class is tried first, and the pointer is kept because it also decides
    // trailers, grading and the zone lookup below.
    QObject *tickets = agricultural ? agricultural : OwnerOfClass(owner, "TDMTickets");
    ClearVerticalGrid(grid);
    grid->setRowHeaderWidth(grid->width() / 2);
    // Must live until the function returns: its destructor enables the dataset's controls again,
    // also on the early return.
    VerticalGridSetup setup(grid, FindDataSource(tickets, QStringLiteral("DataSourceTicket")), true);
    if (!setup.isBound())
        return;
    TicketLayout layout;
    // The agricultural module is not asked, as the left side of the "or" already settles it.
    layout.trailer1 = agricultural || askOwner(tickets, "GetAllowTrailer1");
    layout.trailer2 = agricultural || askOwner(tickets, "GetAllowTrailer2");
    layout.grading = agricultural != nullptr;
    // The zone lookup of the order module that the ticket module's truck module owns.
    for (QObject *child : tickets->children())
        if (IsOfClass(child, "TDMTruck"))
            layout.zoneItem = FindRepositoryItem(orderModuleOf(child), QStringLiteral("cxEditRepositoryContractLookupComboBoxZoneID"));
    // Comes after the loop so that it replaces a zone item found through a truck module.
    if (agricultural)
        layout.zoneItem = FindRepositoryItem(agricultural, QStringLiteral("cxEditRepositoryTicketLookupComboBoxZoneID"));
    addTicketRows(setup, tickets, layout);
    Ui::KeepCaptionColumnFitted(grid);
}

// Takes any owner, since the data source is named by the text. Trailer flags stay false, so
// neither trailer rows nor their tares are made.
void InitVerticalGridTicketInbound(Ui::VerticalGrid *grid, QObject *owner, const QString &text)
{
    if (!grid)
        return;
    // An empty text gives a null data source, which the setup turns into an empty, unbound grid.
    VerticalGridSetup setup(grid, text.isEmpty() ? nullptr : FindDataSource(owner, text), true);
    if (!setup.isBound())
        return;
    TicketLayout layout;
    layout.inbound = true;
    layout.zoneItem = FindRepositoryItem(owner, QStringLiteral("cxEditRepositoryTicketLookupComboBoxZoneID"));
    addTicketRows(setup, owner, layout);
}

// Differs from the stored ticket in asking the dataset, not the module, about trailers, and in
// reading its lookups under another prefix.
void InitVerticalGridTicketRetail(Ui::VerticalGrid *grid, QObject *owner, const QString &)
{
    if (!grid)
        return;
    QObject *sales = OwnerOfClass(owner, "TDMTicketsRetail");
    ClearVerticalGrid(grid);
    grid->setRowHeaderWidth(grid->width() / 2);
    VerticalGridSetup setup(grid, FindDataSource(sales, QStringLiteral("DataSourceTicketInbound")), true);
    if (!setup.isBound())
        return;
    // A sale is a row of a ticket table: its carrier, both trailers and their carriers, and the
    // retail module's own lookups.
    TicketLayout layout;
    // Needs a bound setup, so it follows the check above. Only trailer_1 is tested, yet a true
    // answer also makes rows for carrier_id_trailer_1, trailer_1_tare and ticket_trailer_1_tare,
    // so the dataset must have these too; the same goes for trailer_2.
    layout.trailer1 = setup.findField(QStringLiteral("trailer_1")) != nullptr;
    layout.trailer2 = setup.findField(QStringLiteral("trailer_2")) != nullptr;
    // Set before the next line, which builds the zone item's name from it:
    // "cxEditRepositoryRetailPrintLookupComboBoxZoneID".
    layout.lookupPrefix = QStringLiteral("cxEditRepositoryRetailPrintLookupComboBox");
    layout.zoneItem = FindRepositoryItem(sales, layout.lookupPrefix + QStringLiteral("ZoneID"));
    addTicketRows(setup, sales, layout);
    Ui::KeepCaptionColumnFitted(grid);
}
