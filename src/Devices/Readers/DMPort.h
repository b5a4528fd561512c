#pragma once

#include <QAction>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include "Devices/Readers/DeviceMessages.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Ports/Port.h"

class LineReopener;
class TDMPortSettings;

namespace Ports {
class DataPacket;
class RequestServer;
class UdpClient;
class UdpServer;
} // namespace Ports

namespace Ui {
class ActionList;
class AlertWindowManager;
class EditRepository;
class EditRepositoryItem;
} // namespace Ui

// The port device reader: reads text packets from the current device of its settings store over
// a serial port, TCP or UDP, frames and queues them, cuts the useful text out of a packet on
// request (ParseData), echoes every parsed packet over UDP, serves a status page and posts its
// messages to its own message window, which forwards them to NotifyWindow.
class TDMPort : public QObject {
    Q_OBJECT
public:
    // Over `keptSettings` when a settings page kept that store with changes the file refused
    // (the store is taken as it is, not read again), else over a store of its own.
    explicit TDMPort(QObject *owner = nullptr, TDMPortSettings *keptSettings = nullptr);
    ~TDMPort() override;

    // Hands the store over (the caller owns it now), this module's data sources let go of it.
    TDMPortSettings *ReleaseSettings();

    bool IsPortOpen() const;
    TDMPortSettings *GetSettings() const { return Settings; }
    // Takes the newest received packet off the queue; "" when none waits.
    QString PopData();
    // What the line held from before it was opened, dropped: nobody was reading then. The
    // queue of received packets is emptied too.
    QByteArray DropWaitingInput();
    QString ParseData(const QString &raw);
    // This computer's address, with ":" and the status server's port while the port is open.
    QString GetIPAddressText() const;
    // Each data source of the owner named as one of this module's gets the same dataset.
    void BindDataSources(QObject *owner);
    QByteArray StatusPage() const;

    QString DeviceName;
    int DeviceLayer = 0;
    QString StartMarker;
    QString EndMarker;
    int PacketLength = 0;
    int StartPosition = 0;
    int EndPosition = 0;
    QString ReadCommand;
    QString LastRawText;
    QString DisplayText;
    int UpdateInterval = 0;
    QStringList ReceiveList;
    QPointer<QObject> NotifyWindow;
    QObject *MessageWindow = nullptr;
    bool ShowControlChars = true;
    // Why the last start or end string was refused (empty when the framing was taken).
    QString FramingError;

    TDMPortSettings *Settings = nullptr;

    // The network (TCP) port the device is read from.
    Ports::Port *ApdWinsockPort1;
    // Opens the serial line again while the device is connected (an adapter pulled and back).
    LineReopener *SerialLineReopener;
    // Cuts the incoming byte stream into the device's data packets.
    Ports::DataPacket *ApdDataPacket1;
    // Receives the device's data sent over UDP.
    Ports::UdpServer *UDPServer1;
    // Sends requests to the device over UDP.
    Ports::UdpClient *UDPClient1;
    // Serves the reader's status page to a browser.
    Ports::RequestServer *IdTCPServer1;
    QTimer *TimerSendStringCmdRead;
    QTimer *TimerDataPacketTimeout;
    // Asks again for a UDP or TCP port to listen on that another program held at the connect.
    QTimer *HeldPortRetry;
    // Shows the module's pop-up alerts in the corner of the screen.
    Ui::AlertWindowManager *dxAlertWindowManager1;
    // The module's actions, which its buttons, menus and keys run.
    Ui::ActionList *ActionList1;
    Ui::EditRepository *cxEditRepositoryPort;
    Ui::EditRepositoryItem *cxEditRepositoryPortLookupComboBoxDeviceName;

    QAction *PortConnect;
    QAction *PortDisconnect;
    QAction *DeviceNew;
    QAction *DeviceSave;
    QAction *DeviceDelete;
    QAction *DeviceUndo;
    QAction *DeviceRead;
    QAction *PortConnectApdComPort;
    QAction *PortDisconnectApdComPort;

    Data::DataSource *DataSourceGeneral;
    Data::DataSource *DataSourcePort;
    Data::DataSource *DataSourceDataPacket;
    Data::DataSource *DataSourceCondition;
    Data::DataSource *DataSourceServer;
    Data::DataSource *DataSourceUDPClient;

    // Milliseconds between a parse and the next read command.
    static constexpr int ReadCommandDelay = 250;

signals:
    // A start or end string in bad notation was refused; the framing stays as it was.
    void framingRefused(const QString &message);
    // The open line hung up (the device unplugged) and did not open again at once; the reader
    // keeps trying while it is wanted.
    void LineLost();
    // The line opened: at a connect, or again after it was lost.
    void LineOpened();

public slots:
    void PortConnectExecute();
    void PortDisconnectExecute();
    void PortConnectApdComPortExecute();
    void PortDisconnectApdComPortExecute();
    void DeviceReadExecute();
    void DataSourcePortDataChange(Data::DataSource *source, Data::Field *field);
    void DataSourceDataPacketDataChange(Data::DataSource *source, Data::Field *field);
    void DataSourceConditionDataChange(Data::DataSource *source, Data::Field *field);
    void DataSourceUDPClientDataChange(Data::DataSource *source, Data::Field *field);
    void ApdDataPacket1StringPacket(const QByteArray &packet);
    void ApdDataPacket1Timeout(const QByteArray &collected);
    void UDPServer1UDPRead(const QByteArray &datagram);
    void TimerSendStringCmdReadTimer();
    void TimerDataPacketTimeoutTimer();

protected:
    // The numbers one member of the family posts; 0 where it has no such message.
    struct MessageNumbers {
        quint32 portChanged;
        quint32 noData;
        quint32 data;
        quint32 selected;
        quint32 disconnect;
        quint32 connected;
        quint32 disconnected;
        quint32 refreshSkin;
    };
    TDMPort(QObject *owner, TDMPortSettings *settings, const MessageNumbers &messages, int framerTimeoutMs);
    // Opens the store, binds the data sources (which applies the current device) and makes the
    // message window: the last step of every constructor.
    void initialize();

    // A serial or TCP open that failed with the port library's error.
    virtual void reportOpenFailure(const Ports::PortError &error);
    // The words of a failed open: the listening port another program holds, or the serial or
    // TCP port named, with the free serial ports when asked.
    QString openFailureText(const Ports::PortError &error, bool withFreePorts) const;
    // The reader waits for its device to connect to its TCP port.
    bool listensForTheDevice() const;
    // A UDP port or the status page port to listen on that cannot be had, in the words given.
    virtual void tellListenRefusal(const QString &text);
    // The UDP port the device sends to, which cannot be had: the reader does not hear its device,
    // as with a line that does not open. Told here in the words given, as a listening refusal.
    virtual void tellDevicePortHeld(const QString &text) { tellListenRefusal(text); }
    // "address:port is open" and "... is closed".
    virtual void showSocketAlert(const QString &text);
    // How many characters from the start marker the cut takes: up to e characters here.
    virtual int cutLength(int startMarkerPosition, int endMarkerPosition) const;
    virtual void WndProc(Sys::WindowMessage &message);
    // The line opened (at a connect or by the reopener).
    virtual void lineCameBack() {}
    void forward(quint32 message);
    void post(quint32 message);

    MessageNumbers Messages;

private:
    void createActions();
    void askForTheHeldPortAgain();
    void createDataSources();
    void createLookupItem();
    void deviceChosen(QWidget *editor);
    void applyPortColumn(const QString &column, Data::Field *field);
    void applyPortRow(Data::Dataset *port);
    void queuePacket(const QString &text);
    // The port is open: polling or the watchdog starts.
    void lineOpened();
    void startWatchdog();
    void restartWatchdog();
    bool comNumberIsZero() const;
};
