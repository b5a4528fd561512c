#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Data/Sql/Query.h"

// The scales of this computer, kept in "scale-settings.sqlite": the scale list with the rows of
// the current scale in ten further tables, the status markers and commands of the current scale
// decoded from its condition rows, and the lookup lists of the coded columns. Every post is
// written to the file at once. Each instance has a connection of its own.
class TDMScaleSettings : public QObject {
    Q_OBJECT
public:
    // Opens the file (see SettingsFileName), makes its missing tables, fills the lookup lists and
    // opens the scale list on its first scale. Raises the engine's error when the file or a
    // table cannot be read.
    explicit TDMScaleSettings(QObject *owner = nullptr);
    ~TDMScaleSettings() override;

    // The file this instance uses: the one in the folder of the "settings-folder" switch (the
    // working folder without the switch) when it exists there, else the data folder's.
    static QString ChooseSettingsFileName();
    QString SettingsFileName() const { return m_fileName; }

    void GetScaleNames(QStringList &names);
    QString GetScaleName() const;
    // Makes the scale of that exact name current, creating it (with that name) when missing.
    void EnsureScale(const QString &name);
    // Appends a new scale row; it is written with its detail rows when it is posted.
    void AddScale();
    // Deletes every row of the current scale in every table, in one transaction.
    void DeleteScale();
    // Writes what the file refused before (with `writeLeftPending`), then posts the row being
    // edited or inserted in each query; a write the file refuses is shown and stays pending.
    void SaveChanges(bool writeLeftPending = true);
    // The page's leaving: its typed values handed over by `handOver`, everything written
    // together, a refusal told once.
    void StoreOnLeaving(const std::function<void()> &handOver);
    // Sets every scale of this computer to the measurement system (0 metric, 1 imperial) and
    // saves it: the site's choice at its first start, which a scale made before it took from
    // the computer's locale.
    void SetEveryScaleMeasurementSystem(int system);
    // Drops the pending changes of every query but the UDP client's.
    void CancelChanges();
    void FillPortNames();

    int GetMeasurementSystem() const;
    QString GetCaptionFormat() const;
    int GetDisplayMode() const;
    int GetBackgroundVisible() const;
    QString GetStyleName() const;
    int GetBackgroundColor() const;
    int GetPixelColorOn() const;
    int GetPixelColorOff() const;
    int GetPixelColorMotion() const;
    int GetDeviceLayer() const;
    bool HasDeviceLayerColumn() const { return m_hasDeviceLayer; }
    QString GetPortName() const;
    void SetParity(int parityId);
    QString GetStartString() const;
    void SetStartString(const QString &text);
    QString GetEndString() const;
    void SetEndString(const QString &text);
    int GetPacketLength() const;
    void SetPacketLength(int length);
    int GetServerPort() const;
    int GetServerUpdateInterval() const;
    int GetSendRawString() const;
    void SetDisplayDefaults(Data::Dataset *display);
    void ResetDisplayDefaults();
    // Asks whether the port and data packet rows are to take the settings of the current entry
    // of the scale-type list, and writes them (unposted) unless the answer is No.
    void ApplyIndicatorPreset();

    // The connection to this module's own SQLite settings file.
    Data::Connection *FDConnection1;
    Data::Query *QueryScaleGeneral;
    Data::Query *QueryScaleDisplay;
    Data::Query *QueryScalePort;
    Data::Query *QueryScaleDataPacket;
    Data::Query *QueryScaleCondition;
    Data::Query *QueryScaleServer;
    Data::Query *QueryScaleUDPClient;
    Data::Query *QueryScaleRemoteDisplayPort;
    Data::Query *QueryScaleDisplayAnimation;
    Data::Query *QueryScaleDisplayCaption;
    Data::Query *QueryScaleDisplayLayout;
    Data::DataSource *DataSourceGeneral;

    Data::MemTable *FDMemTableMeasurementSystem;
    Data::MemTable *FDMemTableScaleType;
    Data::MemTable *FDMemTableScaleConditionSeverity;
    Data::MemTable *FDMemTablePortParity;
    Data::MemTable *FDMemTablePortDataBits;
    Data::MemTable *FDMemTablePortStopBits;
    Data::MemTable *FDMemTablePortBaudRate;
    Data::MemTable *FDMemTablePortNames;
    Data::MemTable *FDMemTableDisplayMode;
    Data::MemTable *FDMemTableDeviceLayer;
    Data::MemTable *FDMemTableGaugeScaleType;
    Data::MemTable *FDMemTableTransitionEffect;
    Data::MemTable *FDMemTableTransitionEffectMode;
    Data::MemTable *FDMemTableRotationAngle;
    Data::MemTable *FDMemTablePositionType;

    int AppMeasurementSystem = 0;
    QString StatusGross;
    QString StatusMotion;
    QString StatusNegative;
    QString StatusUnits;
    // Where each status marker must stand in the cut string (its row's position); 0 anywhere.
    int StatusGrossPosition = 0;
    int StatusMotionPosition = 0;
    int StatusNegativePosition = 0;
    int StatusUnitsPosition = 0;
    // An enabled gross or units row says what every frame of the scale carries.
    bool StatusMarkersRequired = false;
    QString CommandZero;
    QString CommandGrossNet;
    QString CommandTare;
    QString CommandUnits;
    QString CommandRead;

    // The queries in the order they are opened and saved, the scale list first.
    QList<Data::Query *> Queries() const;
    // The ten per-scale queries, in the order a new scale's rows are written.
    QList<Data::Query *> DetailQueries() const;

public slots:
    void QueryScaleGeneralAfterScroll(Data::Dataset *dataset);
    void QueryScaleGeneralBeforePost(Data::Dataset *dataset);
    void QueryScaleGeneralAfterInsert(Data::Dataset *dataset);
    void QueryScaleDisplayAfterInsert(Data::Dataset *dataset);
    void QueryScalePortAfterInsert(Data::Dataset *dataset);
    void QueryScaleDataPacketAfterInsert(Data::Dataset *dataset);
    void QueryScaleConditionAfterInsert(Data::Dataset *dataset);
    void QueryScaleServerAfterInsert(Data::Dataset *dataset);
    void QueryScaleUDPClientAfterInsert(Data::Dataset *dataset);
    void QueryScaleDisplayAnimationAfterInsert(Data::Dataset *dataset);
    void QueryScaleDisplayCaptionAfterInsert(Data::Dataset *dataset);
    void QueryScaleDisplayLayoutAfterInsert(Data::Dataset *dataset);
    void QueryAfterPost(Data::Dataset *dataset);
    void QueryAfterDelete(Data::Dataset *dataset);

private:
    void createComponents();
    Data::Query *createQuery(const QString &name, bool detail);
    Data::MemTable *createList(const QString &name, bool textIds = false);
    void fillLists();
    void openFile();
    void createTables();
    void openQueries();
    void closeQueries();
    void collectConditions();
    void clearStrings();
    QString *memberOfKeyword(const QString &keyword);
    int *positionOfKeyword(const QString &keyword);
    QString newScaleName() const;
    void writeNewScale(const QString &name);
    void reportRefusedWrite(const QString &message);
    static QString fieldText(const Data::Query *query, const char *field);
    static int fieldInteger(const Data::Query *query, const char *field);

    QString m_fileName;
    bool m_hasDeviceLayer = false;
    QString m_newScaleName;    // the scale row being inserted, whose details follow its post
    QString m_requestedName;   // EnsureScale's name for the row it inserts
    int m_writeHeld = 0;       // posts are gathered for one transaction while above 0
};
