/*
 * Holds the lists a driver picks from and the queries that write the tickets. The lists are linked
 * as master and detail from vehicle type down to order item, and the item's ticket table decides
 * where inbound tickets are read. The constructor builds and links the queries; AfterConstruction
 * then loads their texts and starts listening for change events. An event rereads the list it
 * names and returns to the driver's row. A posted ticket is completed just before the post and
 * written to the database right after it.
 */
#include "Unattended/DMUnattended.h"

#include <QAction>
#include <QScopedValueRollback>

#include "Database/DMDatabase.h"
#include "Database/DMEventAlerter.h"
#include "Database/Helpers/Dbhelpers.h"
#include "Database/Helpers/Fdhelpers.h"
#include "Database/Log/DMLog.h"
#include "Database/Lookups/DMLookupTables.h"
#include "Platform/Data/Connection.h"
#include "Platform/Data/DataSource.h"
#include "Platform/Data/Field.h"
#include "Platform/Data/Params.h"
#include "Platform/Data/Query.h"
#include "Platform/Sys/VdError.h"
#include "Platform/Sys/WindowMessages.h"
#include "Platform/Ui/Component.h"
#include "Reports/DMReportCustomTicket.h"
#include "Tickets/Data/DMTickets.h"
#include "Tickets/Data/VdWeightFieldManager.h"
#include "Tickets/Settings/WeighOutSettings.h"
#include "Unattended/UnattendedMessages.h"

namespace {

// The register lists have their text here: every engine reads them alike.
const QString measurementUnitSql = QStringLiteral("SELECT * FROM {IF ASA}\"dba\".{FI}{IF MSSQL}\"dba\".{FI}\"vndrel30_measurement_unit\"");
const QString ticketNumberSql = QStringLiteral(
    "SELECT \"table_name\", \"description\", \"label\", \"prefix\", \"prefix_seperator\", \"next_ticket_number\", \"report_path\", "
    "\"report_file_name\", \"printer_name\", \"copies\", \"pdf_write\", \"pdf_open\", \"pdf_folder\", \"pdf_file_name_format\", "
    "\"report_print_mode\", \"report_print_on_sheet\" FROM {IF ASA}\"dba\".{FI}{IF MSSQL}\"dba\".{FI}\"vndrel30_ticket_number\"");

// The ticket columns DataSourceTicketInsertStateChange looks up and keeps, so that InsertField can
// find them by name.
const QStringList defaultInsertFieldNames = {
    QStringLiteral("ticket_unit"),    QStringLiteral("conversion_factor_1"),   QStringLiteral("conversion_factor_2"),
    QStringLiteral("gross"),          QStringLiteral("tare"),                  QStringLiteral("net"),
    QStringLiteral("trailer_1_tare"), QStringLiteral("trailer_2_tare"),        QStringLiteral("total_tare"),
    QStringLiteral("ticket_gross"),   QStringLiteral("ticket_tare"),           QStringLiteral("ticket_net"),
    QStringLiteral("ticket_trailer_1_tare"), QStringLiteral("ticket_trailer_2_tare"), QStringLiteral("ticket_total_tare"),
    QStringLiteral("net_3")};

// The lists the change events concern, by the first word of the event name that names one, with
// the column that identifies the driver's choice in it and the words an alert names it by.
struct TEventList {
    const char *Word;
    // A pointer to member, because this table is shared while the queries belong to one module;
    // listOfEvent resolves it on its own object.
    Data::Query *TDMUnattended::*List;
    const char *Key;
    const char *Subject;
};
// The order matters: listOfEvent takes the first entry whose word occurs anywhere in the name, so
// a name with both "truck" and "ticket" in it is taken for the trucks.
const TEventList eventLists[] = {
    {"vehicletype", &TDMUnattended::QueryVehicleType, "type", "A Vehicle Type"},
    {"truck", &TDMUnattended::QueryTruck, "truck_id", "A Truck"},
    {"customer", &TDMUnattended::QueryCustomer, "customer_id", "A Customer"},
    {"order", &TDMUnattended::QueryOrder, "row_id", "An Order"},
    {"item", &TDMUnattended::QueryOrderItem, "row_id", "An Order Item"},
    {"haulrate", &TDMUnattended::QueryZone, "zone", "An Order Zone"},
    {"ticket", &TDMUnattended::QueryTicketInbound, "serial_number", "A Ticket"},
};

// What an event did, by the start of its name, with the alert image that shows it.
struct TEventAction {
    // Compared with a lower-cased event name, so it has to be lower case itself.
    const char *Prefix;
    const char *Verb;
    int Image;
};
const TEventAction eventActions[] = {{"add", "added", 5}, {"update", "updated", 6}, {"delete", "deleted", 7}};

// Gives an empty value for a closed list, an empty list or a column the list lacks. returnTo takes
// that as no choice and goes to the first row.
QVariant currentValue(const Data::Query *list, const QString &column)
{
    if (!list->isActive() || list->isEmpty())
        return {};
    const Data::Field *field = list->findField(column);
    return field ? field->value() : QVariant();
}

// Moves the list back to the row whose column holds the value; the first row when it is gone.
void returnTo(Data::Query *list, const QString &column, const QVariant &value, Data::LocateOptions options = {})
{
    if (!list->isActive() || list->isEmpty())
        return;
    // The tests run from left to right, so locate is reached only with a value to look for and a
    // column the list has.
    if (value.isNull() || !list->findField(column) || !list->locate(column, value, options))
        list->first();
}

// Closes and opens a list, for a rule that wants it read anew, and goes back to the row chosen.
void reopenAt(Data::Query *list, const QString &column, const QVariant &chosen)
{
    // Closing loses the current row, so the caller must read the chosen value before calling this.
    list->close();
    list->open();
    returnTo(list, column, chosen, Data::LocateOption::CaseInsensitive);
}

} // namespace

// Makes the queries first, because the links need the data sources addQuery fills in. No list is
// opened here; that is left to AfterConstruction, when the handlers and the objects they use are
// in place.
TDMUnattended::TDMUnattended(QObject *owner, const QString &moduleName) : QObject(owner), FModuleName(moduleName)
{
    setObjectName(moduleName);
    QueryVehicleType = addQuery(QStringLiteral("QueryVehicleType"), DataSourceVehicleType);
    QueryOwner = addQuery(QStringLiteral("QueryOwner"), DataSourceOwner);
    QueryTruck = addQuery(QStringLiteral("QueryTruck"), DataSourceTruck);
    QueryCustomer = addQuery(QStringLiteral("QueryCustomer"), DataSourceCustomer);
    QueryOrder = addQuery(QStringLiteral("QueryOrder"), DataSourceOrder);
    QueryCategory = addQuery(QStringLiteral("QueryCategory"), DataSourceCategory);
    QueryOrderItem = addQuery(QStringLiteral("QueryOrderItem"), DataSourceOrderItem);
    QueryZone = addQuery(QStringLiteral("QueryZone"), DataSourceZone);
    QueryCompanyInfo = addQuery(QStringLiteral("QueryCompanyInfo"), DataSourceCompanyInfo);
    QueryTicketInsert = addQuery(QStringLiteral("QueryTicketInsert"), DataSourceTicketInsert);
    QueryTicketInbound = addQuery(QStringLiteral("QueryTicketInbound"), DataSourceTicketInbound);
    QueryTicketAttachment = addQuery(QStringLiteral("QueryTicketAttachment"), DataSourceTicketAttachment);
    FDQueryMeasurementUnit = addQuery(QStringLiteral("FDQueryMeasurementUnit"), DataSourceMeasurementUnit);
    FDQueryTicketNumber = addQuery(QStringLiteral("FDQueryTicketNumber"), DataSourceTicketNumber);

    // The three ticket queries are left out of this list, since rows are posted through them.
    for (Data::Query *list : {QueryVehicleType, QueryOwner, QueryTruck, QueryCustomer, QueryOrder, QueryCategory, QueryOrderItem,
                              QueryZone, QueryCompanyInfo, FDQueryMeasurementUnit, FDQueryTicketNumber})
        list->updateOptions().readOnly = true;
    QueryVehicleType->setIndexFieldNames(QStringLiteral("type"));
    linkDetail(QueryOwner, DataSourceVehicleType, QStringLiteral("type"), QStringLiteral("vehicle_type"));
    // The two columns are paired by position: the trucks shown have both the vehicle type and the
    // owner of the current owner row.
    linkDetail(QueryTruck, DataSourceOwner, QStringLiteral("vehicle_type;owner"), QStringLiteral("vehicle_type;owner"));
    // The customers follow the truck only through parameters of their text, when it has any.
    QueryCustomer->setMasterSource(DataSourceTruck);
    linkDetail(QueryOrder, DataSourceCustomer, QStringLiteral("row_id"), QStringLiteral("customer_row_id"));
    linkDetail(QueryCategory, DataSourceOrder, QStringLiteral("row_id"), QStringLiteral("contract_row_id"));
    linkDetail(QueryOrderItem, DataSourceOrder, QStringLiteral("row_id"), QStringLiteral("contract_row_id"));
    linkDetail(QueryZone, DataSourceOrder, QStringLiteral("row_id"), QStringLiteral("contract_row_id"));
    linkDetail(QueryCompanyInfo, DataSourceOrder, QStringLiteral("company_id"), QStringLiteral("company_id"));
    linkDetail(QueryTicketInbound, DataSourceTruck, QStringLiteral("truck_id"), QStringLiteral("truck_id"));
    // These two lists follow the order item. Moving to another item can therefore scroll the
    // ticket numbers, whose handler then picks the table the inbound tickets are read from.
    linkDetail(FDQueryMeasurementUnit, DataSourceOrderItem, QStringLiteral("ticket_unit"), QStringLiteral("unit_id"));
    linkDetail(FDQueryTicketNumber, DataSourceOrderItem, QStringLiteral("ticket_table"), QStringLiteral("table_name"));

    // A posted row waits in the cache until applyPosted sends it. This query only adds rows, and
    // the inbound query below only changes rows that exist.
    QueryTicketInsert->setCachedUpdates(true);
    QueryTicketInsert->updateOptions().enableUpdate = false;
    QueryTicketInsert->updateOptions().enableDelete = false;
    QueryTicketInsert->updateOptions().keyFields = QStringLiteral("serial_number");
    QueryTicketInbound->setCachedUpdates(true);
    QueryTicketInbound->updateOptions().enableInsert = false;
    QueryTicketInbound->updateOptions().enableDelete = false;
    QueryTicketInbound->updateOptions().keyFields = QStringLiteral("serial_number");
    QueryTicketAttachment->setIndexFieldNames(QStringLiteral("serial_number"));
    QueryTicketAttachment->updateOptions().keyFields = QStringLiteral("serial_number");
    FDQueryMeasurementUnit->setSql(measurementUnitSql);
    FDQueryTicketNumber->setSql(ticketNumberSql);

    connect(DataSourceTicketInsert, &Data::DataSource::stateChange, this, &TDMUnattended::DataSourceTicketInsertStateChange);
    connect(QueryTicketInsert, &Data::Dataset::beforePost, this, &TDMUnattended::QueryTicketInsertBeforePost);
    connect(QueryTicketInsert, &Data::Dataset::afterPost, this, &TDMUnattended::QueryTicketInsertAfterPost);
    connect(QueryTicketInbound, &Data::Dataset::beforePost, this, &TDMUnattended::QueryTicketInboundBeforePost);
    connect(QueryTicketInbound, &Data::Dataset::afterPost, this, &TDMUnattended::QueryTicketInboundAfterPost);
    connect(QueryTicketAttachment, &Data::Dataset::afterPost, this, &TDMUnattended::QueryTicketAttachmentAfterPost);
    connect(QueryTruck, &Data::Dataset::afterOpen, this, &TDMUnattended::QueryTruckAfterOpen);
    connect(QueryOrderItem, &Data::Dataset::afterOpen, this, &TDMUnattended::QueryOrderItemAfterOpen);
    // Opening and scrolling share one handler. A second call for the same table costs little,
    // because the handler returns when that table is already open.
    connect(FDQueryTicketNumber, &Data::Dataset::afterScroll, this, &TDMUnattended::FDQueryTicketNumberAfterScroll);
    connect(FDQueryTicketNumber, &Data::Dataset::afterOpen, this, &TDMUnattended::FDQueryTicketNumberAfterScroll);

    // Building the ticket module makes or upgrades every registered ticket table, so the
    // terminal never writes into a table that is missing or behind the current schema.
    if (DMDatabase && DMDatabase->IsConnected())
        std::unique_ptr<TDMTickets>(Ui::Create<TDMTickets>(nullptr));
    // The list handlers read these settings, for example for the default ticket table, so they
    // must exist before AfterConstruction opens a list.
    WeighOutSettings = std::make_unique<TWeighOutSettings>();
    WeightFieldManager = std::make_unique<TVdWeightFieldManager>();
    TicketReport = std::make_unique<TDMReportCustomTicket>(nullptr);
    FInsertFieldNames = defaultInsertFieldNames;
    FEventNames = UnattendedEventNames();
}

TDMUnattended::~TDMUnattended()
{
    // Runs first, while the queries and the event window still exist.
    BeforeDestruction();
    // The lists go with the module: closing them must not reach its handlers.
    for (Data::Query *query : findChildren<Data::Query *>())
        query->disconnect(this);
    // The handler for the insert query's state is connected to its data source, so cutting off the
    // queries alone would leave it connected.
    for (Data::DataSource *source : findChildren<Data::DataSource *>())
        source->disconnect(this);
}

// Returns the new query and fills the caller's source pointer through the reference. Without a
// database module the query is made all the same, but has no connection.
Data::Query *TDMUnattended::addQuery(const QString &name, Data::DataSource *&source)
{
    auto *query = new Data::Query(this);
    query->setObjectName(name);
    if (DMDatabase)
        query->setConnection(DMDatabase->GetConnection());
    source = new Data::DataSource(query, this);
    // The prefix is cut off by its length: QueryTruck gives DataSourceTruck, and
    // FDQueryTicketNumber gives DataSourceTicketNumber. The name must start with one of these two
    // prefixes.
    source->setObjectName(QStringLiteral("DataSource") + name.mid(name.startsWith(QLatin1String("FDQuery")) ? 7 : 5));
    return query;
}

// Both field lists are separated by semicolons and must name their columns in the same order.
void TDMUnattended::linkDetail(Data::Query *detail, Data::DataSource *master, const QString &masterFields, const QString &detailFields)
{
    detail->setMasterSource(master);
    detail->setMasterFields(masterFields);
    detail->setDetailFields(detailFields);
}

void TDMUnattended::AfterConstruction()
{
    // The two register lists are missing here because the constructor has already given them their
    // text.
    const QList<QPair<Data::Query *, QString>> loaded = {
        {QueryVehicleType, QStringLiteral("Vehicle Type Table")}, {QueryOwner, QStringLiteral("Owner Table")},
        {QueryTruck, QStringLiteral("Truck Table")},              {QueryCustomer, QStringLiteral("Customer Table")},
        {QueryOrder, QStringLiteral("Order Table")},              {QueryCategory, QStringLiteral("Category Table")},
        {QueryOrderItem, QStringLiteral("Order Item Table")},     {QueryZone, QStringLiteral("Zone Table")},
        {QueryCompanyInfo, QStringLiteral("Company Info Table")}, {QueryTicketInsert, QStringLiteral("Ticket Table")},
        {QueryTicketInbound, QStringLiteral("Ticket Inbound Table")}, {QueryTicketAttachment, QStringLiteral("Ticket Attachment Table")}};
    for (const auto &[query, displayName] : loaded) {
        DisplayNames << displayName;
        query->setProperty("Tag", displayName);
        LoadQuerySQL(FModuleName, query);
        if (query == QueryTicketInbound) {
            // The list holds the weighed-in tickets only.
            query->macroByName(QStringLiteral("where_clause")).setAsRaw(QStringLiteral("WHERE parent_serial_number = :parent_serial_number"));
            // Weighed-in tickets carry -1 as their parent. With the link to the truck, the list
            // holds the current truck's open weigh-ins.
            query->paramByName(QStringLiteral("parent_serial_number")).setValue(-1);
        }
    }
    FDQueryMeasurementUnit->open();
    // Opening this list runs FDQueryTicketNumberAfterScroll, which opens QueryTicketInbound. The
    // loop above must therefore have loaded that query's text and set its parameter.
    FDQueryTicketNumber->open();

    auto *window = new QObject(this);
    window->setObjectName(QStringLiteral("EventWindow"));
    // The map calls back into this module, so the window must not outlive it; BeforeDestruction
    // deletes it.
    Sys::InstallMessageMap(window, [this](Sys::WindowMessage &message) { WndProc(message); });
    EventWindow = window;
    // New names are heard only after the alerter starts listening again.
    if (DMDatabase && (DMDatabase->RegisterEventNames(EventWindow, FEventNames) > 0 || !DMDatabase->IsEventAlerterActive())) {
        DMDatabase->ActivateEventAlerter(false);
        DMDatabase->ActivateEventAlerter(true);
    }
    // Comes after the activation above, because it first checks whether the shared alerter is
    // running.
    listenOnConnection();
}

// The database module listens on PostgreSQL only; on SQLite the events of the program's own
// connection reach the terminal through an alerter of its own, bound to the connection as the
// database module binds the other modules' alerters.
void TDMUnattended::listenOnConnection()
{
    // Where the shared alerter runs, a second one would report the same events twice.
    if (!DMDatabase || DMDatabase->IsEventAlerterActive() || !DMDatabase->GetConnection())
        return;
    FConnectionAlerter = std::make_unique<TDMEventAlerter>(nullptr);
    FConnectionAlerter->setObjectName(objectName() + QStringLiteral("EventAlerter"));
    FConnectionAlerter->RegisterNames(EventWindow, FEventNames);
    // If the database module does not accept the alerter, it stays inactive and EventsHeard does
    // not count it.
    if (DMDatabase->AddEventAlerter(FConnectionAlerter.get())) {
        FConnectionAlerter->SetConnection(DMDatabase->GetConnection());
        FConnectionAlerter->SetEnabled(true);
        FConnectionAlerter->SetActive(true);
    }
}

bool TDMUnattended::EventsHeard() const
{
    return (DMDatabase && DMDatabase->IsEventAlerterActive()) || (FConnectionAlerter && FConnectionAlerter->GetActive());
}

// Stops the events before anything is closed. The window is taken off the database module's list
// and the own alerter is dropped before the window is deleted, so neither is left holding a
// pointer to it.
void TDMUnattended::BeforeDestruction()
{
    if (EventWindow) {
        if (DMDatabase)
            DMDatabase->UnregisterEventWindow(EventWindow);
        FConnectionAlerter.reset();
        delete EventWindow.data();
    }
    FDQueryMeasurementUnit->close();
    FDQueryTicketNumber->close();
    DisplayNames.clear();
}

// Turns a message number back into its event name and passes it to the handler for named events. A
// number that belongs to no registered name is ignored.
void TDMUnattended::WndProc(Sys::WindowMessage &message)
{
    for (const TEventName &event : std::as_const(FEventNames)) {
        if (event.Message == message.msg) {
            FDEventAlerterOnAlert(nullptr, event.Name.toLower(), QVariant());
            return;
        }
    }
}

void TDMUnattended::Log(const QString &type, const QString &message1, const QString &message2, const QString &message3)
{
    if (DMLog)
        DMLog->Add(objectName(), type, message1, message2, message3);
}

// Expects a lower-cased name, as the search is case sensitive. The key column and the subject are
// filled only on a match; otherwise they stay untouched and the result is null.
Data::Query *TDMUnattended::listOfEvent(const QString &lowerName, QString &keyField, QString &subject) const
{
    for (const TEventList &entry : eventLists) {
        if (lowerName.contains(QLatin1String(entry.Word))) {
            keyField = QString::fromLatin1(entry.Key);
            subject = QString::fromLatin1(entry.Subject);
            return this->*entry.List;
        }
    }
    return nullptr;
}

// Finds the action by the start of the name and the list by a word within it. For example,
// "updatetruck" gives "updated", QueryTruck, the key truck_id and the subject "A Truck". A name
// that lacks either part is dropped without a log entry.
void TDMUnattended::FDEventAlerterOnAlert(QObject *, const QString &eventName, const QVariant &)
{
    const QString name = eventName.toLower();
    const TEventAction *action = nullptr;
    for (const TEventAction &entry : eventActions)
        if (name.startsWith(QLatin1String(entry.Prefix)))
            action = &entry;
    if (!action)
        return;
    QString keyField, subject;
    Data::Query *list = listOfEvent(name, keyField, subject);
    if (!list)
        return;
    // A list that is closed or being edited is not reread under the driver. The event is logged
    // and not kept for later.
    if (list->state() != Data::DatasetState::Browse) {
        Log(QStringLiteral("FDEventAlerterOnAlert()"), list->objectName(), QStringLiteral("State != dsBrowse"),
            QString::number(int(list->state())));
        return;
    }
    // The list's controls are held, so that a grid redraws once.
    list->disableControls();
    // The controls are released on both ways out, since each disableControls needs its
    // enableControls. The exception then goes on to the caller.
    try {
        ReReadChanged(list, keyField);
        AnnounceChange(subject, QString::fromLatin1(action->Verb), action->Image);
        Log(QStringLiteral("FDEventAlerterOnAlert()"), list->objectName(), eventName);
    } catch (...) {
        list->enableControls();
        throw;
    }
    list->enableControls();
    // Runs once the list is reread and its controls are live again. An added or updated ticket of
    // that table triggers the action, a deleted one does not, and a station may leave the action
    // unset.
    if (qstrcmp(action->Prefix, "delete") != 0 && name.contains(QLatin1String("ticketcurrentdate")) && TicketAddedAction)
        TicketAddedAction->trigger();
}

void TDMUnattended::AnnounceChange(const QString &, const QString &, int)
{
}

// Reads a list again and goes back to the driver's row: another computer's change must not move
// the driver's choice.
void TDMUnattended::ReReadChanged(Data::Query *list, const QString &keyField)
{
    // Read before the refresh, which may move the current row.
    const QVariant chosen = currentValue(list, keyField);
    list->refresh();
    returnTo(list, keyField, chosen);
    // The vehicle types and owners are read with the trucks, and keep the driver's choice.
    if (list == QueryTruck && !FInTruckRule) {
        // Rereading the masters can open the trucks again. The flag keeps QueryTruckAfterOpen from
        // starting the same rereading from within this one, and it is restored even when an
        // exception leaves the block.
        const QScopedValueRollback<bool> guard(FInTruckRule, true);
        for (Data::Query *master : {QueryVehicleType, QueryOwner}) {
            const QString column = master == QueryVehicleType ? QStringLiteral("type") : QStringLiteral("owner");
            const QVariant masterChoice = currentValue(master, column);
            if (master->isActive()) {
                master->refresh();
                returnTo(master, column, masterChoice, Data::LocateOption::CaseInsensitive);
            }
        }
        // Rereading the masters may have moved the trucks, so the driver's row is looked up a
        // second time.
        returnTo(list, keyField, chosen);
    }
    // The categories are read with the items.
    if (list == QueryOrderItem && QueryCategory->isActive())
        QueryCategory->refresh();
}

void TDMUnattended::DataSourceTicketInsertStateChange(Data::DataSource *)
{
    // The fields are collected each time the query comes to Browse, as it does on opening and
    // after a post. Other states keep the list as it stands.
    if (QueryTicketInsert->state() != Data::DatasetState::Browse)
        return;
    // Emptied first, so that a repeated change to Browse does not add the same fields twice.
    InsertWeightFields.clear();
    for (const QString &name : std::as_const(FInsertFieldNames))
        InsertWeightFields << QueryTicketInsert->fieldByName(name);
}

// Ignores case. The result is null before the fields are first collected, for a name outside the
// list and for a field deleted since, because the guarded pointers then read as null.
Data::Field *TDMUnattended::InsertField(const QString &name) const
{
    for (const QPointer<Data::Field> &field : InsertWeightFields)
        if (field && field->fieldName().compare(name, Qt::CaseInsensitive) == 0)
            return field.data();
    return nullptr;
}

// Completes a ticket row while it can still be changed. The steps after the carrier apply to
// SQLite only: bind the weight fields, find the unit's factors, then recalculate.
void TDMUnattended::TicketBeforePost(Data::Dataset *dataset, bool inserting)
{
    Data::Field *carrier = dataset->fieldByName(QStringLiteral("carrier_id"));
    // A truck without owner is listed under "(Other)": its ticket is stored without carrier.
    if (carrier->asString() == QLatin1String("(Other)"))
        carrier->clear();
    auto *query = qobject_cast<Data::Query *>(dataset);
    // The server engines derive these columns in their triggers; SQLite is done here.
    if (query && query->connection() && query->connection()->rdbmsKind() == Data::Engine::SQLite) {
        // Only a new row gets this date; a weigh-in being completed keeps the one it has.
        if (inserting)
            dataset->fieldByName(QStringLiteral("ticket_date_date"))->setValue(dataset->fieldByName(QStringLiteral("ticket_date"))->value());
        WeightFieldManager->BindFields(dataset);
        // A new row prefers the field kept for InsertField; when there is none, and for an inbound
        // row, the dataset is asked directly.
        const Data::Field *bound = inserting ? InsertField(QStringLiteral("ticket_unit")) : nullptr;
        const Data::Field *unitField = bound ? bound : dataset->fieldByName(QStringLiteral("ticket_unit"));
        const QString unit = unitField->asString();
        // Without the lookup tables the factors stay at 1, which leaves the converted weights
        // unscaled.
        double factor1 = 1.0, factor2 = 1.0;
        if (DMLookupTables) {
            // The lookup may stand on another unit, so it is moved only when its unit differs from
            // the ticket's.
            if (DMLookupTables->GetMeasurementUnitID() != unit)
                DMLookupTables->LocateMeasurementUnit(unit);
            factor1 = DMLookupTables->GetMeasurementUnitFactor1();
            factor2 = DMLookupTables->GetMeasurementUnitFactor2();
        }
        WeightFieldManager->SetConversionFactor1(factor1);
        WeightFieldManager->SetConversionFactor2(factor2);
        // Must come after the binding and both factors, as it works from them.
        WeightFieldManager->RecalculateWeights();
    }
    Log(QStringLiteral("Database"), dataset->objectName(), QStringLiteral("BeforePost"));
}

void TDMUnattended::QueryTicketInsertBeforePost(Data::Dataset *dataset)
{
    TicketBeforePost(dataset, true);
}

void TDMUnattended::QueryTicketInboundBeforePost(Data::Dataset *dataset)
{
    TicketBeforePost(dataset, false);
}

// The posted row goes to the database at once; a row the database refuses is a failed write,
// told with the engine's message, and never taken for a stored ticket.
void TDMUnattended::applyPosted(Data::Dataset *dataset)
{
    QString message;
    const int failed = ApplyAndCommitUpdates(dataset, 0, &message);
    Log(QStringLiteral("Database"), dataset->objectName(), QStringLiteral("AfterPost"));
    // The log entry above is written before this test, so an AfterPost entry alone does not show
    // that the row was stored.
    if (failed != 0)
        throw VdError(message.isEmpty() ? QStringLiteral("The database did not store the ticket row.") : message);
}

void TDMUnattended::QueryTicketInsertAfterPost(Data::Dataset *dataset)
{
    applyPosted(dataset);
}

void TDMUnattended::QueryTicketInboundAfterPost(Data::Dataset *dataset)
{
    applyPosted(dataset);
}

void TDMUnattended::QueryTicketAttachmentAfterPost(Data::Dataset *dataset)
{
    // The result is not looked at, so a refused attachment is not raised as an error here, unlike
    // a ticket row in applyPosted.
    TryApplyAndCommitUpdates(dataset, 0);
}

void TDMUnattended::QueryTruckAfterOpen(Data::Dataset *)
{
    // Reading the vehicle types and owners again moves the trucks' masters; the rule runs once.
    if (FInTruckRule)
        return;
    // Restores the flag on every way out, so an exception while rereading does not switch the rule
    // off for good.
    const QScopedValueRollback<bool> guard(FInTruckRule, true);
    // Both choices are taken first: reading the vehicle types again moves the owners.
    const QVariant type = currentValue(QueryVehicleType, QStringLiteral("type"));
    const QVariant owner = currentValue(QueryOwner, QStringLiteral("owner"));
    // The vehicle types come before the owners, which are their detail rows: the owner can be
    // found again only once its type is current.
    reopenAt(QueryVehicleType, QStringLiteral("type"), type);
    reopenAt(QueryOwner, QStringLiteral("owner"), owner);
}

void TDMUnattended::QueryOrderItemAfterOpen(Data::Dataset *)
{
    // The categories hang on the order and not on the item, so they are read anew here to stay in
    // step with the items. Closing and opening works whether or not they were open.
    QueryCategory->close();
    QueryCategory->open();
}

QString TDMUnattended::ticketTableOfItem() const
{
    // Without a current item, or with an item that names no table, this is empty and the site's
    // default table is used.
    QString table = currentValue(QueryOrderItem, QStringLiteral("ticket_table")).toString();
    return table.isEmpty() ? WeighOutSettings->DefaultTicketTable : table;
}

// Keeps the inbound tickets on the table of the current ticket number row, or on the default table
// when there is no such row.
void TDMUnattended::FDQueryTicketNumberAfterScroll(Data::Dataset *)
{
    QString table = currentValue(FDQueryTicketNumber, QStringLiteral("table_name")).toString();
    if (table.isEmpty())
        table = WeighOutSettings->DefaultTicketTable;
    Data::Macro &macro = QueryTicketInbound->macroByName(QStringLiteral("table_name"));
    // Both tests are needed: a matching name on a closed query must still open it.
    if (macro.value() == table && QueryTicketInbound->isActive())
        return;
    // The table name is part of the query's text, so the query is closed before the name changes
    // and opened again afterwards.
    QueryTicketInbound->close();
    macro.setAsIdentifier(table);
    QueryTicketInbound->open();
}
