// The scratch pad: the one row of the ticket being composed, its lookup lists, its defaults,
// the weight and unit recomputation and the lookup editors' match flags.
#include <cstdlib>

#include "Database/FirstListReads.h"
#include "Database/DMDatabase.h"
#include "Database/Lookups/DMLookupTables.h"
#include "Database/Helpers/Dbhelpers.h"
#include "Grids/QGridHelpers.h"
#include "MasterData/Modules/DMCarrier.h"
#include "MasterData/Modules/DMSource.h"
#include "MasterData/Modules/DMTruck.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Ui/DataControls/EditRepository.h"
#include "Tickets/Screen/Data/DMTicketsPrintPrivate.h"
#include "Tickets/Settings/WeighOutSettings.h"

using namespace TicketsPrint;

namespace {

// The columns the handlers reach through references, in the order they are taken.
const char *const referencedColumns[] = {
    "truck_id", "tare", "trailer_1", "trailer_1_tare", "trailer_2", "trailer_2_tare", "customer_id", "contract_id", "purchase_order",
    "company_id", "item", "material_code", "source", "item_cost_code", "zone", "vehicle_type", "ticket_unit", "placed_at", "station",
    "item_uom", "carrier_id_trailer_1", "carrier_id_trailer_2", "driver", "parent_serial_number",
};

// One list column and the width, in characters, that setList passes on for it.
struct Width {
    const char *field;
    int characters;
};

// A null source leaves the item's present listSource alone and sets only the widths, as the two
// trailer carrier lookups below need. An empty width list does the reverse: the driver lookup gets
// its source and nothing else.
void setList(Ui::EditRepositoryItem *item, Data::DataSource *source, std::initializer_list<Width> widths)
{
    if (source)
        item->listSource = source;
    for (const Width &width : widths)
        SetLookupListColumnWidth(item, QString::fromLatin1(width.field), width.characters);
}

// A missing list is passed over, so the result of datasetOf can be handed in unchecked. The text
// is set before filtering is switched on, so a list that was unfiltered until now never shows its
// rows under an older filter text.
void filterList(Data::Dataset *list, const char *filter)
{
    if (!list)
        return;
    list->setFilter(QString::fromLatin1(filter));
    list->setFiltered(true);
}

// A null weight counts as 0, so a ticket without trailers still gets its sums. The field itself
// must exist; only its value may be null.
int whole(const Data::Field *field)
{
    return field->isNull() ? 0 : field->asInteger();
}

// The QPointer turns null when its data source is destroyed, and the dataset is then null as well
// instead of a dangling pointer.
Data::Dataset *datasetOf(const QPointer<Data::DataSource> &source)
{
    return source ? source->dataSet() : nullptr;
}

} // namespace

// The work is in two separate blocks, the vehicle and carrier lists first and the order lists
// second, so an exception in the first does not keep the second from running. Within a block an
// exception skips the remaining steps, while those already done stay in effect.
void TDMTicketsPrint::QueryTicketScratchPadBeforeOpen(Data::Dataset *)
{
    try {
        // A truck entered with no vehicle type is a truck too: only trailers leave the list.
        filterList(DMTruck->QueryTruck, "vehicle_type IS NULL OR vehicle_type <> 'TRAILER'");
        setList(cxEditRepositoryTicketLookupComboBoxTruckID, DMTruck->DataSourceTruck, {{"driver", 24}, {"owner", 24}, {"description", 24}, {"vehicle_type", 24}});
        setList(cxEditRepositoryTicketLookupComboBoxTrailer1, DMTruck->DataSourceTrailer1, {{"owner", 24}, {"description", 24}});
        setList(cxEditRepositoryTicketLookupComboBoxTrailer2, DMTruck->DataSourceTrailer2, {{"owner", 24}, {"description", 24}});
        setList(cxEditRepositoryTicketLookupComboBoxDriver, DMCarrier->DataSourceDriver, {});
        setList(cxEditRepositoryTicketLookupComboBoxCarrierID, DMCarrier->DataSourceCarrier, {{"carrier_id", 24}, {"name", 48}});
        setList(cxEditRepositoryTicketLookupComboBoxCarrierTrailer1, nullptr, {{"carrier_id", 24}, {"name", 48}});
        setList(cxEditRepositoryTicketLookupComboBoxCarrierTrailer2, nullptr, {{"carrier_id", 24}, {"name", 48}});
    } catch (const std::exception &) {
        // The lookups work without their lists and widths.
    }
    try {
        // An order list that is already browsing was opened earlier: its filters and sources are
        // left as they are, and reopening the scratch pad does not run OpenQueries again.
        Data::Dataset *orders = DMOrder ? datasetOf(DMOrder->DataSourceOrder) : nullptr;
        if (!DMOrder || (orders && orders->state() == Data::DatasetState::Browse))
            return;
        // The filters are in place before OpenQueries runs, so the lists do not first appear with
        // rows the ticket must not offer. OpenQueries is a callback that may be unset, hence the
        // test before the call.
        filterList(DMOrder->QueryContact, "email_ticket > 0");
        filterList(DMOrder->QueryCustomerContact, "email_ticket > 0");
        filterList(datasetOf(DMOrder->DataSourceCustomer), "payment_terms <> 12");
        filterList(orders, "contract_type <> 12");
        if (DMOrder->OpenQueries)
            DMOrder->OpenQueries();
        const TWeighOutSettings options;
        setList(cxEditRepositoryTicketLookupComboBoxCustomerID, DMOrder->DataSourceCustomer, {{"customer_id", 24}, {"name", 48}});
        setList(cxEditRepositoryTicketLookupComboBoxContractID, DMOrder->DataSourceOrder, {{"contract_id", 24}, {"description", 32}});
        setList(cxEditRepositoryTicketLookupComboBoxItemID, DMOrder->DataSourceItems,
                {{"item", 24}, {"material_code", 24}, {"description", 32}, {"parent_name", 16}, {"source", 16}});
        setList(cxEditRepositoryTicketLookupComboBoxMaterialID, DMOrder->DataSourceMaterial,
                {{"material_code", 24}, {"description", 32}, {"parent_name", 16}, {"source", 16}});
        setList(cxEditRepositoryTicketLookupComboBoxSource, DMSource->DataSourceSource, {{"source", 24}, {"description", 32}});
        // RestrictToOrderZones decides which source the zone lookup takes; the shown column is
        // `description` either way.
        setList(cxEditRepositoryTicketLookupComboBoxNewZoneID,
                options.RestrictToOrderZones ? DMOrder->DataSourceHaulRateDistinct : DMOrder->DataSourceZoneDistinct, {{"description", 32}});
        setList(cxEditRepositoryTicketLookupComboBoxPlacedAt, DMOrder->DataSourcePlacedAt, {{"description", 48}});
        setList(cxEditRepositoryTicketLookupComboBoxStation, DMOrder->DataSourceStation, {{"description", 48}});
    } catch (const std::exception &) {
        // The order lookups stay without their lists.
    }
}

// Points the module's own list sources at the datasets of the truck and order modules.
// GetAllowedWeight reads the truck and trailer ones. Where a module is absent the source gets a
// null dataset, which GetAllowedWeight skips, adding nothing for that vehicle.
void TDMTicketsPrint::bindListSources()
{
    DataSourceTruckList->setDataSet(DMTruck ? DMTruck->DataSourceTruck->dataSet() : nullptr);
    DataSourceTrailer1List->setDataSet(DMTruck ? DMTruck->DataSourceTrailer1->dataSet() : nullptr);
    DataSourceTrailer2List->setDataSet(DMTruck ? DMTruck->DataSourceTrailer2->dataSet() : nullptr);
    DataSourceCustomerList->setDataSet(DMOrder ? datasetOf(DMOrder->DataSourceCustomer) : nullptr);
    DataSourceMaterialList->setDataSet(DMOrder ? datasetOf(DMOrder->DataSourceMaterial) : nullptr);
    DataSourceContractList->setDataSet(DMOrder ? datasetOf(DMOrder->DataSourceOrder) : nullptr);
    DataSourceItemList->setDataSet(DMOrder ? datasetOf(DMOrder->DataSourceItems) : nullptr);
}

// Undoes bindListSources when the scratch pad closes, so these sources no longer hold on to
// datasets of other modules.
void TDMTicketsPrint::unbindListSources()
{
    for (Data::DataSource *list : {DataSourceTruckList, DataSourceTrailer1List, DataSourceTrailer2List, DataSourceCustomerList,
                                   DataSourceMaterialList, DataSourceContractList, DataSourceItemList})
        list->setDataSet(nullptr);
}

// The lists are bound first and the handlers connected last. The block between them may fail
// without harm to either: the ticket then merely lacks the operator list.
void TDMTicketsPrint::QueryTicketScratchPadAfterOpen(Data::Dataset *dataset)
{
    bindListSources();
    try {
        // The second section of the format is for negative values: 1234.5 reads 1,234.50 and
        // -1234.5 reads (-1,234.50).
        dataset->fieldByName(QStringLiteral("item_qty"))->setDisplayFormat(QStringLiteral("#,##0.00;(-#,##0.00)"));
        // The operators are those of a ticket table: without one chosen yet there is no list
        // (opened, it would read a table without name).
        if (const Data::Macro *table = QueryWeighedBy->findMacro(QStringLiteral("table_name")); table && !table->isEmpty())
            TFirstListReads().Open(*QueryWeighedBy, QStringLiteral("Reading who weighed the tickets..."));
    } catch (const std::exception &) {
        // The ticket is composed without the operator list.
    }
    using Handler = void (TDMTicketsPrint::*)(Data::Field *);
    // The three tares share one handler, since a change to one of them calls for the same sum over
    // all three.
    const std::pair<const char *, Handler> handlers[] = {
        {"truck_id", &TDMTicketsPrint::TruckIDChange},         {"trailer_1", &TDMTicketsPrint::Trailer1Change},
        {"trailer_2", &TDMTicketsPrint::Trailer2Change},       {"tare", &TDMTicketsPrint::WeightFieldChange},
        {"trailer_1_tare", &TDMTicketsPrint::WeightFieldChange}, {"trailer_2_tare", &TDMTicketsPrint::WeightFieldChange},
        {"ticket_unit", &TDMTicketsPrint::TicketUnitChange},   {"customer_id", &TDMTicketsPrint::CustomerIDChange},
        {"material_code", &TDMTicketsPrint::MaterialCodeChange}, {"contract_id", &TDMTicketsPrint::ContractIDChange},
        {"item", &TDMTicketsPrint::ItemChange},
    };
    // The connections are not taken down when the scratch pad closes. UniqueConnection keeps a
    // reopening from adding a second one to the same field, which would run the handler twice for
    // each change.
    for (const auto &[column, handler] : handlers)
        connect(sp(column), &Data::Field::changed, this, handler, Qt::UniqueConnection);
}

void TDMTicketsPrint::QueryTicketScratchPadAfterInsert(Data::Dataset *dataset)
{
    // contributionOf counts tickets with 0 or -2 here as complete, while InboundStates lists -1
    // and -4 as weighed in. With -2 a new ticket also takes tares from the vehicle lists, which
    // TruckListDataChange refuses at -1.
    sp("parent_serial_number")->setAsInteger(-2);
    Data::Field *date = dataset->fieldByName(QStringLiteral("ticket_date"));
    date->clear();
    // Copied after the clear, so the day column starts out null together with the date.
    dataset->fieldByName(QStringLiteral("ticket_date_date"))->setValue(date->value());
    sp("company_id")->setAsString(DefaultCompanyID);
    // With the handlers connected, a change of the unit also runs TicketUnitChange, which fills in
    // the conversion factors and then the total tare and net.
    sp("ticket_unit")->setAsString(DefaultTicketUnit);
    dataset->fieldByName(QStringLiteral("driver_on_scale"))->setAsInteger(1);
    Data::Field *weighedBy = dataset->fieldByName(QStringLiteral("weighed_by"));
    Data::Connection *connection = QueryTicketScratchPad->connection();
    // The operator list's current row comes first. The list may be closed, as when no ticket table
    // was chosen at opening, or empty; GetWeigherName is then asked, over the scratch pad's own
    // connection if that is SQLite, otherwise over the program's connection, with the scratch
    // pad's as the fallback where there is no DMDatabase.
    if (QueryWeighedBy->isActive() && !QueryWeighedBy->isEmpty())
        weighedBy->setValue(QueryWeighedBy->fieldByName(QStringLiteral("weighed_by"))->value());
    else if (connection && connection->rdbmsKind() == Data::Engine::SQLite)
        weighedBy->setAsString(GetWeigherName(connection));
    else
        weighedBy->setAsString(GetWeigherName(DMDatabase ? DMDatabase->GetConnection() : connection));
}

void TDMTicketsPrint::QueryTicketScratchPadAfterClose(Data::Dataset *)
{
    unbindListSources();
    QueryWeighedBy->close();
}

// Takes the references anew each time the scratch pad comes to Browse, as opening it may have made
// new field objects. Edit and Insert go on with those taken before. An empty map tells
// TruckListDataChange that nothing has been looked up yet.
void TDMTicketsPrint::DataSourceTicketScratchPadStateChange(Data::DataSource *)
{
    if (QueryTicketScratchPad->state() != Data::DatasetState::Browse)
        return;
    F->fields.clear();
    for (const char *column : referencedColumns)
        F->fields.insert(QString::fromLatin1(column), QueryTicketScratchPad->fieldByName(QString::fromLatin1(column)));
    // Looked up with findField because either column may be absent; the listed columns above are
    // required.
    F->owner = QueryTicketScratchPad->findField(QStringLiteral("owner"));
    if (!F->owner)
        F->owner = QueryTicketScratchPad->findField(QStringLiteral("carrier_id"));
}

// The sender serves only to reach its dataset, so any field of the ticket will do. Neither
// `total_tare` nor `net` is in the handler table of QueryTicketScratchPadAfterOpen, so writing
// them does not lead back here through it.
void TDMTicketsPrint::WeightFieldChange(Data::Field *sender)
{
    // Runs at every weight and unit the ticket takes, several times for each weighed-in ticket
    // loaded: the names are literals, not copies made at each call.
    Data::Dataset *ticket = sender->dataSet();
    const auto column = [ticket](const QString &name) { return ticket->fieldByName(name); };
    // Tares of 15000 and 5000 with a null second trailer give 20000.
    const int totalTare = whole(column(QStringLiteral("tare"))) + whole(column(QStringLiteral("trailer_1_tare")))
        + whole(column(QStringLiteral("trailer_2_tare")));
    column(QStringLiteral("total_tare"))->setAsInteger(totalTare);
    // The absolute difference keeps the net positive whichever weight is larger: with a total tare
    // of 20000, a gross of 60000 gives 40000, and a null gross gives 20000.
    column(QStringLiteral("net"))->setAsInteger(std::abs(whole(column(QStringLiteral("gross"))) - totalTare));
}

void TDMTicketsPrint::TicketUnitChange(Data::Field *sender)
{
    Data::Dataset *ticket = sender->dataSet();
    // The lookup list does not follow the field by itself: without this the factors would be
    // those of whatever unit the list showed last (kilograms on a table in pounds). A unit the
    // list does not hold converts nothing until the save refuses it.
    if (DMLookupTables)
        DMLookupTables->LocateTicketUnit(sender->asString());
    // Without the lookup module, or for a unit it does not find, default factors are written, so
    // those of the previous unit do not stay on the ticket.
    const TDMLookupTables::UnitFactors factors =
        DMLookupTables ? DMLookupTables->FactorsOfUnit(sender->asString()).value_or(TDMLookupTables::UnitFactors{}) : TDMLookupTables::UnitFactors{};
    ticket->fieldByName(QStringLiteral("conversion_factor_1"))->setAsFloat(factors.factor1);
    ticket->fieldByName(QStringLiteral("conversion_factor_2"))->setAsFloat(factors.factor2);
    // Comes after the factors, so whatever reacts to the new net already finds the factors of the
    // new unit.
    WeightFieldChange(sender);
}

// Carries a tare changed in a vehicle list over to the ticket being composed. Calls that name no
// field are ignored, as are those made before the field references exist.
void TDMTicketsPrint::TruckListDataChange(Data::DataSource *, Data::Field *field)
{
    if (!field || !QueryTicketScratchPad->isActive() || F->fields.isEmpty())
        return;
    // The ticket's fields can be written only while it is being edited or inserted; a browsed
    // ticket is left alone.
    const Data::DatasetState state = QueryTicketScratchPad->state();
    if (state != Data::DatasetState::Edit && state != Data::DatasetState::Insert)
        return;
    // A ticket at -1, one of the weighed-in states, keeps the tares it has.
    if (sp("parent_serial_number")->asInteger() == -1)
        return;
    const QString &name = field->fieldName();
    // List and ticket use the same names for these three columns, so the name of the changed field
    // also finds its target. The write then sets off WeightFieldChange, which brings total tare
    // and net up to date. The temporary Latin-1 text lives until the end of the whole statement,
    // long enough for the lookup.
    if (name == QLatin1String("tare") || name == QLatin1String("trailer_1_tare") || name == QLatin1String("trailer_2_tare"))
        sp(name.toLatin1().constData())->setValue(field->value());
}

// ---- the lookup editors' match flags ----

void TDMTicketsPrint::cxEditRepositoryTicketLookupComboBoxTruckIDPropertiesChange(QWidget *sender) { TruckFound = LookupTextMatches(sender); }
// LookupTextMatches also answers false for an editor that has no item or is not being edited, so a
// false flag does not always mean an unknown value. The call has a side effect too: text the list
// does not hold is written to the editor's field while the editor has the focus.
void TDMTicketsPrint::cxEditRepositoryTicketLookupComboBoxTrailer1PropertiesChange(QWidget *sender) { Trailer1Found = LookupTextMatches(sender); }
void TDMTicketsPrint::cxEditRepositoryTicketLookupComboBoxTrailer2PropertiesChange(QWidget *sender) { Trailer2Found = LookupTextMatches(sender); }
void TDMTicketsPrint::cxEditRepositoryTicketLookupComboBoxCustomerIDPropertiesChange(QWidget *sender) { CustomerFound = LookupTextMatches(sender); }
void TDMTicketsPrint::cxEditRepositoryTicketLookupComboBoxContractIDPropertiesChange(QWidget *sender) { ContractFound = LookupTextMatches(sender); }
void TDMTicketsPrint::cxEditRepositoryTicketLookupComboBoxItemIDPropertiesChange(QWidget *sender) { ItemFound = LookupTextMatches(sender); }
void TDMTicketsPrint::cxEditRepositoryTicketLookupComboBoxMaterialIDPropertiesChange(QWidget *sender) { MaterialFound = LookupTextMatches(sender); }
void TDMTicketsPrint::cxEditRepositoryTicketLookupComboBoxSourcePropertiesChange(QWidget *sender) { SourceFound = LookupTextMatches(sender); }
