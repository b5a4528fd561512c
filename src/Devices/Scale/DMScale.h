#pragma once

#include <QAction>
#include <QFont>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <memory>

#include "Devices/Scale/DMScaleMessages.h"
#include "Devices/Scale/ManualWeight.h"
#include "Devices/Scale/ScaleStringParser.h"
#include "Platform/Data/Dataset/DataSource.h"

class LineReopener;
class TDMScaleSettings;
class QWidget;

namespace Ports {
class DataPacket;
class Port;
class PortError;
class RequestServer;
class UdpClient;
class UdpServer;
} // namespace Ports

namespace Ui {
class ActionList;
class AlertWindowManager;
class EditRepository;
class EditRepositoryItem;
class GaugeScale;
} // namespace Ui

// The scale module of one screen: it connects to the current scale's indicator over a serial
// port, TCP or UDP, frames and parses its strings into a weight with status bits, posts the
// scale messages to its own message window, which forwards them to NotifyWindow, sends the
// indicator's commands and takes a locked or a manual weight.
class TDMScale : public QObject {
    Q_OBJECT
public:
    // Over `keptSettings` when the scale settings page kept that store with changes the file
    // refused (taken as it is, not read again), else over a store of its own.
    TDMScale(QObject *owner, Ui::GaugeScale *gaugeScale, QWidget *logControl, TDMScaleSettings *keptSettings = nullptr);
    ~TDMScale() override;

    // Hands the store over (the caller owns it now), this module's data sources let go of it.
    TDMScaleSettings *ReleaseSettings();

    void SetScaleName(const QString &name);
    void EnableDataSources();
    void DisableDataSources();
    bool IsPortOpen() const;
    TDMScaleSettings *GetSettings() const { return Settings; }
    void SetIdleWeightText(const QString &text) { IdleWeightText = text; }

    // The weight in the unit every stored weight is in: the base unit of the site's unit table
    // (its weight unit of factor 1), which one database's computers share whatever unit each
    // one's scale shows. Screens store and compare this; the display shows WeightText, the
    // scale's own unit. A frame that names no unit is taken to be in the database's unit on a
    // scale set up for that unit, and refused (UnitRefused) on a scale set up for the other;
    // such a reading, and one in a unit the table lacks, gives 0.
    qint32 GetWeight() const;
    // The scale holds a weight: a reading or an entered weight whose text is a whole number. A
    // frame without one (a blank or dashed display), a damaged frame and a silent scale hold
    // none; GetWeight then gives 0 (or, after a damaged frame, the weight before it), which is
    // no weight to store.
    bool HasWeight() const;
    // The unit of the number the display shows, as the screens name it beside the gauge: the
    // scale's units condition, or the unit a refused reading names, which the display shows as
    // sent (30000 on a kilogram scale whose table cannot convert pounds is 30000 lb).
    QString UnitOfDisplay() const;
    // The unit a refused reading names, whose number the display shows as sent, where the site's
    // table tells what it weighs; empty for any other reading.
    QString RefusedReadingUnit() const;
    qint32 GetManualWeight() const;
    bool IsManualWeight() const;
    int GetMeasurementSystem() const;

    void EnterManualWeight();
    void UpdateWeight();
    void ParseScaleString(const QString &rawString);
    void AddToLog(const QString &text);

    // The scale display.
    void SetGaugeScale(Ui::GaugeScale *scale);
    void ShowWeightDigital();
    void ShowWeightQuantitative();
    static void ApplySegmentColors(Ui::GaugeScale *scale, TDMScaleSettings *settings);
    static void ApplyGaugeBackground(TDMScaleSettings *settings, Ui::GaugeScale *scale);

    // Weight sharing: the status page, the UDP re-send and the remote display.
    QString GetServerAddress() const;
    QByteArray StatusPage() const;

    // Members, as screens use them.
    TDMScaleSettings *Settings = nullptr;
    QString ScaleName;
    Ports::Port *Port = nullptr;
    QPointer<Ui::GaugeScale> GaugeScale;
    QPointer<QWidget> LogControl;
    bool WeightLocked = false;
    bool ShowControlCharacters = false;
    bool NoData = true;
    QString RawString;
    QString WeightText;
    QString IdleWeightText;
    qint32 Status = 0;
    // The log's note before a frame of several numbers whose settings name neither a units
    // marker nor the weight's positions.
    static QString AmbiguousFrameNote()
    {
        return QStringLiteral("Not a weight (several numbers and no units marker: set the weight's Start position and End position "
                              "on the Data Packet tab): ");
    }
    // Frames damaged on the line since the module was made, and whether the newest frame was
    // one: it is no reading, the data log says so, and until a whole frame comes the scale holds
    // no weight to store (HasWeight), though the last good weight still shows.
    int DamagedFrames = 0;
    bool LastFrameDamaged = false;
    // The newest reading named the other weight unit than the scale's and the site's unit table
    // could not convert it, or named no unit on a scale set up for another unit than the
    // database's (RefusedUnit is then empty): no weight to store.
    bool UnitRefused = false;
    // The units of a refused reading: the one the indicator sent and the scale's own ("lb",
    // "kg"), for the screens that tell why nothing was stored.
    QString RefusedUnit;
    QString ScaleUnit;
    // The refused reading's number is in no unit the site's table holds, or in no unit named:
    // it stands for no weight in the database's unit, and GetWeight gives 0 for it.
    bool ReadingUnconvertible = false;
    // The newest reading's number as the indicator sent it, and the unit table's factor of the
    // unit it is in: the stored weight comes from these, not from the converted display, so a
    // reading is rounded once.
    QString ReadingText;
    double ReadingFactor = 1.0;
    QString ReadingShownText;
    // The newest reading's frame named its unit ("lb" or "kg").
    bool UnitNamed = false;
    QString StartString;
    QString EndString;
    qint32 PacketLength = 0;
    qint32 StartCondition = 0;
    qint32 EndCondition = 0;
    QObject *MessageWindow = nullptr;
    QPointer<QObject> NotifyWindow;
    bool Receiving = true;
    std::unique_ptr<TManualWeight> ManualWeight;
    QString StatusGross;
    QString StatusMotion;
    QString StatusNegative;
    QString StatusUnits;
    int StatusGrossPosition = 0;
    int StatusMotionPosition = 0;
    int StatusNegativePosition = 0;
    int StatusUnitsPosition = 0;
    bool StatusMarkersRequired = false;
    QString CommandZero;
    QString CommandGrossNet;
    QString CommandTare;
    QString CommandUnits;
    QString CommandRead;
    qint32 UpdateInterval = 0;
    qint32 DeviceLayer = 0;
    // The newest string received since the weight message was last handled, and whether one is.
    QString ReceivedString;
    bool StringWaiting = false;
    // When the last byte or datagram of the indicator arrived (monotonic nanoseconds); 0 before any.
    qint64 LastDataNanoseconds = 0;
    // The caption of the gauge, as its settings row gives it.
    QFont CaptionFont;
    double CaptionPosFactorX = 0.5;
    double CaptionPosFactorY = 0.5;
    double CaptionRotationAngle = 0;
    bool CaptionVisible = true;

    // Components.
    Ports::Port *ApdWinsockPort1;
    // Opens the indicator's serial line afresh when it falls silent.
    LineReopener *SerialLineReopener;
    // Receives the device's data sent over UDP.
    Ports::UdpServer *UDPServer1;
    // Cuts the incoming byte stream into the device's data packets.
    Ports::DataPacket *ApdDataPacket1;
    // Sends requests to the device over UDP.
    Ports::UdpClient *UDPClient1;
    // Answers the device when it connects over TCP.
    Ports::RequestServer *IdTCPServer1;
    Ports::Port *PortRemoteDisplay;
    QTimer *TimerSendStringCmdRead;
    QTimer *TimerDataPacketTimeout;
    // Shows the module's pop-up alerts in the corner of the screen.
    Ui::AlertWindowManager *dxAlertWindowManager1;
    // The module's actions, which its buttons, menus and keys run.
    Ui::ActionList *ActionList1;
    // The shared editors of the module's grid columns.
    Ui::EditRepository *cxEditRepository1;
    // The scale chooser screens give their combo boxes: the descriptions of the scale list, keyed
    // on the name; choosing one makes it the current scale and connects to it.
    Ui::EditRepositoryItem *cxEditRepositoryScaleLookupComboBoxScaleName;

    QAction *PortConnect;
    QAction *PortDisconnect;
    QAction *PortConnectApdComPort;
    QAction *PortDisconnectApdComPort;
    QAction *LogControlClear;
    QAction *LogControlEnabled;
    QAction *LogControlCopyToClipboard;
    QAction *ScaleNew;
    QAction *ScaleSave;
    QAction *ScaleDelete;
    QAction *ScaleUndo;
    QAction *ScaleManualWeightClear;
    QAction *ScaleManualWeightEnter;
    QAction *ScaleLockWeight;
    QAction *ScaleRead;
    QAction *ScaleZero;
    QAction *ScaleGrossNet;
    QAction *ScaleTare;
    QAction *ScaleUnits;
    QAction *ActionSkinForm;
    QAction *RemoteDisplayPortConnect;
    QAction *RemoteDisplayPortDisconnect;

    Data::DataSource *DataSourceScaleGeneral;
    Data::DataSource *DataSourceScaleDisplay;
    Data::DataSource *DataSourceScalePort;
    Data::DataSource *DataSourceScaleDataPacket;
    Data::DataSource *DataSourceScaleCondition;
    Data::DataSource *DataSourceScaleServer;
    Data::DataSource *DataSourceScaleUDPClient;
    Data::DataSource *DataSourceScaleRemoteDisplayPort;
    Data::DataSource *DataSourceScaleDisplayAnimation;
    Data::DataSource *DataSourceScaleDisplayCaption;
    Data::DataSource *DataSourceScaleDisplayLayout;

    // Milliseconds between an answer of the indicator and the next read command.
    static constexpr int ReadCommandDelay = 250;

public slots:
    void PortConnectExecute();
    void PortDisconnectExecute();
    void PortConnectApdComPortExecute();
    void PortDisconnectApdComPortExecute();
    void LogControlClearExecute();
    void LogControlCopyToClipboardExecute();
    void ScaleNewExecute();
    void ScaleSaveExecute();
    void ScaleDeleteExecute();
    void ScaleUndoExecute();
    void ScaleManualWeightClearExecute();
    void ScaleManualWeightEnterExecute();
    void ScaleLockWeightExecute();
    void ScaleReadExecute();
    void ScaleZeroExecute();
    void ScaleGrossNetExecute();
    void ScaleTareExecute();
    void ScaleUnitsExecute();
    void ActionSkinFormExecute();
    void RemoteDisplayPortConnectExecute();
    void RemoteDisplayPortDisconnectExecute();

    void DataSourceScalePortDataChange(Data::DataSource *source, Data::Field *field);
    void DataSourceScaleDataPacketDataChange(Data::DataSource *source, Data::Field *field);
    void DataSourceScaleConditionDataChange(Data::DataSource *source, Data::Field *field);
    void DataSourceScaleUDPClientDataChange(Data::DataSource *source, Data::Field *field);
    void DataSourceScaleRemoteDisplayPortDataChange(Data::DataSource *source, Data::Field *field);
    void DataSourceScaleDisplayDataChange(Data::DataSource *source, Data::Field *field);
    void DataSourceScaleDisplayCaptionDataChange(Data::DataSource *source, Data::Field *field);
    void ApdDataPacket1StringPacket(const QByteArray &packet);
    void ApdDataPacket1Timeout(const QByteArray &collected);
    void UDPServer1UDPRead(const QByteArray &datagram);
    void TimerSendStringCmdReadTimer();
    void TimerDataPacketTimeoutTimer();

private:
    // The time-out timer's own handler: the time-out, then a silent serial line opened again.
    void dataPacketTimedOut();
    void createActions();
    void createDataSources();
    void createLookupItem();
    void scaleChosen(QWidget *editor);
    void WndProc(Sys::WindowMessage &message);
    void forward(quint32 message);
    void queueString(QByteArrayView bytes);
    void takeOverConditions();
    void applyPortColumn(const QString &column, Data::Field *field);
    void applyPortRow(Data::Dataset *port);
    void showNotice(const QString &text, int imageIndex = -1);
    void reportPortError(const Ports::PortError &error);
    // The scale waits for the indicator to connect to its TCP port.
    bool listensForTheIndicator() const;
    void sendCommand(const QString &command);
    void restartTimeout();
    void showWeight();
    QList<Data::DataSource *> dataSources() const;
    void prepareParser();
    void setLayerOfPort(int layer);
    void createSharing();
    void applyRemoteDisplayColumn(const QString &column, const Data::Field *field);
    void applyDisplayRow(const Data::Field *field);
    void writeRemoteDisplay(const QString &text);
    void blankGaugeForTimeOut();
    void addLine(const QString &note, const QString &text);
    void takeUnitsOfReading();
    QString ownWeightUnit() const;
    void refuseUnnamedUnit(const QString &own);
    double enteredWeightFactor() const;
    void showIdleOnGauge();

    int m_delayAfterPortClose = 0;
    QString m_logNote; // what the log says before the string it writes next
    // The strings are read with this, made again whenever the packet or the condition settings
    // above change.
    ScaleStringParser m_parser;
};
