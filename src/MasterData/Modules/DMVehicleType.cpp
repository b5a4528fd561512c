/*
 * Keeps the vehicle type list, fills in the defaults of new types and works out their minimum
 * charge. Opening or refreshing the list copies its distinct descriptions into a memory table for
 * the pick list, and opening it also ties the rate and quantity fields to the minimum-charge rule.
 * A post runs in two halves that share FCodeChange: the before-post step notes a changed code
 * while the old value can still be read, and the after-post step applies the row and, for a noted
 * change, updates the tickets in the same transaction.
 */
#include "MasterData/Modules/DMVehicleType.h"

#include <cmath>

#include "Database/DMDatabase.h"
#include "MasterData/Modules/Support/FieldHelpers.h"
#include "MasterData/Modules/Support/LegacyTableMigration.h"
#include "MasterData/Modules/Support/LocalListCopy.h"
#include "MasterData/Modules/Support/LookupItems.h"
#include "MasterData/Modules/Support/MasterDataMessages.h"
#include "Platform/Data/Dataset/Decimal.h"
#include "Platform/Data/Dataset/Money.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Sql/Query.h"
#include "Settings/Store/AppSettings.h"
#include "Settings/Store/DMAppSettings.h"

using namespace MasterDataMessages;

namespace {

// Names the module's folder both for the base class and for the schema update.
const QString moduleFolder = QStringLiteral("DMVehicleType");

} // namespace

TDMVehicleType::TDMVehicleType(QObject *owner)
    : TDMReferenceTable(owner, QStringLiteral("TDMVehicleType"), moduleFolder, TEventAlerterRoute::SharedPerClass)
{
    TList &list = AddList(QStringLiteral("QueryVehicleType"), QStringLiteral("DataSourceVehicleType"),
                          QStringLiteral("Vehicle Type Table"), QStringLiteral("A Vehicle Type"));
    QueryVehicleType = list.Query;
    DataSourceVehicleType = list.Source;
    QueryVehicleType->setIndexFieldNames(QStringLiteral("type"));
    // The code in "type" can be edited, so updates find their row by row_id, which does not change
    // with it.
    QueryVehicleType->updateOptions().keyFields = QStringLiteral("row_id");
    connect(QueryVehicleType, &Data::Dataset::afterInsert, this, &TDMVehicleType::QueryVehicleTypeAfterInsert);
    connect(QueryVehicleType, &Data::Dataset::beforePost, this, &TDMVehicleType::QueryVehicleTypeBeforePost);
    // The descriptions are copied from the query's rows and must not stay on offer once it is
    // closed.
    connect(QueryVehicleType, &Data::Dataset::afterClose, this, [this] { FDMemTableDescription->close(); });
    AddEventName(QStringLiteral("AddVehicleType"), WM_ADD_VEHICLE_TYPE, 0);
    AddEventName(QStringLiteral("DeleteVehicleType"), WM_DELETE_VEHICLE_TYPE, 0);
    AddEventName(QStringLiteral("UpdateVehicleType"), WM_UPDATE_VEHICLE_TYPE, 0);

    FDMemTableDescription = MakeMemoryList(this, QStringLiteral("FDMemTableDescription"), QString(), DataSourceDescription,
                                           QStringLiteral("DataSourceDescription"));
    using LookupItems::Column;
    cxEditRepositoryVehicleType = new Ui::EditRepository(this);
    cxEditRepositoryVehicleType->setObjectName(QStringLiteral("cxEditRepositoryVehicleType"));
    cxEditRepositoryVehicleTypeLookupComboBoxDescription =
        LookupItems::PickList(cxEditRepositoryVehicleType, QStringLiteral("cxEditRepositoryVehicleTypeLookupComboBoxDescription"),
                              DataSourceDescription, QStringLiteral("description"));
    cxEditRepositoryVehicleTypeLookupComboBoxTypeID = LookupItems::Lookup(
        cxEditRepositoryVehicleType, QStringLiteral("cxEditRepositoryVehicleTypeLookupComboBoxTypeID"), DataSourceVehicleType,
        QStringLiteral("type"), {Column(QStringLiteral("type")), Column(QStringLiteral("description"))}, 0,
        Ui::EditRepositoryItem::ListStyle::Fixed);
    RestoreSettings();
    UpdateSchema();
}

// Does nothing without a database module or while schema updates are switched off.
void TDMVehicleType::UpdateSchema()
{
    if (!DMDatabase || !DMDatabase->SchemaUpdateEnabled)
        return;
    TLegacyTableMigration migration;
    migration.Table = QStringLiteral("vehicle_type");
    // Quoted, so that the column name is not taken for a keyword.
    migration.OrderBy = QStringLiteral("\"type\"");
    migration.Notice = QStringLiteral("Migrating the Vehicle Type Table");
    UpdateMigratingModuleSchema(moduleFolder, {migration}, {QStringLiteral("vehicle_type")});
}

// The product is formed in decimals, because binary doubles could put a half cent just below the
// half: 2.35 x 1.5 is 3.525 and gives 3.53. The zone module uses the same method, so both round
// alike.
double TDMVehicleType::MinimumCharge(double chargeRate, double minimumQuantity)
{
    // Money: exact cents, a half away from zero.
    const Data::Decimal product = Data::Decimal::fromDouble(chargeRate) * Data::Decimal::fromDouble(minimumQuantity);
    return Data::RoundedMoney(product).toDouble();
}

void TDMVehicleType::ListAfterOpen(TList &list)
{
    TDMReferenceTable::ListAfterOpen(list);
    RefreshDescriptionList();
    for (const char *name : {"charge_rate", "minimum_quantity"}) {
        if (Data::Field *field = QueryVehicleType->findField(QLatin1String(name)))
            connect(field, &Data::Field::changed, this, &TDMVehicleType::MinimumChargeFieldChange);
    }
}

void TDMVehicleType::ListAfterRefresh(TList &list)
{
    TDMReferenceTable::ListAfterRefresh(list);
    RefreshDescriptionList();
}

// The select runs over the rows of the open query, with the query's object name as its table. The
// length test drops null descriptions as well as empty ones.
void TDMVehicleType::RefreshDescriptionList()
{
    CopyLocalSelect(QueryVehicleType,
                    QStringLiteral("SELECT DISTINCT description FROM\n%1\nWHERE length(description) > 0").arg(QueryVehicleType->objectName()),
                    FDMemTableDescription);
}

// Runs when the rate or the minimum quantity changes. A quantity of practically 0 leaves the
// minimum charge alone, so one typed by hand is kept; rate 2.5 with quantity 10 writes 25.
void TDMVehicleType::MinimumChargeFieldChange()
{
    const double quantity = QueryVehicleType->fieldByName(QStringLiteral("minimum_quantity"))->asFloat();
    if (std::abs(quantity) <= 1e-12)
        return;
    QueryVehicleType->fieldByName(QStringLiteral("minimum_charge"))
        ->setAsFloat(MinimumCharge(QueryVehicleType->fieldByName(QStringLiteral("charge_rate"))->asFloat(), quantity));
}

void TDMVehicleType::QueryVehicleTypeAfterInsert()
{
    for (const char *amount : {"charge_rate", "charge_fee", "pay_rate", "pay_fee"})
        SetFieldUnlessReadOnly(QueryVehicleType, amount, 0);
    QString unit;
    // The WeighOut setting wins when it exists, and the general default charge unit serves
    // otherwise. If the settings cannot be read the unit stays empty and the insert goes on; on
    // SQLite the before-post step then fills it.
    try {
        TDMAppSettings store;
        unit = store.Locate(QStringLiteral("WeighOut"), QStringLiteral("DefaultInvoiceUnit"))
                   ? store.ReadString(QStringLiteral("WeighOut"), QStringLiteral("DefaultInvoiceUnit"))
                   : TAppSettings().GetDefaultChargeUnit();
    } catch (const AppSettingsError &) {
    }
    // One unit serves both charge and pay here, whereas the before-post step has a separate
    // default for pay.
    SetFieldUnlessReadOnly(QueryVehicleType, "charge_unit", unit);
    SetFieldUnlessReadOnly(QueryVehicleType, "pay_unit", unit);
}

void TDMVehicleType::QueryVehicleTypeBeforePost()
{
    const bool sqlite = QueryVehicleType->connection() && QueryVehicleType->connection()->rdbmsKind() == Data::Engine::SQLite;
    if (sqlite) {
        const TAppSettings settings;
        Data::Field *charge = QueryVehicleType->findField(QStringLiteral("charge_unit"));
        Data::Field *pay = QueryVehicleType->findField(QStringLiteral("pay_unit"));
        // Only empty units are filled, so a unit the user chose is kept.
        if (charge && charge->asString().isEmpty())
            charge->setAsString(settings.GetDefaultChargeUnit());
        if (pay && pay->asString().isEmpty())
            pay->setAsString(settings.GetDefaultPayUnit());
    }
    // Cleared at every post, so that a change noted for an earlier row cannot reach the tickets
    // with this one.
    FCodeChange = {};
    const Data::Field *code = QueryVehicleType->fieldByName(QStringLiteral("type"));
    // Noted only for an edited row, as a new one has no old code that tickets could carry. The
    // comparison heeds letter case, so "dump" to "Dump" is a change too.
    if (sqlite && QueryVehicleType->state() == Data::DatasetState::Edit && code->asString() != code->oldValue().toString())
        FCodeChange = {true, code->oldValue().toString(), code->asString()};
}

void TDMVehicleType::ListAfterPost(TList &list)
{
    // Taken out and cleared first, so the note is used once even if applying the row fails.
    const TCodeChange change = FCodeChange;
    FCodeChange = {};
    if (!change.Pending) {
        TDMReferenceTable::ListAfterPost(list);
        return;
    }
    // The tickets take the new code in the transaction that stores it, and only then.
    QList<QLatin1String> tables;
    // Only ticket tables that exist are updated; with neither of them the row is still applied in
    // the transaction.
    for (const char *table : {"shipment_ticket", "receipt_ticket"})
        if (DMDatabase && DMDatabase->TableExists(QLatin1String(table)))
            tables << QLatin1String(table);
    // After "DT" is renamed to "DUMP", tickets with "DT" get "DUMP". The values follow the order
    // of the placeholders, new code before old. Table names cannot be bound as parameters and come
    // from the fixed list above.
    ApplyInTransaction(list, [&](Data::Connection &connection) {
        for (const QLatin1String &table : std::as_const(tables))
            connection.execSQL(QStringLiteral("UPDATE %1 SET vehicle_type = :type1 WHERE vehicle_type = :type2").arg(table), {change.NewCode, change.OldCode});
    });
}
