/*
 * Keeps the haul zones, each row pricing a zone for a vehicle type, and can carry changed prices
 * into the orders. Opening the list fills three pick lists and ties the field rules: choosing a
 * vehicle type copies that type's values into the zone, and a new rate or quantity recalculates
 * the minimum charge. Before a post the prices are compared with their old values, and the result
 * waits in PricingChanged for the after-post step, which asks whether orders should follow. The
 * module makes and owns a vehicle type module, from which the type lookup and the copied values
 * come.
 */
#include "MasterData/Modules/DMZone.h"

#include <cmath>

#include "Database/DMDatabase.h"
#include "Database/Lookups/DMLookupTables.h"
#include "Helper/Ui/DMAlertWindowHelpers.h"
#include "MasterData/Modules/DMVehicleType.h"
#include "MasterData/Modules/Support/FieldHelpers.h"
#include "MasterData/Modules/Support/LegacyTableMigration.h"
#include "MasterData/Modules/Support/LocalListCopy.h"
#include "MasterData/Modules/Support/LookupItems.h"
#include "MasterData/Modules/Support/MasterDataMessages.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Ui/Core/Component.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Settings/Store/AppSettings.h"

using namespace MasterDataMessages;

namespace {

const QString moduleFolder = QStringLiteral("DMZone");
// WM_APP starts the range Windows leaves to applications; each number must stay distinct from the
// others in use there.
constexpr quint32 WM_ADD_ZONE = Sys::WM_APP + 739;
constexpr quint32 WM_UPDATE_ZONE = Sys::WM_APP + 740;
constexpr quint32 WM_DELETE_ZONE = Sys::WM_APP + 741;
// A change in one of these makes the after-post step ask about orders. minimum_quantity is not
// compared itself; a new quantity counts when it alters the minimum charge.
const char *const priceColumns[] = {"charge_rate", "charge_fee", "pay_rate", "pay_fee", "minimum_charge"};

} // namespace

TDMZone::TDMZone(QObject *owner) : TDMReferenceTable(owner, QStringLiteral("TDMZone"), moduleFolder, TEventAlerterRoute::SharedPerClass)
{
    TList &list = AddList(QStringLiteral("QueryZone"), QStringLiteral("DataSourceZone"), QStringLiteral("Zone Table"), QStringLiteral("A Zone"));
    QueryZone = list.Query;
    DataSourceZone = list.Source;
    // Sorted by both columns, since the same zone can appear once for each vehicle type.
    QueryZone->setIndexFieldNames(QStringLiteral("zone;vehicle_type"));
    QueryZone->updateOptions().keyFields = QStringLiteral("row_id");
    connect(QueryZone, &Data::Dataset::afterInsert, this, &TDMZone::QueryZoneAfterInsert);
    // Each edit starts without a noted price change.
    connect(QueryZone, &Data::Dataset::beforeEdit, this, [this] { PricingChanged = false; });
    connect(QueryZone, &Data::Dataset::beforePost, this, &TDMZone::QueryZoneBeforePost);
    // The three pick lists are copies of this query's rows, so they close with it.
    connect(QueryZone, &Data::Dataset::afterClose, this, [this] {
        FDMemTableZoneDistinct->close();
        FDMemTableDescription->close();
        FDMemTableParentName->close();
    });
    AddEventName(QStringLiteral("AddZone"), WM_ADD_ZONE, 0);
    AddEventName(QStringLiteral("UpdateZone"), WM_UPDATE_ZONE, 0);
    AddEventName(QStringLiteral("DeleteZone"), WM_DELETE_ZONE, 0);

    FDMemTableDescription = MakeMemoryList(this, QStringLiteral("FDMemTableDescription"), QString(), DataSourceDescription,
                                           QStringLiteral("DataSourceDescription"));
    FDMemTableParentName = MakeMemoryList(this, QStringLiteral("FDMemTableParentName"), QString(), DataSourceParentName,
                                          QStringLiteral("DataSourceParentName"));
    FDMemTableZoneDistinct = MakeMemoryList(this, QStringLiteral("FDMemTableZoneDistinct"), QString(), DataSourceZoneDistinct,
                                            QStringLiteral("DataSourceZoneDistinct"));
    using LookupItems::Column;
    using Style = Ui::EditRepositoryItem::ListStyle;
    cxEditRepositoryZone = new Ui::EditRepository(this);
    cxEditRepositoryZone->setObjectName(QStringLiteral("cxEditRepositoryZone"));
    cxEditRepositoryZoneLookupComboBoxZoneID = LookupItems::Lookup(
        cxEditRepositoryZone, QStringLiteral("cxEditRepositoryZoneLookupComboBoxZoneID"), DataSourceZone, QStringLiteral("zone"),
        {Column(QStringLiteral("zone")), Column(QStringLiteral("vehicle_type")), Column(QStringLiteral("parent_name")),
         Column(QStringLiteral("description"))},
        0, Style::Fixed);
    cxEditRepositoryZoneLookupComboBoxDescription = LookupItems::PickList(
        cxEditRepositoryZone, QStringLiteral("cxEditRepositoryZoneLookupComboBoxDescription"), DataSourceDescription, QStringLiteral("description"));
    cxEditRepositoryZoneLookupComboBoxParentName = LookupItems::PickList(
        cxEditRepositoryZone, QStringLiteral("cxEditRepositoryZoneLookupComboBoxParentName"), DataSourceParentName, QStringLiteral("parent_name"));
    cxEditRepositoryZoneLookupComboBoxZoneIDDistinct = LookupItems::PickList(
        cxEditRepositoryZone, QStringLiteral("cxEditRepositoryZoneLookupComboBoxZoneIDDistinct"), DataSourceZoneDistinct, QStringLiteral("zone"));
    RestoreSettings();
    // Must exist before the next lookup, which shows its data source. It has no owner, so the
    // destructor deletes it.
    DMVehicleType = Ui::Create<TDMVehicleType>(nullptr);
    cxEditRepositoryZoneLookupComboBoxVehicleType = LookupItems::Lookup(
        cxEditRepositoryZone, QStringLiteral("cxEditRepositoryZoneLookupComboBoxVehicleType"), DMVehicleType->DataSourceVehicleType,
        QStringLiteral("type"), {Column(QStringLiteral("type")), Column(QStringLiteral("description"))}, 0, Style::Fixed);
    // The first column is the type code.
    cxEditRepositoryZoneLookupComboBoxVehicleType->listColumns.first().minWidth = 80;
    UpdateSchema();
}

TDMZone::~TDMZone()
{
    delete DMVehicleType;
}

void TDMZone::UpdateSchema()
{
    // Without a database module, or with schema updates off, the table is left as it is.
    if (!DMDatabase || !DMDatabase->SchemaUpdateEnabled)
        return;
    TLegacyTableMigration migration;
    migration.Table = QStringLiteral("zone");
    migration.OrderBy = QStringLiteral("zone, vehicle_type");
    migration.Notice = QStringLiteral("Migrating the Zone Table");
    UpdateMigratingModuleSchema(moduleFolder, {migration}, {QStringLiteral("zone")});
}

void TDMZone::AfterConstruction()
{
    TDMReferenceTable::AfterConstruction();
}

// Names the zone list alone. The vehicle types belong to their own module, and
// VehicleTypeFieldChange copes with that list being closed.
QList<TDMReferenceTable::TList *> TDMZone::ListsToOpen()
{
    return {&List(0)};
}

void TDMZone::ShowNotice(const QString &text, int imageIndex)
{
    if (DMAlertWindowHelpers)
        DMAlertWindowHelpers->ShowChangeNotice(QString(), text, imageIndex);
}

// The base step comes first, then the pick lists and the handlers. Each column is looked up with
// findField, so one that the table lacks simply gets no width or handler.
void TDMZone::ListAfterOpen(TList &list)
{
    TDMReferenceTable::ListAfterOpen(list);
    RefreshPickLists();
    if (Data::Field *description = QueryZone->findField(QStringLiteral("description")))
        description->setDisplayWidth(64);
    if (Data::Field *type = QueryZone->findField(QStringLiteral("vehicle_type")))
        connect(type, &Data::Field::changed, this, &TDMZone::VehicleTypeFieldChange);
    for (const char *name : {"charge_rate", "minimum_quantity"}) {
        if (Data::Field *field = QueryZone->findField(QLatin1String(name)))
            connect(field, &Data::Field::changed, this, &TDMZone::MinimumChargeFieldChange);
    }
}

void TDMZone::ListAfterRefresh(TList &list)
{
    TDMReferenceTable::ListAfterRefresh(list);
    RefreshPickLists();
}

// Each list is a select over the open query's own rows, addressed by its object name. DISTINCT
// folds a zone priced for several vehicle types into one entry. Empty and null descriptions and
// parent names are left out; zones are not filtered.
void TDMZone::RefreshPickLists()
{
    const QString name = QueryZone->objectName();
    CopyLocalSelect(QueryZone, QStringLiteral("SELECT DISTINCT zone FROM\n%1").arg(name), FDMemTableZoneDistinct);
    CopyLocalSelect(QueryZone, QStringLiteral("SELECT DISTINCT description FROM\n%1\nWHERE length(description) > 0").arg(name),
                    FDMemTableDescription);
    CopyLocalSelect(QueryZone, QStringLiteral("SELECT DISTINCT parent_name FROM\n%1\nWHERE length(parent_name) > 0").arg(name),
                    FDMemTableParentName);
}

// When there is exactly one vehicle type there is nothing to choose, so the new zone takes it with
// its prices. With none, with several or with the lookup table closed, the row starts with zero
// amounts and the default units.
void TDMZone::QueryZoneAfterInsert()
{
    Data::MemTable *types = DMLookupTables ? DMLookupTables->FDMemTableVehicleType : nullptr;
    if (types && types->isActive() && types->recordCount() == 1) {
        types->first();
        QueryZone->fieldByName(QStringLiteral("vehicle_type"))->setValue(types->fieldByName(QStringLiteral("type"))->value());
        // Written after the vehicle type, whose change handler can put the zone's name before the
        // description; this leaves the plain description of the type.
        QueryZone->fieldByName(QStringLiteral("description"))->setValue(types->fieldByName(QStringLiteral("description"))->value());
        for (const char *name : {"charge_rate", "charge_fee", "charge_unit", "charge_code", "pay_rate", "pay_fee", "pay_unit", "pay_code",
                                 "minimum_charge", "minimum_quantity"}) {
            // A column that the lookup table lacks is skipped, and a read-only zone field keeps
            // its value.
            if (const Data::Field *source = types->findField(QLatin1String(name)))
                SetFieldUnlessReadOnly(QueryZone, name, source->value());
        }
        return;
    }
    // Left empty on purpose of the check before the post, which refuses a zone without a vehicle
    // type.
    QueryZone->fieldByName(QStringLiteral("vehicle_type"))->clear();
    QueryZone->fieldByName(QStringLiteral("description"))->clear();
    for (const char *name : {"charge_rate", "charge_fee", "pay_rate", "pay_fee", "minimum_charge", "minimum_quantity"})
        SetFieldUnlessReadOnly(QueryZone, name, 0);
    // An empty QVariant stands for no value: codes start unset, whereas amounts start at 0.
    SetFieldUnlessReadOnly(QueryZone, "charge_code", QVariant());
    SetFieldUnlessReadOnly(QueryZone, "pay_code", QVariant());
    const TAppSettings settings;
    SetFieldUnlessReadOnly(QueryZone, "charge_unit", settings.GetDefaultChargeUnit());
    SetFieldUnlessReadOnly(QueryZone, "pay_unit", settings.GetDefaultPayUnit());
}

// Copies the chosen type's columns into the zone columns of the same name. A closed type list or
// an unknown code leaves the zone untouched; letter case does not matter, so "dump" finds "DUMP".
void TDMZone::VehicleTypeFieldChange()
{
    Data::Query *types = DMVehicleType->QueryVehicleType;
    const QString code = QueryZone->fieldByName(QStringLiteral("vehicle_type"))->asString();
    if (!types->isActive() || !types->locate(QStringLiteral("type"), code, Data::LocateOption::CaseInsensitive))
        return;
    for (const Data::Field *source : types->fields()) {
        Data::Field *target = QueryZone->findField(source->fieldName());
        // The zone keeps its own row_id, the key its updates go by; read-only and auto-increment
        // columns are not to be written either.
        if (!target || target->readOnly() || target->isAutoIncrement() || source->fieldName() == QLatin1String("type") ||
            source->fieldName() == QLatin1String("row_id"))
            continue;
        target->setValue(source->value());
    }
    Data::Field *description = QueryZone->fieldByName(QStringLiteral("description"));
    // Relies on the loop having just copied the type's description: zone "N1" and "Dump truck"
    // give "N1 - Dump truck". Both texts go in with one arg call, so a "%2" inside the zone name
    // is not replaced.
    description->setAsString(QStringLiteral("%1 - %2").arg(QueryZone->fieldByName(QStringLiteral("zone"))->asString(), description->asString()));
    // Copied once more after the loop, because setting the rate and the quantity sets off the
    // minimum-charge rule. With rate 2.5, quantity 10 and a type minimum of 30, that rule writes
    // 25 and this line puts 30 back.
    QueryZone->fieldByName(QStringLiteral("minimum_charge"))->setValue(types->fieldByName(QStringLiteral("minimum_charge"))->value());
}

// Shares its rounding with the vehicle types. A quantity of practically 0 would turn the minimum
// charge into 0, so the present one is kept instead.
void TDMZone::MinimumChargeFieldChange()
{
    const double quantity = QueryZone->fieldByName(QStringLiteral("minimum_quantity"))->asFloat();
    if (std::abs(quantity) <= 1e-12)
        return;
    QueryZone->fieldByName(QStringLiteral("minimum_charge"))
        ->setAsFloat(TDMVehicleType::MinimumCharge(QueryZone->fieldByName(QStringLiteral("charge_rate"))->asFloat(), quantity));
}

// Refuses a row without a vehicle type, then notes whether an edited row's prices changed. This
// has to happen before the post, while the old values can still be compared.
void TDMZone::QueryZoneBeforePost()
{
    Data::Field *type = QueryZone->fieldByName(QStringLiteral("vehicle_type"));
    if (type->asString().isEmpty()) {
        Ui::MessageDlg(QStringLiteral("You must specify a ") + type->displayLabel(), Ui::MsgDlgType::Error, Ui::mbOK);
        Data::Abort();
    }
    // A new zone has no earlier prices to compare, so the comparison is for edited rows.
    if (QueryZone->state() != Data::DatasetState::Edit)
        return;
    // Worked out afresh at each post: a rate changed from 5 to 6 and back to 5 counts as
    // unchanged.
    PricingChanged = false;
    for (const char *price : priceColumns) {
        const Data::Field *field = QueryZone->fieldByName(QLatin1String(price));
        if (!Data::SameValue(field->value(), field->oldValue()))
            PricingChanged = true;
    }
}

void TDMZone::ListAfterPost(TList &list)
{
    // With no change waiting in the query there is nothing to apply or to ask about.
    if (QueryZone->changeCount() == 0)
        return;
    // Read before the row is applied, as the question and the order update both need the values of
    // the row just posted.
    const QString zone = QueryZone->fieldByName(QStringLiteral("zone"))->asString();
    const QString vehicleType = QueryZone->fieldByName(QStringLiteral("vehicle_type"))->asString();
    const bool pricingChanged = PricingChanged;
    // Cleared before the question and the apply, so the note cannot carry over to a later post if
    // either ends early.
    PricingChanged = false;
    // Asked before the zone is stored: the order zones take the new prices in the zone's own
    // transaction, so an order zone another computer holds stores neither, and the zone opens
    // again as typed to be saved again.
    if (!pricingChanged ||
        Ui::MessageDlg(QStringLiteral("Would you like to update Order pricing for\nZone [b]%1[/b] and Vehicle Type [b]%2[/b]?").arg(zone, vehicleType),
                       Ui::MsgDlgType::Confirmation, Ui::mbYes | Ui::mbNo) != Ui::mrYes) {
        TDMReferenceTable::ListAfterPost(list);
        return;
    }
    // This part serves as the source of each value below. Zone and vehicle type together must name
    // a single zone row, since each subselect has to give one value.
    const QString from = QStringLiteral("FROM %1 WHERE zone = :zone AND vehicle_type = :vehicle_type").arg(QualifiedTableName(QStringLiteral("vndrel30_zone")));
    QStringList assignments;
    // The column name fills both places, for example charge_rate = (SELECT charge_rate FROM ...).
    // The values are read back from the zone table, so the zone must be written before this
    // statement runs. The minimum quantity goes along so that it agrees with the copied minimum
    // charge.
    for (const char *column : {"charge_rate", "charge_fee", "pay_rate", "pay_fee", "minimum_charge", "minimum_quantity"})
        assignments << QStringLiteral("%1 = (SELECT %1 %2)").arg(QLatin1String(column), from);
    const QString update = QStringLiteral("UPDATE %1\nSET\n%2\nWHERE zone = :zone AND vehicle_type = :vehicle_type")
                               .arg(QualifiedTableName(QStringLiteral("vndrel30_haul_rate")), assignments.join(QStringLiteral(",\n")));
    // The parameters are given in the order of their first use: zone, then vehicle type.
    ApplyInTransaction(list, [&](Data::Connection &connection) { connection.execSQL(update, {zone, vehicleType}); });
}
