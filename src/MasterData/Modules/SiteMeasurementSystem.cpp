/*
 * Brings this computer's units in line with the connected database. JoinDatabase compares the
 * caption with the one kept in the settings, reads the system from the unit table, writes it to
 * the settings and scales, keeps the caption and then shows the notice. Just one caption is kept,
 * so going from database A to B and back to A takes the system and tells the user again at each
 * change.
 */
#include "MasterData/Modules/SiteMeasurementSystem.h"

#include "Database/DMDatabase.h"
#include "Devices/Scale/DMScaleSettings.h"
#include "MasterData/Modules/Support/LegacyTableMigration.h"
#include "MasterData/Modules/Support/WeighOutOptions.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Sys/Program/VdError.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Settings/Store/AppSettings.h"
#include "Settings/Store/DMAppSettings.h"

namespace {

// The settings key that names the database whose system this computer took last.
const QString joinedGroup = QStringLiteral("App");
const QString joinedKey = QStringLiteral("MeasurementSystemDatabase");

QString joinedDatabase()
{
    // A failed read counts as no database joined, so JoinDatabase goes on to ask the database.
    try {
        return TDMAppSettings().ReadString(joinedGroup, joinedKey);
    } catch (const VdError &) {
        return QString();
    }
}

} // namespace

namespace SiteMeasurementSystem {

std::optional<int> OfDatabase()
{
    if (!DMDatabase || !DMDatabase->IsConnected())
        return std::nullopt;
    QVariant base;
    try {
        // MIN makes one answer of several rows: where both units have factor 1, "kg" sorts before
        // "lb" and the site counts as metric. No matching row gives NULL, which ends as no system
        // below.
        base = DMDatabase->GetConnection()->execSQLScalar(
            QStringLiteral("SELECT MIN(unit_id) FROM %1 WHERE unit_type = 1 AND conversion_factor_1 = 1 AND unit_id IN ('lb', 'kg')")
                .arg(QualifiedTableName(QStringLiteral("vndrel30_measurement_unit"))));
    } catch (const std::exception &) {
        return std::nullopt;
    }
    const QString unit = base.toString();
    if (unit == QLatin1String("lb"))
        return 1;
    if (unit == QLatin1String("kg"))
        return 0;
    return std::nullopt;
}

QString Name(int system)
{
    return system == 1 ? QStringLiteral("Imperial (US)") : QStringLiteral("Metric");
}

void TakeOnThisComputer(int system)
{
    {
        TAppSettings settings;
        settings.SetMeasurementSystem(system == 1 ? 1 : 0);
        settings.Save();
        // Read after the system is set, so WeighOutOptions gets the units that now apply.
        WeighOutOptions::SetDefaultUnits(settings.GetDefaultWeightUnit(), settings.GetDefaultChargeUnit());
    }
    // A scale failure is shown, not raised: the settings above are already saved, and JoinDatabase
    // still marks the database.
    try {
        TDMScaleSettings scales;
        scales.SetEveryScaleMeasurementSystem(system);
    } catch (const VdError &error) {
        Ui::MessageDlg(QStringLiteral("The scales of this computer could not be set up for %1: %2")
                           .arg(Name(system), QString::fromUtf8(error.what())),
                       Ui::MsgDlgType::Warning, Ui::mbOK);
    }
}

QString JoinedNotice(int system)
{
    return QStringLiteral("This database's Measurement System is: [B]%1[/B]\n\nThis computer now weighs, tickets and invoices in "
                          "%2, and its scales are set up for %3.")
        .arg(Name(system), system == 1 ? QStringLiteral("pounds and tons") : QStringLiteral("kilograms and tonnes"),
             system == 1 ? QStringLiteral("pounds (lb)") : QStringLiteral("kilograms (kg)"));
}

bool JoinDatabase(const QString &databaseCaption)
{
    if (databaseCaption.isEmpty() || joinedDatabase() == databaseCaption)
        return false;
    const std::optional<int> system = OfDatabase();
    // Nothing is marked here, so the next connect asks the database again.
    if (!system)
        return false;
    TakeOnThisComputer(*system);
    // Marked before the notice, which may stay open for long.
    MarkJoined(databaseCaption);
    Ui::MessageDlg(JoinedNotice(*system), Ui::MsgDlgType::Information, Ui::mbOK);
    return true;
}

void MarkJoined(const QString &databaseCaption)
{
    try {
        TDMAppSettings().WriteString(joinedGroup, joinedKey, databaseCaption);
    } catch (const VdError &) {
        // Not kept: the next connect tells the system again.
    }
}

} // namespace SiteMeasurementSystem
