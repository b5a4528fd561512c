/*
 * Writes a site's settings through the program's own settings classes, and opens the site's file
 * and reads PDFs for the tests. PrepareASiteComputer runs the steps in order: private home, data
 * folder, running indicator, then the scale, weighing and database settings. The home is switched
 * before anything is written.
 */
#include "SiteSetup.h"

#include <QDir>
#include <QProcess>
#include <QVariantMap>
#include <utility>

#include "Devices/Scale/DMScale.h"
#include "IndicatorProcess.h"
#include "Devices/Scale/DMScaleSettings.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Sql/Query.h"
#include "Settings/Folders/DMFolderUtils.h"
#include "Settings/Store/FDConnectionSettings.h"
#include "Tickets/Settings/WeighOutSettings.h"
#include "support/Data/DataFolder.h"
#include "support/Data/ScratchDatabase.h"
#include "support/TestEnvironment.h"

void PointTheScaleAt(const QString &device)
{
    // No weight is read here: the scale object only gives access to its settings datasets, and it
    // is named before they are written.
    TDMScale scale(nullptr, nullptr, nullptr);
    scale.EnableDataSources();
    scale.SetScaleName(QStringLiteral("Scale 1"));
    // Edits the row the dataset stands on instead of adding one; post ends each edit.
    auto write = [](Data::Dataset *dataset, const QVariantMap &values) {
        dataset->edit();
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            dataset->fieldByName(it.key())->setValue(it.value());
        dataset->post();
    };
    // The indicator weighs in pounds, and the scale is set up for them, as the site's settings
    // page leaves it (made before the first start, it took the test computer's metric locale).
    write(scale.Settings->QueryScaleGeneral, {{QStringLiteral("measurement_system"), 1}});
    // Caret notation for control characters: ^B is 0x02 (STX) and ^M is 0x0D (CR), the two ends of
    // the string IndicatorProcess::frameOf builds. For 14000 pounds the text between them is 14000
    // padded to eight places, then "lbG".
    write(scale.Settings->QueryScaleDataPacket, {{QStringLiteral("start_string"), QStringLiteral("^B")},
                                                 {QStringLiteral("end_string"), QStringLiteral("^M")}});
    write(scale.Settings->QueryScalePort, {{QStringLiteral("device_layer"), 0}, {QStringLiteral("port_name"), device}});
    Data::Query *conditions = scale.Settings->QueryScaleCondition;
    // These rows are appended, so a second call would add all three again. A weight in motion ends
    // in "lbGM", a stable one in "lbG", so "M" tells them apart.
    for (const auto &[description, condition] : {std::pair{"Gross", "G"}, std::pair{"Motion", "M"}, std::pair{"Units", "lb"}}) {
        conditions->append();
        conditions->fieldByName(QStringLiteral("description"))->setValue(QLatin1String(description));
        conditions->fieldByName(QStringLiteral("condition_str"))->setValue(QLatin1String(condition));
        conditions->fieldByName(QStringLiteral("enabled"))->setValue(1);
        conditions->post();
    }
}

void ReadNegativeWeights()
{
    TDMScale settingsOwner(nullptr, nullptr, nullptr);
    settingsOwner.EnableDataSources();
    settingsOwner.SetScaleName(QStringLiteral("Scale 1"));
    Data::Query *conditions = settingsOwner.Settings->QueryScaleCondition;
    // Joins the conditions already there. In a frame for -500 pounds the minus sign is all that
    // sets it apart from 500.
    conditions->append();
    conditions->fieldByName(QStringLiteral("description"))->setValue(QStringLiteral("Negative"));
    conditions->fieldByName(QStringLiteral("condition_str"))->setValue(QStringLiteral("-"));
    conditions->fieldByName(QStringLiteral("enabled"))->setValue(1);
    conditions->post();
}

void WeighTrucksInAndOut()
{
    TWeighOutSettings settings;
    settings.SetAllowInOut(true);
    settings.Save();
}

void UseTheServerDatabase(const ScratchDatabase &database)
{
    const TestEnvironment::ServerAddress &server = database.server();
    TFDConnectionSettings settings(QStringLiteral("DataSource"));
    // Any engine other than MariaDB is set up as PostgreSQL.
    const bool mariadb = database.engine() == ScratchDatabase::Engine::MariaDB;
    settings.SetDriverID(mariadb ? QStringLiteral("MySQL") : QStringLiteral("PG"));
    settings.Server = server.host;
    settings.Database = database.name();
    settings.User_Name = server.user;
    settings.Password = server.password;
    // The port travels in the options text, whose form depends on the driver: 5432 on PostgreSQL
    // gives "port=5432;keepalives=1;..." with the two times in seconds.
    settings.ODBCAdvanced = mariadb ? QStringLiteral("Port=%1").arg(server.port)
                                    : QStringLiteral("port=%1;keepalives=1;keepalives_idle=300;connect_timeout=30").arg(server.port);
    settings.Save();
}

std::unique_ptr<Data::Connection> OpenTheSiteFile()
{
    auto connection = std::make_unique<Data::Connection>();
    connection->setDriverName(QStringLiteral("SQLite"));
    connection->params().setValue(QStringLiteral("Database"), QDir(TDMFolderUtils().GetDataFolder()).filePath(QStringLiteral("Vendrel.sqlite")));
    connection->open();
    return connection;
}

QString PrepareASiteComputer(const QString &folder, IndicatorProcess &indicator, int pounds, const ScratchDatabase &database)
{
    TestEnvironment::usePrivateHome(folder);
    PrepareTestDataFolder();
    // The indicator starts before the scale is pointed at it, because device() has no link until
    // start sets one. On failure the settings below stay unwritten and the error text is returned;
    // empty means success.
    if (!indicator.start(pounds, folder + QStringLiteral("/ttyScale")))
        return indicator.error();
    PointTheScaleAt(indicator.device());
    WeighTrucksInAndOut();
    UseTheServerDatabase(database);
    return QString();
}

QString PdfText(const QString &path)
{
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    // An empty result can mean that pdftotext did not start, ran past 30 seconds or found no text;
    // its exit code is not looked at.
    return pdftotext.waitForFinished(30000) ? QString::fromUtf8(pdftotext.readAllStandardOutput()) : QString();
}
