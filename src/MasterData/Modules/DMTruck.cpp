#include "MasterData/Modules/DMTruck.h"

#include <QAction>
#include <QDesktopServices>
#include <QIODevice>
#include <QUrl>

#include "Database/DMDatabase.h"
#include "Database/FirstListReads.h"
#include "Database/Lookups/DMLookupTables.h"
#include "Database/Helpers/Fdhelpers.h"
#include "Grids/QGridHelpers.h"
#include "Helper/Ui/DMAlertWindowHelpers.h"
#include "MasterData/Modules/DMCarrier.h"
#include "MasterData/Modules/DMOrder.h"
#include "MasterData/Modules/Support/LegacyTableMigration.h"
#include "MasterData/Modules/Support/LocalListCopy.h"
#include "MasterData/Modules/Support/LookupItems.h"
#include "MasterData/Modules/Support/MasterDataMessages.h"
#include "MasterData/Modules/Support/WeighOutOptions.h"
#include "Media/SignatureCapture.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Ui/Core/ActionList.h"
#include "Platform/Ui/Core/ActionRoutine.h"
#include "Platform/Ui/Core/Component.h"
#include "Platform/Ui/DataControls/EditRepository.h"
#include "Platform/Sys/Program/VdError.h"
#include "Database/Lookups/ShownWeightUnit.h"
#include "Tickets/Settings/WeighOutSettings.h"

using namespace MasterDataMessages;

namespace {

const QString moduleFolder = QStringLiteral("DMTruck");
enum ListIndex { TruckList, SignatureNullList, CarrierList, DriverList };


} // namespace

TDMTruck::TDMTruck(QObject *owner, int)
    : TDMReferenceTable(owner, QStringLiteral("TDMTruck"), moduleFolder, TEventAlerterRoute::SharedPerClass)
{
    createLists();
    createActions();
    createRepositoryItems();
    createTareEditors();
    RestoreSettings();
    UpdateSchema();
    FDMOrder = Ui::Create<TDMOrder>(this);
}

TDMTruck::~TDMTruck()
{
    delete FDMOrder;
}

void TDMTruck::createLists()
{
    TList &trucks = AddList(QStringLiteral("QueryTruck"), QStringLiteral("DataSourceTruck"), QStringLiteral("Truck Table"),
                            QStringLiteral("A Truck"));
    QueryTruck = trucks.Query;
    DataSourceTruck = trucks.Source;
    QueryTruck->setIndexFieldNames(QStringLiteral("truck_id"));
    QueryTruck->updateOptions().keyFields = QStringLiteral("row_id");
    connect(QueryTruck, &Data::Dataset::afterInsert, this, &TDMTruck::QueryTruckAfterInsert);
    connect(QueryTruck, &Data::Dataset::afterClose, this, &TDMTruck::QueryTruckAfterClose);

    TList &signatures = AddList(QStringLiteral("QueryDriverSignatureNull"), QStringLiteral("DataSourceDriverSignatureNull"),
                                QStringLiteral("Driver Signature Null Table"), QString(), false);
    QueryDriverSignatureNull = signatures.Query;
    DataSourceDriverSignatureNull = signatures.Source;
    QueryDriverSignatureNull->setMasterSource(DataSourceTruck);
    QueryDriverSignatureNull->setMasterFields(QStringLiteral("row_id"));
    QueryDriverSignatureNull->setIndexFieldNames(QStringLiteral("row_id"));

    // These lists are closed while not browsing: an event then finds nothing to refresh.
    TList &carriers = AddList(QStringLiteral("FDQueryCarrier"), QStringLiteral("DataSourceCarrier"),
                              QStringLiteral("Carrier/Owner Table"), QStringLiteral("A Carrier/Owner"), false);
    carriers.HoldsEvents = false;
    FDQueryCarrier = carriers.Query;
    DataSourceCarrier = carriers.Source;
    FDQueryCarrier->setIndexFieldNames(QStringLiteral("carrier_id"));
    TList &drivers = AddList(QStringLiteral("FDQueryDriver"), QStringLiteral("DataSourceDriver"), QStringLiteral("Driver Table"),
                             QStringLiteral("A Driver"), false);
    drivers.HoldsEvents = false;
    FDQueryDriver = drivers.Query;
    DataSourceDriver = drivers.Source;
    FDQueryDriver->setMasterSource(DataSourceCarrier);
    FDQueryDriver->setMasterFields(QStringLiteral("carrier_id"));

    FDMemTableDescription = MakeMemoryList(this, QStringLiteral("FDMemTableDescription"), QStringLiteral("description"),
                                   DataSourceDescription, QStringLiteral("DataSourceDescription"));
    FDMemTableTrailer1 = MakeMemoryList(this, QStringLiteral("FDMemTableTrailer1"), QStringLiteral("truck_id"),
                                   DataSourceTrailer1, QStringLiteral("DataSourceTrailer1"));
    FDMemTableTrailer2 = MakeMemoryList(this, QStringLiteral("FDMemTableTrailer2"), QStringLiteral("truck_id"),
                                   DataSourceTrailer2, QStringLiteral("DataSourceTrailer2"));
    FDMemTableAutoCompleteMode = MakeMemoryList(this, QStringLiteral("FDMemTableAutoCompleteMode"), QString(),
                                   DataSourceAutoCompleteMode, QStringLiteral("DataSourceAutoCompleteMode"));
    FDMemTableAutoCompleteMode->addFieldDef(QStringLiteral("ID"), Data::FieldType::Integer);
    FDMemTableAutoCompleteMode->addFieldDef(QStringLiteral("Description"), Data::FieldType::String, 40);

    AddEventName(QStringLiteral("AddTruck"), WM_ADD_TRUCK, TruckList);
    AddEventName(QStringLiteral("DeleteTruck"), WM_DELETE_TRUCK, TruckList);
    AddEventName(QStringLiteral("UpdateTruck"), WM_UPDATE_TRUCK, TruckList);
    AddEventName(QStringLiteral("AddCarrier"), WM_ADD_CARRIER, CarrierList);
    AddEventName(QStringLiteral("DeleteCarrier"), WM_DELETE_CARRIER, CarrierList);
    AddEventName(QStringLiteral("UpdateCarrier"), WM_UPDATE_CARRIER, CarrierList);
    AddEventName(QStringLiteral("AddDriver"), WM_ADD_DRIVER, DriverList);
    AddEventName(QStringLiteral("DeleteDriver"), WM_DELETE_DRIVER, DriverList);
    AddEventName(QStringLiteral("UpdateDriver"), WM_UPDATE_DRIVER, DriverList);
}

void TDMTruck::createActions()
{
    ActionListTruck = new Ui::ActionList(QStringLiteral("ActionListTruck"), this);
    ActionSendEmail = ActionListTruck->add(QStringLiteral("ActionSendEmail"), QStringLiteral("Email"));
    ActionCaptureImageDriverSignature = ActionListTruck->add(QStringLiteral("ActionCaptureImageDriverSignature"),
                                                             QStringLiteral("Capture..."), QStringLiteral("Capture Signature"), 180);
    ActionClearImageDriverSignature = ActionListTruck->add(QStringLiteral("ActionClearImageDriverSignature"),
                                                           QStringLiteral("Clear Signature"), QStringLiteral("Clear Driver Signature"), 181);
    Ui::ConnectShowingErrors(ActionSendEmail, this, &TDMTruck::ActionSendEmailExecute);
    Ui::ConnectShowingErrors(ActionCaptureImageDriverSignature, this, &TDMTruck::ActionCaptureImageDriverSignatureExecute);
    Ui::ConnectShowingErrors(ActionClearImageDriverSignature, this, &TDMTruck::ActionClearImageDriverSignatureExecute);
}

void TDMTruck::createRepositoryItems()
{
    using LookupItems::Column;
    using Item = Ui::EditRepositoryItem;
    using Style = Item::ListStyle;
    cxEditRepositoryTruck = new Ui::EditRepository(this);
    cxEditRepositoryTruck->setObjectName(QStringLiteral("cxEditRepositoryTruck"));
    cxEditRepositoryTrailer = new Ui::EditRepository(this);
    cxEditRepositoryTrailer->setObjectName(QStringLiteral("cxEditRepositoryTrailer"));

    cxEditRepositoryTruckLookupComboBoxTruckID = LookupItems::Lookup(
        cxEditRepositoryTruck, QStringLiteral("cxEditRepositoryTruckLookupComboBoxTruckID"), DataSourceTruck, QStringLiteral("truck_id"),
        {Column(QStringLiteral("truck_id")), Column(QStringLiteral("vehicle_licence")), Column(QStringLiteral("owner")),
         Column(QStringLiteral("driver")), Column(QStringLiteral("description")), Column(QStringLiteral("vehicle_type"))},
        0, Style::Default);
    cxEditRepositoryTruckLookupComboBoxTruckID->dropDownAutoSize = false;
    auto trailerLookup = [&](const char *name, Data::DataSource *source) {
        Item *item = LookupItems::Lookup(cxEditRepositoryTruck, QLatin1String(name), source, QStringLiteral("truck_id"),
                                         {Column(QStringLiteral("truck_id")), Column(QStringLiteral("vehicle_licence")),
                                          Column(QStringLiteral("owner")), Column(QStringLiteral("description"))},
                                         0, Style::Default);
        item->listColumns.first().minWidth = 80;
        // An id that is none of the site's trailers names no trailer the scale could weigh with
        // the truck: it is refused in words rather than kept.
        item->validate = [source](const QVariant &value) {
            const QString id = value.toString();
            Data::Dataset *trailers = source->dataSet();
            if (value.isNull() || id.isEmpty() || !trailers || !trailers->isActive()
                || !trailers->lookup(QStringLiteral("truck_id"), id, QStringLiteral("truck_id")).isNull())
                return;
            throw VdError(QStringLiteral("\"%1\" is not a trailer of this site. Choose a trailer from the list, or make %1 a trailer "
                                         "first: give it the vehicle type TRAILER.")
                              .arg(id));
        };
        return item;
    };
    cxEditRepositoryTruckLookupComboBoxTrailer1 = trailerLookup("cxEditRepositoryTruckLookupComboBoxTrailer1", DataSourceTrailer1);
    cxEditRepositoryTruckLookupComboBoxTrailer2 = trailerLookup("cxEditRepositoryTruckLookupComboBoxTrailer2", DataSourceTrailer2);
    // Once the chosen trailer is in the truck row, its tare is copied.
    connect(cxEditRepositoryTruckLookupComboBoxTrailer1, &Item::editValueChanged, this, [this] { TrailerChosen(1); });
    connect(cxEditRepositoryTruckLookupComboBoxTrailer2, &Item::editValueChanged, this, [this] { TrailerChosen(2); });
    cxEditRepositoryTruckLookupComboBoxCarrierID = LookupItems::Lookup(
        cxEditRepositoryTruck, QStringLiteral("cxEditRepositoryTruckLookupComboBoxCarrierID"), DataSourceCarrier,
        QStringLiteral("carrier_id"), {Column(QStringLiteral("carrier_id")), Column(QStringLiteral("name"))}, 0, Style::Edit);
    cxEditRepositoryTruckLookupComboBoxDriver = LookupItems::PickList(
        cxEditRepositoryTruck, QStringLiteral("cxEditRepositoryTruckLookupComboBoxDriver"), DataSourceDriver, QStringLiteral("driver_id"));
    cxEditRepositoryTruckLookupComboBoxDescription =
        LookupItems::PickList(cxEditRepositoryTruck, QStringLiteral("cxEditRepositoryTruckLookupComboBoxDescription"),
                              DataSourceDescription, QStringLiteral("description"));
    cxEditRepositoryTruckLookupComboBoxAutoCompleteMode = LookupItems::Lookup(
        cxEditRepositoryTruck, QStringLiteral("cxEditRepositoryTruckLookupComboBoxAutoCompleteMode"), DataSourceAutoCompleteMode,
        QStringLiteral("ID"), {Column(QStringLiteral("Description"), 0, false)}, 0, Style::Fixed);
    cxEditRepositoryTruckLookupComboBoxAutoCompleteMode->gridLines = false;
    cxEditRepositoryTruckCheckBoxManualTare =
        cxEditRepositoryTruck->createItem(Item::Kind::CheckBox, QStringLiteral("cxEditRepositoryTruckCheckBoxManualTare"));
    cxEditRepositoryTruckCheckBoxManualTare->valueChecked = 1;
    cxEditRepositoryTruckCheckBoxManualTare->valueUnchecked = 0;
}

void TDMTruck::UpdateSchema()
{
    if (!DMDatabase || !DMDatabase->SchemaUpdateEnabled)
        return;
    const QString trucks = QualifiedTableName(QStringLiteral("vndrel30_truck"));
    TLegacyTableMigration truck;
    truck.Table = QStringLiteral("truck");
    truck.OrderBy = QStringLiteral("truck_id");
    truck.Notice = QStringLiteral("Migrating the Truck Table");
    // A truck recalls the customer of its recalled order; the old order table (or the view that
    // took its name) gives it. Without either, no customer can be told.
    const bool orders = DMDatabase->TableExists(QStringLiteral("contract")) || DMDatabase->ViewExists(QStringLiteral("contract"));
    truck.AfterCopy = {
        QStringLiteral("UPDATE %1 SET use_stored_tare = 1").arg(trucks),
        QStringLiteral("UPDATE %1 SET use_last_customer_id = use_last_contract").arg(trucks),
        orders ? QStringLiteral("UPDATE %1 SET customer_id = (SELECT c.customer_id FROM %2 c WHERE c.contract_id = %1.contract_id)")
                     .arg(trucks, QualifiedTableName(QStringLiteral("contract")))
               : QStringLiteral("UPDATE %1 SET customer_id = NULL").arg(trucks),
        QStringLiteral("UPDATE %1 SET contract_id = NULL, contract_item = NULL WHERE customer_id IS NULL").arg(trucks),
    };
    TLegacyTableMigration tareLog;
    tareLog.Table = QStringLiteral("tare_log");
    tareLog.OrderBy = QStringLiteral("tare_date");
    tareLog.Notice = QStringLiteral("Migrating the Tare Log Table");
    tareLog.DropForeignKeys = false;
    UpdateMigratingModuleSchema(moduleFolder, {truck, tareLog}, {QStringLiteral("truck"), QStringLiteral("tare_log")});
    // The carrier and driver lists read the carrier module's tables.
    TDMCarrier::UpdateSchema();
}

void TDMTruck::AfterConstruction()
{
    TDMReferenceTable::AfterConstruction();
    // Signatures are drawn with the mouse or a pen on a screen; without one capturing stays off.
    ActionCaptureImageDriverSignature->setEnabled(IsSigCtlInstalled());
    createSignatureEditor();
    fillAutoCompleteModes();
}

void TDMTruck::fillAutoCompleteModes()
{
    FDMemTableAutoCompleteMode->open();
    AppendRecordValues(FDMemTableAutoCompleteMode, QStringLiteral("0"), QStringLiteral("Off"));
    AppendRecordValues(FDMemTableAutoCompleteMode, QStringLiteral("1"), QStringLiteral("Stored tare"));
    AppendRecordValues(FDMemTableAutoCompleteMode, QStringLiteral("2"), QStringLiteral("Inbound"));
    AppendRecordValues(FDMemTableAutoCompleteMode, QStringLiteral("4"), QStringLiteral("Outbound"));
    AppendRecordValues(FDMemTableAutoCompleteMode, QStringLiteral("6"), QStringLiteral("Inbound/Outbound"));
    FDMemTableAutoCompleteMode->first();
}

QList<TDMReferenceTable::TList *> TDMTruck::ListsToOpen()
{
    return {&List(TruckList), &List(CarrierList), &List(DriverList)};
}

void TDMTruck::OpenQueries()
{
    // Beside the window: where another computer holds a table its list is left closed, told
    // once, and read once the table is free.
    TFirstListReads reads;
    for (Data::Query *list : {FDQueryDriver, FDQueryCarrier, QueryTruck})
        if (!list->isActive())
            reads.Open(*list, QStringLiteral("Reading the trucks..."));
}

void TDMTruck::CloseQueries()
{
    FDQueryDriver->close();
    FDQueryCarrier->close();
    QueryTruck->close();
}

Data::Field *TDMTruck::truckField(const char *name) const
{
    return QueryTruck->isActive() ? QueryTruck->findField(QLatin1String(name)) : nullptr;
}

void TDMTruck::ListAfterOpen(TList &list)
{
    TDMReferenceTable::ListAfterOpen(list);
    if (list.Query == QueryTruck) {
        // The tares are kept in the database's unit: a computer that weighs in another says so.
        ShownWeightUnit(TWeighOutSettings::KeptDefaultTicketUnit()).NameStoredUnitInLabels(QueryTruck);
        QueryDriverSignatureNull->open();
        attachFieldHandlers();
        RefreshPickLists(QueryTruck);
    } else if (list.Query == FDQueryCarrier) {
        SetLookupListColumnWidth(cxEditRepositoryTruckLookupComboBoxCarrierID, QStringLiteral("carrier_id"), 24);
        SetLookupListColumnWidth(cxEditRepositoryTruckLookupComboBoxCarrierID, QStringLiteral("name"), 48);
    }
}

void TDMTruck::attachFieldHandlers()
{
    auto attach = [this](const char *name, void (TDMTruck::*handler)()) {
        if (Data::Field *field = truckField(name))
            connect(field, &Data::Field::changed, this, handler);
    };
    attach("owner", &TDMTruck::OwnerFieldChange);
    attach("tare", &TDMTruck::TareFieldChange);
    attach("trailer_1_tare", &TDMTruck::TareFieldChange);
    attach("trailer_2_tare", &TDMTruck::TareFieldChange);
    attach("agw", &TDMTruck::GrossWeightFieldChange);
    attach("rgw", &TDMTruck::GrossWeightFieldChange);
}

void TDMTruck::QueryTruckAfterClose()
{
    FDMemTableDescription->close();
    FDMemTableTrailer1->close();
    FDMemTableTrailer2->close();
    QueryDriverSignatureNull->close();
}

void TDMTruck::ListAfterRefresh(TList &list)
{
    TDMReferenceTable::ListAfterRefresh(list);
    if (list.Query != QueryTruck)
        return;
    RefreshDriverSignatureList();
    RefreshPickLists(QueryTruck);
}

void TDMTruck::RefreshDriverSignatureList()
{
    RefreshList(List(SignatureNullList));
}

void TDMTruck::RefreshPickLists(Data::Dataset *trucks)
{
    const QString name = trucks->objectName();
    CopyLocalSelect(trucks,
                    QStringLiteral("SELECT DISTINCT description FROM\n%1\nWHERE description IS NOT NULL AND length(description) > 0").arg(name),
                    FDMemTableDescription);
    // A ticket module lists the trucks without their trailers: a filtered list holds no
    // trailers to list, and the trailer lists keep what the last full read gave them.
    if (trucks->filtered() && FDMemTableTrailer1->isActive())
        return;
    CopyLocalSelect(trucks,
                    QStringLiteral("SELECT row_id, truck_id, owner, description, vehicle_type, tare, tare_date, days_since_last_tared, agw,\n"
                                   "rgw, allowed, vehicle_licence, vehicle_licence_expiry, vehicle_registration, manual_tare, total_tare\n"
                                   "FROM\n%1\nWHERE lower(vehicle_type) = 'trailer'")
                        .arg(name),
                    FDMemTableTrailer1);
    FDMemTableTrailer1->fieldByName(QStringLiteral("truck_id"))->setDisplayLabel(QStringLiteral("Trailer ID"));
    CopyReadOnlyList(FDMemTableTrailer1, FDMemTableTrailer2);
}

void TDMTruck::QueryTruckAfterInsert()
{
    Data::Field *vehicleType = truckField("vehicle_type");
    if (vehicleType && DMLookupTables && DMLookupTables->FDMemTableVehicleType->isActive() &&
        DMLookupTables->FDMemTableVehicleType->recordCount() == 1)
        vehicleType->setValue(DMLookupTables->FDMemTableVehicleType->fieldByName(QStringLiteral("type"))->value());
    const TTruckRecallDefaults recall = ReadTruckRecallDefaults();
    auto set = [this](const char *name, int value) {
        if (Data::Field *field = truckField(name))
            field->setAsInteger(value);
    };
    set("manual_tare", 0);
    set("use_last_customer_id", recall.Customer ? 1 : 0);
    set("use_last_contract", recall.Order ? 1 : 0);
    set("use_last_contract_item", recall.Item ? 1 : 0);
    set("use_last_zone", recall.Zone ? 1 : 0);
    set("use_stored_tare", 0);
}

void TDMTruck::OwnerFieldChange()
{
    Data::Field *owner = truckField("owner");
    if (!owner || !FDQueryCarrier->isActive())
        return;
    // Letter case counts: an owner is a carrier id as it was typed.
    if (!FDQueryCarrier->locate(QStringLiteral("carrier_id"), owner->asString())) {
        FDQueryDriver->close();
        return;
    }
    FDQueryDriver->open();
}

void TDMTruck::GrossWeightFieldChange()
{
    Data::Field *allowed = truckField("allowed");
    Data::Field *agw = truckField("agw");
    Data::Field *rgw = truckField("rgw");
    const Data::DatasetState state = QueryTruck->state();
    if (!allowed || allowed->readOnly() || !agw || !rgw || (state != Data::DatasetState::Edit && state != Data::DatasetState::Insert))
        return;
    const int a = agw->asInteger();
    const int r = rgw->asInteger();
    allowed->setAsInteger(a != 0 && r != 0 ? std::min(a, r) : std::max(a, r));
}

void TDMTruck::ActionSendEmailExecute()
{
    Data::Field *email = truckField("contact_email");
    if (!email)
        return;
    QDesktopServices::openUrl(QUrl(QStringLiteral("mailto:") + email->asString()));
}

void TDMTruck::createSignatureEditor()
{
    using Item = Ui::EditRepositoryItem;
    cxEditRepositoryTruckImageDriverSignature =
        cxEditRepositoryTruck->createItem(Item::Kind::Image, QStringLiteral("cxEditRepositoryTruckImageDriverSignature"));
    cxEditRepositoryTruckImageDriverSignature->immediatePost = true;
    if (ActionCaptureImageDriverSignature->isEnabled())
        cxEditRepositoryTruckImageDriverSignature->customCommands = {QStringLiteral("Capture...")};
    Item::Button capture;
    capture.caption = QStringLiteral("...");
    capture.hint = ActionCaptureImageDriverSignature->toolTip();
    cxEditRepositoryTruckImageDriverSignature->buttons << capture;
    auto runCapture = [this] {
        if (ActionCaptureImageDriverSignature->isEnabled())
            ActionCaptureImageDriverSignature->trigger();
    };
    connect(cxEditRepositoryTruckImageDriverSignature, &Item::customClick, this, runCapture);
    connect(cxEditRepositoryTruckImageDriverSignature, &Item::buttonClick, this, runCapture);
}

void TDMTruck::ActionCaptureImageDriverSignatureExecute()
{
    TSignatureCapture capture;
    capture.Why = QStringLiteral("Driver's Signature");
    bool captured = false;
    try {
        captured = capture.CaptureToField(DataSourceTruck, QStringLiteral("image_driver_signature"));
    } catch (const VdError &) {
        captured = false;
    }
    if (captured)
        return;
    capture.ShowCaptureResult();
    if (DMAlertWindowHelpers)
        DMAlertWindowHelpers->ShowAlert(QString(), QStringLiteral("Signature capture cancelled"), 1, false);
}

void TDMTruck::ActionClearImageDriverSignatureExecute()
{
    Data::Field *signature = truckField("image_driver_signature");
    if (!signature || signature->dataType() != Data::FieldType::Blob || signature->isNull() || signature->asBytes().isEmpty())
        return;
    QueryTruck->edit();
    signature->clear();
}

void UpdateTruckDriverSignature(int rowId, QIODevice &signature)
{
    if (!DMDatabase)
        return;
    if (!signature.isSequential())
        signature.seek(0);
    UpdateTruckDriverSignature(*DMDatabase->GetConnection(), rowId, signature.readAll());
}

void UpdateTruckDriverSignature(Data::Connection &connection, int rowId, const QByteArray &picture)
{
    connection.execSQL(QStringLiteral("UPDATE {IF ASA}\"dba\".{FI}{IF MSSQL}\"dba\".{FI}vndrel30_truck\n"
                                      "SET image_driver_signature = :image_driver_signature\n"
                                      "WHERE row_id = :row_id"),
                       {picture, rowId});
}

// ---- what a truck recalls of its last completed ticket ----

void TDMTruck::StoreRecalledValues(const QString &truckId, const QVariantMap &values)
{
    Data::Query *trucks = QueryTruck;
    if (truckId.isEmpty() || !trucks->isActive() || !trucks->locate(QStringLiteral("truck_id"), truckId, Data::LocateOption::CaseInsensitive))
        return;
    static const std::pair<const char *, const char *> recalls[] = {
        {"use_last_customer_id", "customer_id"}, {"use_last_contract", "contract_id"}, {"use_last_contract_item", "contract_item"}, {"use_last_zone", "zone"}};
    bool editing = false;
    for (const auto &[flagName, columnName] : recalls) {
        const QString column = QLatin1String(columnName);
        Data::Field *flag = trucks->findField(QLatin1String(flagName));
        Data::Field *field = trucks->findField(column);
        if (!flag || !field || flag->isNull() || flag->asInteger() <= 0 || !values.contains(column))
            continue;
        const QVariant value = values.value(column).toString().isEmpty() ? QVariant() : values.value(column);
        if (Data::SameValue(field->value(), value))
            continue;
        if (!editing) {
            trucks->edit();
            editing = true;
        }
        field->setValue(value);
    }
    if (editing)
        trucks->post();
}
