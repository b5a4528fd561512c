/*
 * Opens a SQLite settings file on a connection of its own and fills the in-memory lists of IDs and
 * descriptions that editors pick from. The order is fixed: the file name is chosen, the list
 * tables are made, the file is opened and then the lists are filled, so a file that cannot be
 * opened stops the construction before any row is added. The video devices are read from the
 * computer and can be loaded again later.
 */
#include "Cameras/Data/DMIPCameraSettings.h"

#include <QCoreApplication>

#include "Database/Helpers/Fdhelpers.h"
#include "Devices/SettingsStoreCore.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Sys/Program/VdError.h"
#include "Platform/Video/VideoDevices.h"

namespace {

const QString settingsFileName = QStringLiteral("ip-camera-settings.sqlite");

using Rows = QList<QPair<int, const char *>>;

// Appending leaves the table on its last row, so it is put back on the first one at the end.
void fill(Data::MemTable *table, const Rows &rows)
{
    table->open();
    for (const auto &[id, description] : rows)
        AppendRecordValues(table, QString::number(id), QString::fromLatin1(description));
    table->first();
}

} // namespace

TDMIPCameraSettings::TDMIPCameraSettings(QObject *owner) : QObject(owner), m_fileName(ChooseSettingsFileName())
{
    setObjectName(QStringLiteral("DMIPCameraSettings"));
    FDConnection1 = new Data::Connection(this);
    FDConnection1->setObjectName(QStringLiteral("FDConnection1"));
    FDConnection1->setDriverName(QStringLiteral("SQLite"));
    FDConnection1->setLoginPrompt(false);
    FDMemTableIPDeviceType = createList(QStringLiteral("FDMemTableIPDeviceType"), DataSourceIPDeviceType);
    FDMemTableVideoFormat = createList(QStringLiteral("FDMemTableVideoFormat"), DataSourceVideoFormat);
    FDMemTableVideoResolution = createList(QStringLiteral("FDMemTableVideoResolution"), DataSourceVideoResolution);
    FDMemTableCaptureOperation = createList(QStringLiteral("FDMemTableCaptureOperation"), DataSourceCaptureOperation);
    FDMemTableVideoDevice = createList(QStringLiteral("FDMemTableVideoDevice"), DataSourceVideoDevice);
    openFile();
    fillLists();
}

TDMIPCameraSettings::~TDMIPCameraSettings()
{
    FDConnection1->close();
}

QString TDMIPCameraSettings::ChooseSettingsFileName()
{
    return SettingsStoreCore::ChooseSettingsFileName(settingsFileName);
}

// Hands back the table as the result and its data source through the reference. The source's name
// is derived from the table's: FDMemTableVideoFormat gives DataSourceVideoFormat.
Data::MemTable *TDMIPCameraSettings::createList(const QString &name, Data::DataSource *&source)
{
    auto *table = new Data::MemTable(this);
    table->setObjectName(name);
    table->addFieldDef(QStringLiteral("ID"), Data::FieldType::Integer);
    table->addFieldDef(QStringLiteral("Description"), Data::FieldType::String, 255);
    source = new Data::DataSource(table, this);
    source->setObjectName(QString(name).replace(QLatin1String("FDMemTable"), QLatin1String("DataSource")));
    return table;
}

void TDMIPCameraSettings::openFile()
{
    try {
        SettingsStoreCore::OpenSettingsFile(FDConnection1, m_fileName);
    } catch (const VdError &error) {
        // Both values go in with one arg call, so a percent sign in the path is not taken for a
        // placeholder.
        throw VdError(QStringLiteral("The camera settings file \"%1\" cannot be opened.\n\n%2").arg(m_fileName, error.message()));
    }
}

void TDMIPCameraSettings::fillLists()
{
    // Camera rows store these IDs and not the texts, so an ID must keep its meaning once files
    // exist. They need not be consecutive: the device types go from 1 to 4.
    fill(FDMemTableIPDeviceType, {{0, "IP Camera"}, {1, "Web Camera"}, {4, "RTSP"}, {5, "HTTP"}});
    fill(FDMemTableVideoFormat, {{0, "MJPEG"}, {1, "H.264"}});
    fill(FDMemTableVideoResolution,
         {{0, "Default"}, {1, "160x120"}, {2, "320x240"}, {3, "640x480"}, {4, "1024x768"}, {5, "1280x720"}, {6, "1900x1280"}});
    fill(FDMemTableCaptureOperation, {{1, "Inbound"}, {2, "Outbound"}, {3, "Inbound, Outbound"}});
    LoadVideoDevices();
}

// An ID here is just the device's position, counted from 0, so it can change when devices are
// added or removed. The old rows are dropped first, so a reload makes no duplicates.
int TDMIPCameraSettings::LoadVideoDevices()
{
    FDMemTableVideoDevice->open();
    if (!FDMemTableVideoDevice->isEmpty())
        FDMemTableVideoDevice->emptyDataSet();
    const QStringList names = Video::VideoDevices().deviceNames();
    for (int index = 0; index < names.size(); ++index)
        AppendRecordValues(FDMemTableVideoDevice, QString::number(index), names.at(index));
    FDMemTableVideoDevice->first();
    FDMemTableVideoDeviceID = FDMemTableVideoDevice->fieldByName(QStringLiteral("ID"));
    return FDMemTableVideoDevice->recordCount();
}
