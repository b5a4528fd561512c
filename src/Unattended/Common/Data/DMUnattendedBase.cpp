#include "Unattended/Common/Data/DMUnattendedBase.h"

#include <QAction>

#include "Database/DMDatabase.h"
#include "Database/DMEventAlerter.h"
#include "Database/FirstListReads.h"
#include "Database/ModuleEventWindow.h"
#include "Database/Helpers/Dbhelpers.h"
#include "Database/Helpers/Fdhelpers.h"
#include "Database/ListsReadBeside.h"
#include "Database/Log/DMLog.h"
#include "Database/Lookups/DMLookupTables.h"
#include "Database/RowsReadAlong.h"
#include "Database/SideSessionWork.h"
#include "Helper/Ui/DMAlertWindowHelpers.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Sql/Params.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Sys/Program/VdError.h"
#include "Platform/Sys/Program/WindowMessages.h"
#include "Platform/Ui/Core/Component.h"
#include "Reports/Tickets/DMReportCustomTicket.h"
#include "Tickets/Data/DMTickets.h"
#include "Tickets/Data/Reactions/VdWeightFieldManager.h"
#include "Tickets/Settings/WeighOutSettings.h"
#include "Unattended/Common/Data/ShownWeights.h"

namespace {

// The register lists have their text here: every engine reads them alike.
const QString measurementUnitSql = QStringLiteral("SELECT * FROM {IF ASA}\"dba\".{FI}{IF MSSQL}\"dba\".{FI}\"vndrel30_measurement_unit\"");
const QString ticketNumberSql = QStringLiteral(
    "SELECT \"table_name\", \"description\", \"label\", \"prefix\", \"prefix_seperator\", \"next_ticket_number\", \"report_path\", "
    "\"report_file_name\", \"printer_name\", \"copies\", \"pdf_write\", \"pdf_open\", \"pdf_folder\", \"pdf_file_name_format\", "
    "\"report_print_mode\", \"report_print_on_sheet\" FROM {IF ASA}\"dba\".{FI}{IF MSSQL}\"dba\".{FI}\"vndrel30_ticket_number\"");

const QStringList defaultInsertFieldNames = {
    QStringLiteral("ticket_unit"),    QStringLiteral("conversion_factor_1"),   QStringLiteral("conversion_factor_2"),
    QStringLiteral("gross"),          QStringLiteral("tare"),                  QStringLiteral("net"),
    QStringLiteral("trailer_1_tare"), QStringLiteral("trailer_2_tare"),        QStringLiteral("total_tare"),
    QStringLiteral("ticket_gross"),   QStringLiteral("ticket_tare"),           QStringLiteral("ticket_net"),
    QStringLiteral("ticket_trailer_1_tare"), QStringLiteral("ticket_trailer_2_tare"), QStringLiteral("ticket_total_tare"),
    QStringLiteral("net_3")};

// What a change event did, by the start of its name, as the alert says it.
struct TChangeKind {
    const char *Prefix;
    const char *Done;
    int Image;
    bool Removes;
};
const TChangeKind changeKinds[] = {{"add", "added", 5, false}, {"update", "updated", 6, false}, {"delete", "deleted", 7, true}};

} // namespace

namespace UnattendedLists {

QVariant CurrentValue(const Data::Dataset *list, const QString &column)
{
    if (!list->isActive() || list->isEmpty())
        return {};
    const Data::Field *field = list->findField(column);
    return field ? field->value() : QVariant();
}

void ReturnTo(Data::Dataset *list, const QString &column, const QVariant &value, bool caseInsensitive)
{
    if (!list->isActive() || list->isEmpty())
        return;
    const Data::LocateOptions options = caseInsensitive ? Data::LocateOptions(Data::LocateOption::CaseInsensitive) : Data::LocateOptions();
    if (value.isNull() || !list->findField(column) || !list->locate(column, value, options))
        list->first();
}

int OpenWeighInOf(Data::Dataset *inbound, const QString &truckId)
{
    if (truckId.isEmpty() || !inbound->isActive() || inbound->isEmpty())
        return 0;
    if (CurrentValue(inbound, QStringLiteral("truck_id")).toString().compare(truckId, Qt::CaseInsensitive) != 0
        && !inbound->locate(QStringLiteral("truck_id"), truckId, Data::LocateOption::CaseInsensitive))
        return 0;
    return CurrentValue(inbound, QStringLiteral("serial_number")).toInt();
}

} // namespace UnattendedLists

using namespace UnattendedLists;

TDMUnattendedBase::TDMUnattendedBase(QObject *owner, const QString &moduleName) : QObject(owner), FModuleName(moduleName)
{
    setObjectName(moduleName);
    QueryOwner = addQuery(QStringLiteral("QueryOwner"), DataSourceOwner);
    QueryTruck = addQuery(QStringLiteral("QueryTruck"), DataSourceTruck);
    ShownWeights = new TShownWeights(this);
    ShownWeights->Add(QueryTruck, QStringLiteral("tare"));
    QueryCustomer = addQuery(QStringLiteral("QueryCustomer"), DataSourceCustomer);
    QueryOrder = addQuery(QStringLiteral("QueryOrder"), DataSourceOrder);
    QueryCategory = addQuery(QStringLiteral("QueryCategory"), DataSourceCategory);
    QueryOrderItem = addQuery(QStringLiteral("QueryOrderItem"), DataSourceOrderItem);
    QueryCompanyInfo = addQuery(QStringLiteral("QueryCompanyInfo"), DataSourceCompanyInfo);
    QueryTicketInsert = addQuery(QStringLiteral("QueryTicketInsert"), DataSourceTicketInsert);
    QueryTicketInbound = addQuery(QStringLiteral("QueryTicketInbound"), DataSourceTicketInbound);
    QueryTicketAttachment = addQuery(QStringLiteral("QueryTicketAttachment"), DataSourceTicketAttachment);
    FDQueryMeasurementUnit = addQuery(QStringLiteral("FDQueryMeasurementUnit"), DataSourceMeasurementUnit);
    FDQueryTicketNumber = addQuery(QStringLiteral("FDQueryTicketNumber"), DataSourceTicketNumber);

    for (Data::Query *list : {QueryOwner, QueryTruck, QueryCustomer, QueryOrder, QueryCategory, QueryOrderItem, QueryCompanyInfo,
                              FDQueryMeasurementUnit, FDQueryTicketNumber})
        list->updateOptions().readOnly = true;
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

    connect(DataSourceTicketInsert, &Data::DataSource::stateChange, this, &TDMUnattendedBase::DataSourceTicketInsertStateChange);
    connect(QueryTicketInsert, &Data::Dataset::beforePost, this, &TDMUnattendedBase::QueryTicketInsertBeforePost);
    connect(QueryTicketInsert, &Data::Dataset::afterPost, this, &TDMUnattendedBase::QueryTicketInsertAfterPost);
    connect(QueryTicketInbound, &Data::Dataset::beforePost, this, &TDMUnattendedBase::QueryTicketInboundBeforePost);
    connect(QueryTicketInbound, &Data::Dataset::afterPost, this, &TDMUnattendedBase::QueryTicketInboundAfterPost);
    connect(QueryTicketAttachment, &Data::Dataset::afterPost, this, &TDMUnattendedBase::QueryTicketAttachmentAfterPost);
    connect(FDQueryTicketNumber, &Data::Dataset::afterScroll, this, &TDMUnattendedBase::FDQueryTicketNumberAfterScroll);
    connect(QueryOrderItem, &Data::Dataset::afterScroll, this, &TDMUnattendedBase::QueryOrderItemTicketTableAfterScroll);

    // Building the ticket module makes or upgrades every registered ticket table, so the
    // terminal never writes into a table that is missing or behind the current schema.
    if (DMDatabase && DMDatabase->IsConnected())
        std::unique_ptr<TDMTickets>(Ui::Create<TDMTickets>(nullptr));
    WeighOutSettings = std::make_unique<TWeighOutSettings>();
    WeightFieldManager = std::make_unique<TVdWeightFieldManager>();
    TicketReport = std::make_unique<TDMReportCustomTicket>(nullptr);
    FInsertFieldNames = defaultInsertFieldNames;
}

TDMUnattendedBase::~TDMUnattendedBase()
{
    BeforeDestruction();
    // The lists go with the module: closing them must not reach its handlers.
    for (Data::Query *query : findChildren<Data::Query *>())
        query->disconnect(this);
    for (Data::DataSource *source : findChildren<Data::DataSource *>())
        source->disconnect(this);
}

Data::Query *TDMUnattendedBase::addQuery(const QString &name, Data::DataSource *&source)
{
    auto *query = new Data::Query(this);
    query->setObjectName(name);
    // A list that follows another reads its rows as the terminal's other reads go.
    ReadDetailsWithoutProgressWindow(*query);
    if (DMDatabase)
        query->setConnection(DMDatabase->GetConnection());
    source = new Data::DataSource(query, this);
    source->setObjectName(QStringLiteral("DataSource") + name.mid(name.startsWith(QLatin1String("FDQuery")) ? 7 : 5));
    return query;
}

void TDMUnattendedBase::linkDetail(Data::Query *detail, Data::DataSource *master, const QString &masterFields, const QString &detailFields)
{
    detail->setMasterSource(master);
    detail->setMasterFields(masterFields);
    detail->setDetailFields(detailFields);
}

void TDMUnattendedBase::AfterConstruction()
{
    for (const auto &[query, displayName] : std::as_const(FScriptQueries)) {
        DisplayNames << displayName;
        query->setProperty("Tag", displayName);
        LoadQuerySQL(FModuleName, query);
        if (query == QueryTicketInbound) {
            // The list holds the weighed-in tickets only.
            query->macroByName(QStringLiteral("where_clause")).setAsRaw(QStringLiteral("WHERE parent_serial_number = :parent_serial_number"));
            query->paramByName(QStringLiteral("parent_serial_number")).setValue(-1);
        }
    }

    FEvents = std::make_unique<TModuleEventWindow>(*this, QStringLiteral("EventWindow"), FEventNames,
                                                   [this](Sys::WindowMessage &message) { WndProc(message); });
    EventWindow = FEvents->Window();
    // On SQLite the events of the program's own connection reach the terminal as well.
    FEvents->AlsoHearTheProgramsOwnSession();

    // Beside the window, as a screen's first lists: another program may hold their tables.
    TFirstListReads firstReads;
    firstReads.Open(*FDQueryMeasurementUnit, QStringLiteral("Reading the measurement units..."));
    firstReads.Open(*FDQueryTicketNumber, QStringLiteral("Reading the ticket tables..."));
}

bool TDMUnattendedBase::EventsHeard() const
{
    return FEvents && FEvents->Hears();
}

void TDMUnattendedBase::BeforeDestruction()
{
    FEvents.reset();
    FDQueryMeasurementUnit->close();
    FDQueryTicketNumber->close();
    DisplayNames.clear();
}

void TDMUnattendedBase::WndProc(Sys::WindowMessage &message)
{
    for (const TEventName &event : std::as_const(FEventNames)) {
        if (event.Message == message.msg) {
            FDEventAlerterOnAlert(nullptr, event.Name.toLower(), QVariant());
            return;
        }
    }
}

void TDMUnattendedBase::Log(const QString &type, const QString &message1, const QString &message2, const QString &message3)
{
    if (DMLog)
        DMLog->Add(objectName(), type, message1, message2, message3);
}

void TDMUnattendedBase::FDEventAlerterOnAlert(QObject *, const QString &eventName, const QVariant &)
{
    const QString name = eventName.toLower();
    const TChangeKind *kind = nullptr;
    for (const TChangeKind &candidate : changeKinds)
        if (name.startsWith(QLatin1String(candidate.Prefix)))
            kind = &candidate;
    if (!kind)
        return;
    const TChangeList *entry = nullptr;
    for (const TChangeList &candidate : std::as_const(FChangeLists)) {
        if (name.contains(candidate.Word)) {
            entry = &candidate;
            break;
        }
    }
    if (!entry || !entry->List)
        return;
    Data::Query *list = entry->List;
    if (list->state() != Data::DatasetState::Browse) {
        Log(QStringLiteral("FDEventAlerterOnAlert()"), list->objectName(), QStringLiteral("State != dsBrowse"),
            QString::number(int(list->state())));
        return;
    }
    const QString alertText = QStringLiteral("%1 record was %2").arg(entry->Subject, QLatin1String(kind->Done));
    handleChange(list, entry->Key, eventName, alertText, kind->Image);
    if (!kind->Removes && name.contains(QLatin1String("ticketcurrentdate")) && TicketAddedAction)
        TicketAddedAction->trigger();
}

// The list's controls are held while it is read again, so that a grid redraws once; the hold
// is counted, so a change that arrives while the alert shows ends with the list released once.
void TDMUnattendedBase::handleChange(Data::Query *list, const QString &keyField, const QString &eventName, const QString &alertText,
                                     int image)
{
    const Data::ControlsDisabled held(list);
    try {
        ReReadList(list, keyField);
    } catch (const std::exception &) {
        // A list that could not be read again stays closed; its next change event says so.
    }
    if (ShowsChangeAlert() && DMAlertWindowHelpers)
        DMAlertWindowHelpers->ShowMessage(QString(), alertText, image, false);
    Log(QStringLiteral("FDEventAlerterOnAlert()"), list->objectName(), eventName);
}

bool TDMUnattendedBase::ShowsChangeAlert() const
{
    return FAlertOnChange && DMDatabase && DMDatabase->EventAlerterNotificationEnabled;
}

// Another computer's change must not move the driver's choice. The list is read beside the window
// where it can be: the event of a store comes just when another computer may take the table, and
// the station must go on answering meanwhile; without a progress window (nobody stands there to
// cancel), the read waits at most the lock wait.
void TDMUnattendedBase::ReReadList(Data::Query *list, const QString &keyField)
{
    const QVariant chosen = CurrentValue(list, keyField);
    if (list->connection() && ReadsGoBeside(*list->connection()))
        RefreshBesideTheWindow(*list, QStringLiteral("Reading the lists again..."), TApplyBeside::NoProgressWindow);
    else
        list->refresh();
    ReturnTo(list, keyField, chosen);
}

void TDMUnattendedBase::DataSourceTicketInsertStateChange(Data::DataSource *)
{
    if (QueryTicketInsert->state() != Data::DatasetState::Browse)
        return;
    InsertWeightFields.clear();
    for (const QString &name : std::as_const(FInsertFieldNames))
        InsertWeightFields << QueryTicketInsert->fieldByName(name);
}

Data::Field *TDMUnattendedBase::InsertField(const QString &name) const
{
    for (const QPointer<Data::Field> &field : InsertWeightFields)
        if (field && field->fieldName().compare(name, Qt::CaseInsensitive) == 0)
            return field.data();
    return nullptr;
}

// Every engine's triggers derive the ticket-unit weights from the factors the row carries, so
// the row takes its unit's factors wherever it is stored; SQLite's weights are worked out here
// as well, as its triggers give them.
void TDMUnattendedBase::TicketBeforePost(Data::Dataset *dataset, bool inserting)
{
    Data::Field *carrier = dataset->fieldByName(QStringLiteral("carrier_id"));
    // A truck without owner is listed under "(Other)": its ticket is stored without carrier.
    if (carrier->asString() == QLatin1String("(Other)"))
        carrier->clear();
    auto *query = qobject_cast<Data::Query *>(dataset);
    const bool onSqlite = query && query->connection() && query->connection()->rdbmsKind() == Data::Engine::SQLite;
    Data::Field *bound = inserting ? InsertField(QStringLiteral("ticket_unit")) : nullptr;
    Data::Field *unitField = bound ? bound : dataset->fieldByName(QStringLiteral("ticket_unit"));
    // A lot that names no unit is weighed in the site's default ticket unit, as the operator's
    // screens weigh it; a weigh-in stored without one is completed in it too.
    if (unitField->asString().trimmed().isEmpty() && WeighOutSettings && !WeighOutSettings->DefaultTicketUnit.isEmpty())
        takeUnit(dataset, unitField, WeighOutSettings->DefaultTicketUnit);
    QString unit = unitField->asString();
    TDMLookupTables::UnitFactors factors;
    bool unitFound = !DMLookupTables;
    if (DMLookupTables) {
        if (DMLookupTables->GetMeasurementUnitID() != unit)
            DMLookupTables->LocateMeasurementUnit(unit);
        const std::optional<TDMLookupTables::UnitFactors> listed =
            unit.isEmpty() ? std::nullopt : DMLookupTables->FactorsOfUnit(unit);
        unitFound = listed.has_value();
        factors = listed.value_or(factors);
    }
    double factor1 = factors.factor1, factor2 = factors.factor2;
    // A unit the lookup does not know says nothing of the factors: a row that brings its own
    // keeps them, rather than take those of the unit the lookup last stood on.
    const Data::Field *ownFactor1 = dataset->findField(QStringLiteral("conversion_factor_1"));
    const Data::Field *ownFactor2 = dataset->findField(QStringLiteral("conversion_factor_2"));
    if (!unitFound) {
        const bool own = ownFactor1 && !ownFactor1->isNull() && ownFactor1->asFloat() != 0.0;
        factor1 = own ? ownFactor1->asFloat() : 0.0;
        factor2 = own && ownFactor2 && !ownFactor2->isNull() ? ownFactor2->asFloat() : 0.0;
        if (!own) {
            const TDMLookupTables::UnitFactors fallback = TakeTheDefaultTicketUnit(dataset, unitField, unit);
            unitFound = true;
            factor1 = fallback.factor1;
            factor2 = fallback.factor2;
        }
    }
    if (onSqlite) {
        if (inserting)
            dataset->fieldByName(QStringLiteral("ticket_date_date"))->setValue(dataset->fieldByName(QStringLiteral("ticket_date"))->value());
        WeightFieldManager->BindFields(dataset);
        WeightFieldManager->SetConversionFactor1(factor1);
        WeightFieldManager->SetConversionFactor2(factor2);
        WeightFieldManager->RecalculateWeights();
    } else if (unitFound) {
        // A unit the lookup does not know leaves the row's factors as they are.
        for (const auto &[name, factor] : {std::pair{"conversion_factor_1", factor1}, std::pair{"conversion_factor_2", factor2}})
            if (Data::Field *field = dataset->findField(QString::fromLatin1(name)))
                field->setAsFloat(factor);
    }
    Log(QStringLiteral("Database"), dataset->objectName(), QStringLiteral("BeforePost"));
}

// A lot whose ticket unit is no longer in the list of measurement units would store a ticket of
// no ticket-unit weight (factors 0): net_3 0, billed nothing, and nobody told. The driver is not
// sent away for it: the ticket is weighed in the site's default ticket unit instead, and says so
// in its note and in the log, so that the office sees which ticket to check. Without a listed
// default unit there is nothing to weigh the ticket in: the save is refused (nothing is stored,
// the driver is told to see the scale office, the log says why) rather than keep weights of 0.
TDMLookupTables::UnitFactors TDMUnattendedBase::TakeTheDefaultTicketUnit(Data::Dataset *row, Data::Field *unitField, const QString &missingUnit)
{
    const QString fallbackUnit = WeighOutSettings ? WeighOutSettings->DefaultTicketUnit : QString();
    const std::optional<TDMLookupTables::UnitFactors> factors =
        fallbackUnit.isEmpty() || fallbackUnit.compare(missingUnit, Qt::CaseInsensitive) == 0 ? std::nullopt
                                                                                              : DMLookupTables->FactorsOfUnit(fallbackUnit);
    if (!factors) {
        QString refused;
        if (missingUnit.isEmpty())
            refused = QStringLiteral("The ticket has no ticket unit and this computer's default ticket unit is not set: the ticket was not "
                                     "stored. Choose the measurement system under Measurement Units.");
        else if (fallbackUnit.isEmpty() || fallbackUnit.compare(missingUnit, Qt::CaseInsensitive) == 0)
            refused = QStringLiteral("The ticket unit \"%1\" is not in the list of measurement units: the ticket was not stored. Add \"%1\" "
                                     "under Measurement Units, or choose another ticket unit.")
                          .arg(missingUnit);
        else
            refused = QStringLiteral("The ticket unit \"%1\" is not in the list of measurement units, nor is this computer's default ticket "
                                     "unit \"%2\": the ticket was not stored. Add \"%1\" under Measurement Units.")
                          .arg(missingUnit, fallbackUnit);
        Log(QStringLiteral("Ticket unit"), row->objectName(), refused);
        throw VdError(refused);
    }
    const QString said = QStringLiteral("The ticket unit \"%1\" is not in the list of measurement units: this ticket was weighed in \"%2\" "
                                        "instead. Check the ticket and the unit of its order item.")
                             .arg(missingUnit, fallbackUnit);
    takeUnit(row, unitField, fallbackUnit);
    if (Data::Field *note = row->findField(QStringLiteral("note"))) {
        const QString before = note->asString();
        if (!before.contains(said))
            note->setAsString(before.isEmpty() ? said : before + QStringLiteral("\n") + said);
    }
    Log(QStringLiteral("Ticket unit"), row->objectName(), QStringLiteral("The ticket unit \"%1\" is not listed.").arg(missingUnit),
        QStringLiteral("Weighed in \"%1\".").arg(fallbackUnit));
    return *factors;
}

// The unit goes into the bound insert field and into the row's own column alike.
void TDMUnattendedBase::takeUnit(Data::Dataset *row, Data::Field *unitField, const QString &unit)
{
    unitField->setAsString(unit);
    if (Data::Field *unitOfRow = row->findField(QStringLiteral("ticket_unit")); unitOfRow && unitOfRow != unitField)
        unitOfRow->setAsString(unit);
}

void TDMUnattendedBase::TicketInserted(Data::Dataset *)
{
}

void TDMUnattendedBase::QueryTicketInsertBeforePost(Data::Dataset *dataset)
{
    TicketBeforePost(dataset, true);
}

void TDMUnattendedBase::QueryTicketInboundBeforePost(Data::Dataset *dataset)
{
    TicketBeforePost(dataset, false);
}

// The posted row goes to the database at once. A row the database refuses is a failed write:
// its change is dropped, the engine's message is logged and raised, and nothing that follows a
// stored ticket happens.
void TDMUnattendedBase::applyPosted(Data::Dataset *dataset, bool inserted)
{
    QString message;
    const int failed = ApplyAndCommitUpdates(dataset, 0, &message);
    if (failed != 0) {
        if (message.isEmpty())
            message = QStringLiteral("The database did not store the ticket row.");
        dataset->cancelUpdates();
        Log(QStringLiteral("Database"), dataset->objectName(), QStringLiteral("Not stored"), message.left(128));
        throw VdError(message);
    }
    if (inserted)
        TicketInserted(dataset);
    Log(QStringLiteral("Database"), dataset->objectName(), QStringLiteral("AfterPost"));
}

void TDMUnattendedBase::QueryTicketInsertAfterPost(Data::Dataset *dataset)
{
    applyPosted(dataset, true);
}

void TDMUnattendedBase::QueryTicketInboundAfterPost(Data::Dataset *dataset)
{
    applyPosted(dataset, false);
}

void TDMUnattendedBase::QueryTicketAttachmentAfterPost(Data::Dataset *dataset)
{
    TryApplyAndCommitUpdates(dataset, 0);
}

void TDMUnattendedBase::FDQueryTicketNumberAfterScroll(Data::Dataset *)
{
    QString table = CurrentValue(FDQueryTicketNumber, QStringLiteral("table_name")).toString();
    if (table.isEmpty())
        table = WeighOutSettings->DefaultTicketTable;
    Data::Macro &macro = QueryTicketInbound->macroByName(QStringLiteral("table_name"));
    if (macro.value() == table && QueryTicketInbound->isActive())
        return;
    QueryTicketInbound->close();
    macro.setAsIdentifier(table);
    QueryTicketInbound->open();
    ReadyTicketInsert(table);
}

// A weigh-in is written into the chosen item's ticket table: the register, and with it the list of
// open weigh-ins, moves to that table, so the truck's weigh-in is found there when it weighs out.
void TDMUnattendedBase::QueryOrderItemTicketTableAfterScroll(Data::Dataset *)
{
    if (!FDQueryTicketNumber->isActive())
        return;
    const QString table = TicketTableOfItem();
    if (table.compare(FFollowedItemTable, Qt::CaseInsensitive) == 0)
        return;
    FFollowedItemTable = table;
    const QString shown = CurrentValue(FDQueryTicketNumber, QStringLiteral("table_name")).toString();
    if (shown.compare(table, Qt::CaseInsensitive) != 0)
        FDQueryTicketNumber->locate(QStringLiteral("table_name"), table, Data::LocateOption::CaseInsensitive);
}

void TDMUnattendedBase::AddCardTruck(const QString &cardNumber)
{
    try {
        if (!DMDatabase || !DMDatabase->GetConnection())
            return;
        DMDatabase->GetConnection()->execSQL(
            QStringLiteral("INSERT INTO {IF ASA}\"dba\".{FI}{IF MSSQL}\"dba\".{FI}vndrel30_truck (truck_id, payroll_code, vehicle_type, "
                           "use_stored_tare) VALUES (:truck_id, :payroll_code, 'NS', 1)"),
            {cardNumber, cardNumber});
    } catch (const std::exception &) {
        // A card that is already a truck's: the caller's second lookup finds that truck or none.
    }
}

void TDMUnattendedBase::SetUnchosen(const Data::Dataset *list, bool unchosen)
{
    FUnchosen.removeAll(list);
    if (unchosen)
        FUnchosen.append(list);
}

QString TDMUnattendedBase::ChosenText(const Data::Dataset *list, const char *column) const
{
    if (!IsChosen(list))
        return QString();
    const QVariant value = UnattendedLists::CurrentValue(list, QString::fromLatin1(column));
    return value.isNull() ? QString() : value.toString();
}

void TDMUnattendedBase::AssignChosenOrder(Data::Query &row) const
{
    QString company = ChosenText(QueryOrder, "company_id");
    if (company.isEmpty())
        company = ChosenText(QueryCustomer, "company_id");
    if (company.isEmpty())
        company = WeighOutSettings->DefaultCompanyID;
    const std::pair<const char *, QString> columns[] = {{"customer_id", ChosenText(QueryCustomer, "customer_id")},
                                                        {"contract_id", ChosenText(QueryOrder, "contract_id")},
                                                        {"company_id", company}};
    for (const auto &[name, value] : columns)
        row.fieldByName(QString::fromLatin1(name))->setAsString(value);
}
