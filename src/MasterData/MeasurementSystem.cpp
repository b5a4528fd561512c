/*
 * Applies a choice of measurement system first to the database, by script, and then to the stored
 * settings.
 */
#include "MasterData/MeasurementSystem.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "Database/DMDatabase.h"
#include "Database/Dbhelpers.h"
#include "Database/SchemaRunner.h"
#include "Settings/AppSettings.h"
#include "Settings/DMAppSettings.h"

void SetMeasurementSystem(int system)
{
    const QString locale = system == 1 ? QStringLiteral("en-US") : QStringLiteral("en-CA");
    const QString script = QDir(CurrentSQLFolder()).filePath(
        QStringLiteral("DMDb/%1/vndrel30_measurement_unit_Alter.sql").arg(locale));
    // An empty folder would make the script path relative to the working directory, hence the
    // test. A script that throws leaves the settings below unwritten.
    if (DMDatabase && !CurrentSQLFolder().isEmpty() && QFile::exists(script))
        DMDatabase->SchemaRunner().ExecuteScriptText(ReadScriptText(script), QFileInfo(script).fileName());

    TAppSettings settings;
    settings.SetMeasurementSystem(system == 1 ? 1 : 0);
    TDMAppSettings store;
    // The default units are read after the system is set, so that they are those of the new
    // system.
    store.WriteString(QStringLiteral("WeighOut"), QStringLiteral("DefaultTicketUnit"), settings.GetDefaultWeightUnit());
    store.WriteString(QStringLiteral("WeighOut"), QStringLiteral("DefaultInvoiceUnit"), settings.GetDefaultChargeUnit());
}
