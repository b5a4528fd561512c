#pragma once

#include <QObject>
#include <QString>

namespace Data {
class Connection;
class DataSource;
class Field;
class MemTable;
} // namespace Data

// The cameras of this computer are kept in "ip-camera-settings.sqlite", not in the shared
// database. This module owns the connection to that file and the fixed lists the camera editors
// pick from: device types, formats, resolutions, capture operations and the local video devices.
// Only the camera table module creates it, one per camera frame, each with a connection of its
// own.
class TDMIPCameraSettings : public QObject {
    Q_OBJECT
public:
    // Locates and opens the file (creating it empty when missing) and fills the lists. Raises the
    // engine's error, naming the file, when it cannot be opened.
    explicit TDMIPCameraSettings(QObject *owner = nullptr);
    ~TDMIPCameraSettings() override;

    // The file: the one in the folder of the "settings-folder" switch (environment references
    // expanded; the current folder without the switch) when it exists there, else the data
    // folder's, whether or not it exists yet.
    static QString ChooseSettingsFileName();
    QString SettingsFileName() const { return m_fileName; }

    // Refills the video device list from the local devices; the number of devices.
    int LoadVideoDevices();

    // The connection to this module's own SQLite settings file.
    Data::Connection *FDConnection1;
    Data::MemTable *FDMemTableIPDeviceType;
    Data::MemTable *FDMemTableVideoFormat;
    Data::MemTable *FDMemTableVideoResolution;
    Data::MemTable *FDMemTableCaptureOperation;
    Data::MemTable *FDMemTableVideoDevice;
    Data::Field *FDMemTableVideoDeviceID = nullptr;
    Data::DataSource *DataSourceIPDeviceType;
    Data::DataSource *DataSourceVideoFormat;
    Data::DataSource *DataSourceVideoResolution;
    Data::DataSource *DataSourceCaptureOperation;
    Data::DataSource *DataSourceVideoDevice;

private:
    Data::MemTable *createList(const QString &name, Data::DataSource *&source);
    void openFile();
    void fillLists();

    QString m_fileName;
};
