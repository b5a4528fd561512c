/*
 * Maintains the measurement units and keeps the order items in step when a unit changes. A save
 * that renames a unit or changes its type or factor goes through storeRecounting, as does a
 * delete, so that the change and the recount share one transaction; other saves take the inherited
 * path. Because a deleted row can no longer be read, the before-delete handler keeps its unit_id
 * for ListAfterDelete. The two actions call SetMeasurementSystem, which runs a unit script and
 * switches this computer only when the units the system needs are in the table.
 */
#include "MasterData/Modules/DMMeasurementUnit.h"

#include <QAction>
#include <QDir>

#include "Database/DMDatabase.h"
#include "Database/Helpers/Dbhelpers.h"
#include "MasterData/Modules/Support/LegacyTableMigration.h"
#include "MasterData/Modules/Support/LocalListCopy.h"
#include "MasterData/Modules/Support/LookupItems.h"
#include "MasterData/Modules/Support/MasterDataMessages.h"
#include "MasterData/Modules/Support/OrderItemRecount.h"
#include "MasterData/Modules/SiteMeasurementSystem.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Data/Sql/SqlScript.h"
#include "Platform/Ui/Core/ActionList.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Platform/Ui/Core/ActionRoutine.h"

using namespace MasterDataMessages;

namespace {
const QString moduleFolder = QStringLiteral("DMMeasurementUnit");
}

TDMMeasurementUnit::TDMMeasurementUnit(QObject *owner)
    : TDMReferenceTable(owner, QStringLiteral("TDMMeasurementUnit"), moduleFolder, TEventAlerterRoute::SharedPerClass)
{
    TList &list = AddList(QStringLiteral("QueryMeasurementUnit"), QStringLiteral("DataSourceMeasurementUnit"),
                          QStringLiteral("Measurement Unit Table"), QStringLiteral("A Measurement Unit"));
    QueryMeasurementUnit = list.Query;
    DataSourceMeasurementUnit = list.Source;
    QueryMeasurementUnit->setIndexFieldNames(QStringLiteral("row_id"));
    QueryMeasurementUnit->updateOptions().keyFields = QStringLiteral("row_id");
    AddEventName(QStringLiteral("AddMeasurementUnit"), WM_ADD_MEASUREMENT_UNIT, 0);
    AddEventName(QStringLiteral("UpdateMeasurementUnit"), WM_UPDATE_MEASUREMENT_UNIT, 0);
    AddEventName(QStringLiteral("DeleteMeasurementUnit"), WM_DELETE_MEASUREMENT_UNIT, 0);

    FDMemTableUnitType = MakeMemoryList(this, QStringLiteral("FDMemTableUnitType"), QString(), DataSourceUnitType,
                                        QStringLiteral("DataSourceUnitType"));
    // Only the columns are declared here; AfterConstruction opens the table and adds its rows.
    FDMemTableUnitType->addFieldDef(QStringLiteral("ID"), Data::FieldType::Integer);
    FDMemTableUnitType->addFieldDef(QStringLiteral("Description"), Data::FieldType::String, 40);

    using LookupItems::Column;
    using Style = Ui::EditRepositoryItem::ListStyle;
    cxEditRepositoryMeasurementUnit = new Ui::EditRepository(this);
    cxEditRepositoryMeasurementUnit->setObjectName(QStringLiteral("cxEditRepositoryMeasurementUnit"));
    // ID is the value behind the choice and Description the text in the list, so a stored 2 shows
    // as Quantity.
    cxEditRepositoryMeasurementUnitLookupComboBoxUnitType = LookupItems::Lookup(
        cxEditRepositoryMeasurementUnit, QStringLiteral("cxEditRepositoryMeasurementUnitLookupComboBoxUnitType"), DataSourceUnitType,
        QStringLiteral("ID"), {Column(QStringLiteral("Description"), 0, false)}, 0, Style::Fixed);
    cxEditRepositoryMeasurementUnitLookupComboBoxUnitID = LookupItems::Lookup(
        cxEditRepositoryMeasurementUnit, QStringLiteral("cxEditRepositoryMeasurementUnitLookupComboBoxUnitID"),
        DataSourceMeasurementUnit, QStringLiteral("unit_id"),
        {Column(QStringLiteral("unit_id")), Column(QStringLiteral("description")), Column(QStringLiteral("unit_type"))}, 1,
        Style::Fixed);

    ActionList1 = new Ui::ActionList(QStringLiteral("ActionList1"), this);
    DefaultValuesMetricToImperial = ActionList1->add(QStringLiteral("DefaultValuesMetricToImperial"), QStringLiteral("Metric -> Imperial"));
    DefaultValuesImperialToMetric = ActionList1->add(QStringLiteral("DefaultValuesImperialToMetric"), QStringLiteral("Imperial -> Metric"));
    Ui::ConnectShowingErrors(DefaultValuesMetricToImperial, this, &TDMMeasurementUnit::DefaultValuesMetricToImperialExecute);
    Ui::ConnectShowingErrors(DefaultValuesImperialToMetric, this, &TDMMeasurementUnit::DefaultValuesImperialToMetricExecute);
    connect(QueryMeasurementUnit, &Data::Dataset::beforeDelete, this, &TDMMeasurementUnit::QueryMeasurementUnitBeforeDelete);
    RestoreSettings();
    UpdateSchema();
}

// Each delete overwrites the name kept by the one before it, so a delete that was given up leaves
// nothing that could be mistaken for the next unit.
void TDMMeasurementUnit::QueryMeasurementUnitBeforeDelete()
{
    const Data::Field *unit = QueryMeasurementUnit->findField(QStringLiteral("unit_id"));
    FDeletingUnit = unit ? unit->asString() : QString();
}

// Compares the values read from the database with those being saved and names the units whose
// order items need a recount. An empty list means the save can be stored without one.
QStringList TDMMeasurementUnit::unitsRecountedByThePost() const
{
    const Data::Field *unit = QueryMeasurementUnit->findField(QStringLiteral("unit_id"));
    // A unit with no old name is a new row, so there is no earlier name whose order items could
    // need a recount.
    if (!unit || QueryMeasurementUnit->changeCount() == 0 || !unit->oldValue().isValid() || unit->oldValue().isNull())
        return {};
    const QString readName = unit->oldValue().toString();
    QStringList units;
    // A rename touches the items under both names: changing "lb" to "pound" returns both. A change
    // of case alone, such as "kg" to "KG", is not a rename and falls through to the check of type
    // and factor.
    if (readName.compare(unit->asString(), Qt::CaseInsensitive) != 0)
        units << readName << unit->asString();
    else {
        // Either of these two changes calls for a recount of the one unit. The break keeps its
        // name from being listed twice when both have changed.
        for (const char *name : {"unit_type", "conversion_factor_2"}) {
            const Data::Field *field = QueryMeasurementUnit->findField(QLatin1String(name));
            if (field && field->oldValue() != field->value()) {
                units << readName;
                break;
            }
        }
    }
    return units;
}

// The recounts are prepared before the change is stored and run inside its transaction. The
// callback holds them by reference, so it has to run before this method returns.
void TDMMeasurementUnit::storeRecounting(TList &list, const QStringList &units)
{
    std::vector<TOrderItemRecount> recounts;
    for (const QString &unit : units)
        recounts.push_back(TOrderItemRecount::OfUnit(unit));
    ApplyInTransaction(list, [&recounts](Data::Connection &connection) {
        for (const TOrderItemRecount &recount : recounts)
            recount.Run(connection);
    });
}

void TDMMeasurementUnit::ListAfterPost(TList &list)
{
    // Without the database module no recount is attempted, and the save goes the inherited way.
    const QStringList units = DMDatabase ? unitsRecountedByThePost() : QStringList();
    if (units.isEmpty()) {
        TDMReferenceTable::ListAfterPost(list);
        return;
    }
    // The order items sold by the unit count what they counted so far as they count from now on.
    storeRecounting(list, units);
}

void TDMMeasurementUnit::ListAfterDelete(TList &list)
{
    // Takes the kept name and clears it in one step, so it serves this delete alone. An empty
    // name, from a row without a unit_id, leads to the inherited handling.
    const QString unit = std::exchange(FDeletingUnit, QString());
    if (!DMDatabase || unit.isEmpty()) {
        TDMReferenceTable::ListAfterDelete(list);
        return;
    }
    // Its order items count as items of no listed unit count.
    storeRecounting(list, {unit});
}

void TDMMeasurementUnit::UpdateSchema()
{
    if (!DMDatabase || !DMDatabase->SchemaUpdateEnabled)
        return;
    // The table itself is the database module's: the unit sets of its folder fill it.
    const QString units = QualifiedTableName(QStringLiteral("vndrel30_measurement_unit"));
    TLegacyTableMigration measurementUnits;
    measurementUnits.Table = QStringLiteral("measurement_unit");
    measurementUnits.OrderBy = QStringLiteral("unit_id");
    measurementUnits.Notice = QStringLiteral("Migrating the Measurement Unit Table");
    // These run after the rows have been copied and overwrite the description of the two weight
    // units, whatever text came over: "kg" for kg and "lbs" for lb.
    measurementUnits.AfterCopy = {QStringLiteral("UPDATE %1 SET description = 'kg' WHERE unit_id = 'kg'").arg(units),
                                  QStringLiteral("UPDATE %1 SET description = 'lbs' WHERE unit_id = 'lb'").arg(units)};
    UpdateMigratingModuleSchema(moduleFolder, {measurementUnits}, {QStringLiteral("measurement_unit")});
}

// The table must be open before rows can be added, and first() puts the cursor back on Weight. The
// numbers 1 and 2 are stored in unit rows, so they must not be reassigned.
void TDMMeasurementUnit::AfterConstruction()
{
    TDMReferenceTable::AfterConstruction();
    FDMemTableUnitType->open();
    // The unit types by their names alone: the number is what the unit row stores, not what the
    // site reads.
    FDMemTableUnitType->appendRecord({1, QStringLiteral("Weight")});
    FDMemTableUnitType->appendRecord({2, QStringLiteral("Quantity")});
    FDMemTableUnitType->first();
}

void TDMMeasurementUnit::DefaultValuesMetricToImperialExecute()
{
    SetMeasurementSystem(1);
    // The list is read again whatever the result, because the script may have written some units
    // even when the switch itself was refused.
    RefreshList(List(0));
}

void TDMMeasurementUnit::DefaultValuesImperialToMetricExecute()
{
    SetMeasurementSystem(0);
    RefreshList(List(0));
}

// Takes 1 as imperial and any other number as metric. Returns true only after the system has been
// taken on; without a database, or with one of the two needed units missing, it returns false and
// changes no setting.
bool SetMeasurementSystem(int system)
{
    if (!DMDatabase)
        return false;
    const bool imperial = system == 1;
    const QString script = QDir(DMDatabase->GetSQLFolderName())
                               .filePath(QStringLiteral("DMDb/%1/vndrel30_measurement_unit_Alter.sql")
                                             .arg(imperial ? QStringLiteral("en-US") : QStringLiteral("en-CA")));
    Data::Connection *connection = DMDatabase->GetConnection();
    QString text;
    try {
        text = ReadScriptText(script);
    } catch (const VdError &) {
        // a missing set adds no units; the check below tells the user
    }
    // Statements run one at a time so that each can fail alone. An error is dropped here, which
    // makes the count below the only sign of whether the needed units are there.
    for (const QString &statement : Data::SplitSqlScript(text)) {
        try {
            connection->execSQL(statement);
        } catch (const Data::DbError &) {
            // one unit that cannot be written does not keep the others out
        }
    }
    const QString weightUnit = imperial ? QStringLiteral("lb") : QStringLiteral("kg");
    const QString chargeUnit = imperial ? QStringLiteral("IT") : QStringLiteral("MT");
    // Asks the table itself, not the script's outcome, so units stored earlier count as well: a
    // missing script does no harm if both are already present.
    const int found = connection
                          ->execSQLScalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE unit_id = :weight OR unit_id = :charge")
                                              .arg(QualifiedTableName(QStringLiteral("vndrel30_measurement_unit"))),
                                          {weightUnit, chargeUnit})
                          .toInt();
    // With only "lb" stored and "IT" missing, the count is 1 and the user gets the warning.
    if (found < 2) {
        Ui::MessageDlg(QStringLiteral("The units [B]%1[/B] and [B]%2[/B] are missing after the unit set \"%3\" ran, so the "
                                      "measurement system and the default units are left as they were.")
                           .arg(weightUnit, chargeUnit, QDir::toNativeSeparators(script)),
                       Ui::MsgDlgType::Warning, Ui::mbOK);
        return false;
    }
    // Comes last, so this computer never switches to a system whose weight and charge units failed
    // the check.
    SiteMeasurementSystem::TakeOnThisComputer(system);
    return true;
}
