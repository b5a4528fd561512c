#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Data/Sql/Query.h"

class QFileSystemWatcher;

namespace Ui {
class EditRepository;
class EditRepositoryItem;
} // namespace Ui

// The port devices of this computer, kept in "port-settings.sqlite": the device list with the
// port, data packet, condition, status server and UDP client rows of the current device, the
// read command of its conditions and the lookup lists of the coded columns. Every post is written
// to the file at once; a new device's rows reach the file together with its device row.
class TDMPortSettings : public QObject {
    Q_OBJECT
public:
    explicit TDMPortSettings(QObject *owner = nullptr);
    ~TDMPortSettings() override;

    // Settles the folder (first call only), opens the file (created when missing), makes its
    // missing tables and opens the device list on its first device. Raises the engine's error
    // when a table cannot be read.
    bool Open();
    // Whether Open read the file: the device list is open.
    bool IsOpen() const { return FDConnection1->isConnected() && QueryGeneral->isActive(); }
    // Each data source of the target named as one of this store's gets the same dataset.
    void BindDataSources(QObject *target);
    // Writes what the file refused before (with `writeLeftPending`), then posts the edit in
    // progress of each query; a write the file refuses is shown and stays pending.
    void PostChanges(bool writeLeftPending = true);
    // The page's leaving: its typed values handed over by `handOver`, everything written
    // together, a refusal told once.
    void StoreOnLeaving(const std::function<void()> &handOver);
    // Appends a device (automatic name), posts it with its rows and moves to the last device.
    void AddDevice();
    // Deletes every row of the current device in every table, in one transaction.
    void DeleteDevice();
    // Drops the edits and unwritten changes of every query but the UDP client's.
    void CancelChanges();
    QString GetDeviceName() const;
    int GetDeviceLayer() const;
    int GetServerPort() const;
    int GetServerUpdateInterval() const;
    QString GetPortName() const;
    void RefreshPortNames();
    // The read command of the current device's condition rows: the last row described "cmdread"
    // (any case) decides; enabled 1 or more gives its decoded condition_str, else none.
    QString CollectReadCommand();
    // The folders whose changes rebuild the port-name list (/dev and /dev/serial/by-id).
    void SetWatchedDeviceFolders(const QStringList &folders);
    bool HasDeviceLayerColumn() const { return m_hasDeviceLayer; }
    QString SettingsFilePath() const;
    // The settings in the site's words ("card reader settings"), as a refusal names them.
    QString Subject() const { return m_kind.subject; }

    QString FileName;
    QString SettingsFolder;
    QString NameStem;
    QString TableGeneral = QStringLiteral("general");
    QString TablePort = QStringLiteral("port");
    QString TableDataPacket = QStringLiteral("data_packet");
    QString TableCondition = QStringLiteral("condition");
    QString TableServer = QStringLiteral("server");
    QString TableUDPClient = QStringLiteral("udp_client");
    QString ReadCommand;
    bool ListPortsInUse = true;
    QFileSystemWatcher *DeviceNotification = nullptr;

    // The connection to this module's own SQLite settings file.
    Data::Connection *FDConnection1;
    Data::Query *QueryGeneral;
    Data::Query *QueryPort;
    Data::Query *QueryDataPacket;
    Data::Query *QueryCondition;
    Data::Query *QueryServer;
    Data::Query *QueryUDPClient;
    Data::DataSource *DataSourceGeneral;
    Data::DataSource *DataSourcePort;
    Data::DataSource *DataSourceDataPacket;
    Data::DataSource *DataSourceCondition;
    Data::DataSource *DataSourceServer;
    Data::DataSource *DataSourceUDPClient;

    Data::MemTable *FDMemTableScaleConditionSeverity;
    Data::MemTable *FDMemTablePortParity;
    Data::MemTable *FDMemTablePortDataBits;
    Data::MemTable *FDMemTablePortStopBits;
    Data::MemTable *FDMemTablePortBaudRate;
    Data::MemTable *FDMemTableDeviceLayer;
    Data::MemTable *FDMemTablePortNames;
    Data::DataSource *DataSourcePortNames;

    Ui::EditRepository *cxEditRepositoryPortSettings;
    Ui::EditRepositoryItem *cxEditRepositoryPortSettingsLookupComboBoxScaleName;
    Ui::EditRepositoryItem *cxEditRepositoryPortSettingsLookupComboBoxDeviceLayer;
    Ui::EditRepositoryItem *cxEditRepositoryPortSettingsLookupComboBoxBaudRate;
    Ui::EditRepositoryItem *cxEditRepositoryPortSettingsLookupComboBoxStopBits;
    Ui::EditRepositoryItem *cxEditRepositoryPortSettingsLookupComboBoxParity;
    Ui::EditRepositoryItem *cxEditRepositoryPortSettingsLookupComboBoxDataBits;
    Ui::EditRepositoryItem *cxEditRepositoryPortSettingsLookupComboBoxPortName;

    QList<Data::Query *> Queries() const;
    QList<Data::Query *> DetailQueries() const;

public slots:
    void QueryGeneralAfterInsert(Data::Dataset *dataset);
    void QueryPortAfterInsert(Data::Dataset *dataset);
    void QueryDataPacketAfterInsert(Data::Dataset *dataset);
    void QueryConditionAfterInsert(Data::Dataset *dataset);
    void QueryServerAfterInsert(Data::Dataset *dataset);
    void QueryUDPClientAfterInsert(Data::Dataset *dataset);
    void QueryGeneralBeforePost(Data::Dataset *dataset);
    void QueryAfterPost(Data::Dataset *dataset);
    void QueryAfterDelete(Data::Dataset *dataset);

protected:
    // What tells one store of this design from another.
    struct StoreKind {
        QString fileName;
        QString nameStem;
        QString scriptFolder; // the queries' folder under the file's folder of the data folder
        QString subject;      // "device settings": what a refused write says could not be saved
    };
    TDMPortSettings(QObject *owner, const StoreKind &kind);
    // Adds a device of that name (an automatic name when empty) and posts it.
    void insertDevice(const QString &name);

private:
    void createComponents();
    Data::Query *createQuery(const QString &name, bool detail);
    Data::MemTable *createList(const QString &name);
    void createEditorItems();
    void fillLists();
    void createTables();
    void writeNewDevice(const QString &name);
    void writeBack(Data::Dataset *dataset);
    QString queryFolder() const;

    StoreKind m_kind;
    bool m_hasDeviceLayer = false;
    bool m_opened = false;
    QString m_newDeviceName;  // the device row being inserted, whose rows follow its post
    QString m_requestedName;  // the name insertDevice was asked for
    int m_writeHeld = 0;      // posts are gathered for one transaction while above 0
};
