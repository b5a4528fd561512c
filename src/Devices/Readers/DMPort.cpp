/*
 * Runs one device line over serial, TCP or UDP and turns what arrives into packets for a notify
 * window. The settings rows reach the port, framer and timers through the data source handlers;
 * PortConnectExecute opens the line and the status page server, and PortDisconnectExecute closes
 * both. A packet goes from the framer, or straight from a datagram, into ReceiveList with a data
 * message. PopData takes it out and ParseData cuts it, which also sets off the next read command
 * or the watchdog. DeviceLayer (0 serial, 1 TCP, 2 UDP) decides which transport is meant.
 */
#include "Devices/Readers/DMPort.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScopeGuard>
#include <memory>
#include <optional>
#include <utility>

#include "Devices/Readers/DMPortSettings.h"
#include "Devices/LineReopener.h"
#include "Devices/PortOpening.h"
#include "Devices/Packethelpers.h"
#include "Devices/Porthelpers.h"
#include "Devices/ReaderCore.h"
#include "Devices/Scale/ScaleFields.h"
#include "Helper/Services/DMSystem.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Ports/DataPacket.h"
#include "Platform/Ports/RequestServer.h"
#include "Platform/Ports/UdpServer.h"
#include "Platform/Ui/Core/ActionList.h"
#include "Platform/Ui/Core/Application.h"
#include "Platform/Ui/Dialogs/AlertWindow.h"
#include "Platform/Ui/DataControls/EditRepository.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"

using namespace ScaleFields;

namespace {

constexpr int genericFramerTimeoutMs = 1000;

// Characters of code 32 and below go from both ends.
QString trimControls(const QString &text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first).unicode() <= 32)
        ++first;
    // This loop stops at first, so a text of nothing but spaces and control characters gives an
    // empty string. A text of 12.5 between a space and a carriage return gives 12.5.
    while (last > first && text.at(last - 1).unicode() <= 32)
        --last;
    return text.mid(first, last - first);
}

// The 1-based position of the marker in the text; 0 when it is empty or absent.
int markerPosition(const QString &text, const QString &marker)
{
    return marker.isEmpty() ? 0 : int(text.indexOf(marker)) + 1;
}

} // namespace

// The zeros leave this reader without connected and disconnected messages, since post() drops
// number 0. initialize() is called here and not in the constructor delegated to, so that a derived
// class can finish its own members first and then call it itself.
TDMPort::TDMPort(QObject *owner, TDMPortSettings *keptSettings)
    : TDMPort(owner, keptSettings ? keptSettings : new TDMPortSettings(nullptr),
              MessageNumbers{WM_DEVICE_PORT_CHANGED, WM_DEVICE_NO_DATA, WM_DEVICE_DATA, WM_DEVICE_SELECTED, WM_DEVICE_DISCONNECT, 0, 0,
                             WM_DEVICE_REFRESH_SKIN},
              genericFramerTimeoutMs)
{
    setObjectName(QStringLiteral("DMPort"));
    initialize();
}

TDMPort::TDMPort(QObject *owner, TDMPortSettings *settings, const MessageNumbers &messages, int framerTimeoutMs)
    : QObject(owner), Settings(settings), Messages(messages)
{
    ApdWinsockPort1 = new Ports::Port(this);
    ApdWinsockPort1->setObjectName(QStringLiteral("ApdWinsockPort1"));
    SerialLineReopener = new LineReopener(ApdWinsockPort1, this);
    connect(SerialLineReopener, &LineReopener::attempted, this, [this](bool opened) {
        if (opened)
            lineOpened();
    });
    connect(ApdWinsockPort1, &Ports::Port::lineLost, this, &TDMPort::LineLost);
    ApdDataPacket1 = new Ports::DataPacket(this);
    ApdDataPacket1->setObjectName(QStringLiteral("ApdDataPacket1"));
    ApdDataPacket1->setPort(ApdWinsockPort1);
    ApdDataPacket1->setTimeoutMs(framerTimeoutMs);
    ApdDataPacket1->setEndIgnoreCase(true);
    UDPServer1 = new Ports::UdpServer(this);
    UDPServer1->setObjectName(QStringLiteral("UDPServer1"));
    // The resting binding: PortConnectExecute replaces it with the row's address and port, and
    // PortDisconnectExecute puts it back.
    UDPServer1->setBinding(QStringLiteral("0.0.0.0"), 9);
    UDPClient1 = new Ports::UdpClient(this);
    UDPClient1->setObjectName(QStringLiteral("UDPClient1"));
    UDPClient1->setPort(12000);
    IdTCPServer1 = new Ports::RequestServer(this);
    IdTCPServer1->setObjectName(QStringLiteral("IdTCPServer1"));
    IdTCPServer1->setAnswer([this] { return StatusPage(); });
    TimerSendStringCmdRead = new QTimer(this);
    TimerSendStringCmdRead->setObjectName(QStringLiteral("TimerSendStringCmdRead"));
    TimerSendStringCmdRead->setInterval(ReadCommandDelay);
    TimerSendStringCmdRead->setSingleShot(true);
    // The device is asked again no sooner than the delay after an answer.
    TimerSendStringCmdRead->setTimerType(Qt::PreciseTimer);
    // Not single shot, so it goes on reporting noData while a serial device stays silent. Its
    // interval is 0 until the time_out column sets it, and startWatchdog() does not start it at 0.
    TimerDataPacketTimeout = new QTimer(this);
    TimerDataPacketTimeout->setObjectName(QStringLiteral("TimerDataPacketTimeout"));
    HeldPortRetry = new QTimer(this);
    HeldPortRetry->setObjectName(QStringLiteral("HeldPortRetry"));
    HeldPortRetry->setInterval(1000);
    dxAlertWindowManager1 = new Ui::AlertWindowManager(this);
    dxAlertWindowManager1->setDisplayTime(2000);
    QFont captionFont = QGuiApplication::font();
    captionFont.setBold(true);
    dxAlertWindowManager1->setCaptionFont(captionFont);
    dxAlertWindowManager1->setTextFont(QGuiApplication::font());

    connect(ApdDataPacket1, &Ports::DataPacket::stringPacket, this, &TDMPort::ApdDataPacket1StringPacket);
    connect(ApdDataPacket1, &Ports::DataPacket::timeout, this, &TDMPort::ApdDataPacket1Timeout);
    connect(TimerSendStringCmdRead, &QTimer::timeout, this, &TDMPort::TimerSendStringCmdReadTimer);
    connect(TimerDataPacketTimeout, &QTimer::timeout, this, &TDMPort::TimerDataPacketTimeoutTimer);
    connect(HeldPortRetry, &QTimer::timeout, this, &TDMPort::askForTheHeldPortAgain);
    connect(ApdWinsockPort1, &Ports::Port::socketConnected, this, [this] {
        showSocketAlert(QStringLiteral("%1:%2 is open").arg(ApdWinsockPort1->socketAddress(), ApdWinsockPort1->socketPort()));
    });
    connect(ApdWinsockPort1, &Ports::Port::socketDisconnected, this, [this] {
        showSocketAlert(QStringLiteral("%1:%2 is closed").arg(ApdWinsockPort1->socketAddress(), ApdWinsockPort1->socketPort()));
    });

    createActions();
    createDataSources();
    createLookupItem();
}

void TDMPort::initialize()
{
    // A kept store holds what the file refused: read again, it would lose it.
    if (!Settings->IsOpen())
        Settings->Open();
    Settings->BindDataSources(this);
    MessageWindow = new QObject(this);
    MessageWindow->setObjectName(QStringLiteral("MessageWindow"));
    Sys::InstallMessageMap(MessageWindow, [this](Sys::WindowMessage &message) { WndProc(message); });
}

TDMPort::~TDMPort()
{
    // The order matters: the line is closed while the members are whole, the message window goes
    // next so that no later message reaches WndProc, and the data sources and the lookup list let
    // go of the datasets before their store is deleted. Virtual calls made from here reach
    // TDMPort's own versions, since the derived part is already gone.
    PortDisconnectExecute();
    delete MessageWindow;
    MessageWindow = nullptr;
    ReceiveList.clear();
    cxEditRepositoryPortLookupComboBoxDeviceName->listSource = nullptr;
    for (Data::DataSource *source : {DataSourceGeneral, DataSourcePort, DataSourceDataPacket, DataSourceCondition, DataSourceServer,
                                     DataSourceUDPClient})
        source->setDataSet(nullptr);
    delete Settings;
    Settings = nullptr;
}

// Hands the store and its ownership to the caller. The data sources let go of it first, and
// Settings stays null, so this reader must not be connected again; a second call returns null, and
// the destructor then has no store to delete.
TDMPortSettings *TDMPort::ReleaseSettings()
{
    for (Data::DataSource *source : {DataSourceGeneral, DataSourcePort, DataSourceDataPacket, DataSourceCondition, DataSourceServer,
                                     DataSourceUDPClient})
        source->setDataSet(nullptr);
    return std::exchange(Settings, nullptr);
}

void TDMPort::createActions()
{
    ActionList1 = new Ui::ActionList(QStringLiteral("ActionList1"), this);
    auto add = [this](const char *name, const char *caption, int image, void (TDMPort::*slot)()) {
        QAction *action = ActionList1->add(QLatin1String(name), QLatin1String(caption), QString(), image);
        if (slot)
            connect(action, &QAction::triggered, this, slot);
        return action;
    };
    PortConnect = add("PortConnect", "PortConnect", 39, &TDMPort::PortConnectExecute);
    PortDisconnect = add("PortDisconnect", "PortDisconnect", 40, &TDMPort::PortDisconnectExecute);
    DeviceNew = add("DeviceNew", "New", 37, nullptr);
    connect(DeviceNew, &QAction::triggered, this, [this] { Settings->AddDevice(); });
    DeviceSave = add("DeviceSave", "Save", 32, nullptr);
    // A save or delete the database refuses raises: triggered, its error is shown here rather
    // than passed through the toolkit's signal code.
    connect(DeviceSave, &QAction::triggered, this, [this] { Ui::RunShowingErrors([this] { Settings->PostChanges(); }); });
    DeviceDelete = add("DeviceDelete", "Delete", 57, nullptr);
    connect(DeviceDelete, &QAction::triggered, this, [this] { Ui::RunShowingErrors([this] { Settings->DeleteDevice(); }); });
    DeviceUndo = add("DeviceUndo", "Undo", 4, nullptr);
    connect(DeviceUndo, &QAction::triggered, this, [this] { Settings->CancelChanges(); });
    DeviceRead = add("DeviceRead", "Read", -1, &TDMPort::DeviceReadExecute);
    // Enabled stands for having a read command: DataSourceConditionDataChange sets it, and
    // lineOpened(), ParseData() and the time-out test it to choose between polling and waiting.
    // While it is disabled, trigger() does nothing.
    DeviceRead->setEnabled(false);
    PortConnectApdComPort = add("PortConnectApdComPort", "PortConnectApdComPort", -1, &TDMPort::PortConnectApdComPortExecute);
    PortDisconnectApdComPort = add("PortDisconnectApdComPort", "PortDisconnectApdComPort", -1, &TDMPort::PortDisconnectApdComPortExecute);
}

void TDMPort::createDataSources()
{
    auto make = [this](const char *name) {
        auto *source = new Data::DataSource(this);
        source->setObjectName(QLatin1String(name));
        return source;
    };
    DataSourceGeneral = make("DataSourceGeneral");
    DataSourcePort = make("DataSourcePort");
    DataSourceDataPacket = make("DataSourceDataPacket");
    DataSourceCondition = make("DataSourceCondition");
    DataSourceServer = make("DataSourceServer");
    DataSourceUDPClient = make("DataSourceUDPClient");
    connect(DataSourcePort, &Data::DataSource::dataChange, this, &TDMPort::DataSourcePortDataChange);
    connect(DataSourceDataPacket, &Data::DataSource::dataChange, this, &TDMPort::DataSourceDataPacketDataChange);
    connect(DataSourceCondition, &Data::DataSource::dataChange, this, &TDMPort::DataSourceConditionDataChange);
    connect(DataSourceUDPClient, &Data::DataSource::dataChange, this, &TDMPort::DataSourceUDPClientDataChange);
}

void TDMPort::createLookupItem()
{
    cxEditRepositoryPort = new Ui::EditRepository(this);
    auto *item = cxEditRepositoryPort->createItem(Ui::EditRepositoryItem::Kind::LookupComboBox,
                                                  QStringLiteral("cxEditRepositoryPortLookupComboBoxDeviceName"));
    item->listSource = DataSourceGeneral;
    item->keyFieldNames = QStringLiteral("name");
    item->listColumns = {Ui::EditRepositoryItem::ListColumn{QStringLiteral("description"), 0, 0, false}};
    item->listStyle = Ui::EditRepositoryItem::ListStyle::Fixed;
    item->fixedList = true;
    item->gridLines = false;
    item->immediatePost = true;
    connect(item, &Ui::EditRepositoryItem::change, this, &TDMPort::deviceChosen);
    cxEditRepositoryPortLookupComboBoxDeviceName = item;
}

void TDMPort::deviceChosen(QWidget *editor)
{
    auto *combo = qobject_cast<QComboBox *>(editor);
    if (!combo || combo->currentIndex() < 0 || !Settings->QueryGeneral->isActive())
        return;
    // The row is moved before the message goes out, so that PortConnectExecute, which WndProc runs
    // on it, reads the chosen device's settings.
    Settings->QueryGeneral->locate(QStringLiteral("name"), combo->currentData());
    post(Messages.selected);
}

void TDMPort::BindDataSources(QObject *owner)
{
    for (Data::DataSource *source : {DataSourceGeneral, DataSourcePort, DataSourceDataPacket, DataSourceCondition, DataSourceServer,
                                     DataSourceUDPClient}) {
        if (auto *target = owner->findChild<Data::DataSource *>(source->objectName(), Qt::FindDirectChildrenOnly))
            target->setDataSet(source->dataSet());
    }
}

// ---- the message window ----

void TDMPort::post(quint32 message)
{
    // Number 0 means the reader has no such message, and the window is null once the destructor
    // has deleted it.
    if (message != 0 && MessageWindow)
        Sys::PostMessage(MessageWindow, message);
}

void TDMPort::forward(quint32 message)
{
    if (NotifyWindow)
        Sys::PostMessage(NotifyWindow, message);
}

void TDMPort::WndProc(Sys::WindowMessage &message)
{
    const quint32 msg = message.msg;
    if (msg == WM_QUIT) {
        PortDisconnectExecute();
    } else if (msg == Messages.selected) {
        // The work comes before the forwarding, so the notify window hears of a selection when the
        // connect attempt has been started, and of a disconnect when the closing has been done.
        PortConnectExecute();
        forward(msg);
    } else if (msg == Messages.disconnect) {
        PortDisconnectExecute();
        forward(msg);
    } else if (msg != 0 && msg == Messages.refreshSkin) {
        // The reader has no controls of its own whose look would change.
    } else if (msg == Messages.portChanged || msg == Messages.noData || msg == Messages.data
               || (msg != 0 && (msg == Messages.connected || msg == Messages.disconnected))) {
        forward(msg);
    }
}

// ---- applying the settings rows ----

void TDMPort::applyPortColumn(const QString &column, Data::Field *field)
{
    // No else follows: the layer is remembered here and still passed on to the port below. The
    // port takes only 0 and 1, so DeviceLayer is what tells UDP (2) apart.
    if (column == QLatin1String("device_layer"))
        DeviceLayer = field->asInteger();
    // A negative time-out counts as 0, which keeps the watchdog off.
    if (column == QLatin1String("time_out"))
        TimerDataPacketTimeout->setInterval(qMax(0, field->asInteger()));
    else
        ReaderCore::ApplyPortColumn(ApdWinsockPort1, column, field);
}

void TDMPort::applyPortRow(Data::Dataset *port)
{
    static const char *const columns[] = {"device_layer", "port_name", "ip_address", "tcp_port", "mode",
                                          "baud_rate", "parity", "data_bits", "stop_bits", "time_out"};
    DeviceLayer = 0;
    for (const char *column : columns) {
        if (Data::Field *field = port->findField(QLatin1String(column)))
            applyPortColumn(QLatin1String(column), field);
    }
}

void TDMPort::DataSourcePortDataChange(Data::DataSource *source, Data::Field *field)
{
    if (!isInputState(source))
        return;
    Data::Dataset *port = source->dataSet();
    try {
        // No field means the whole row changed: a line still open belongs to the earlier settings
        // and is closed before the new ones are applied. During an edit the columns are taken one
        // at a time instead, through the part below.
        if (!field) {
            if (port->state() == Data::DatasetState::Edit)
                return;
            if (IsPortOpen())
                PortDisconnectExecute();
            applyPortRow(port);
            return;
        }
        const QString column = field->fieldName();
        if (column == QLatin1String("port_name") && IsPortOpen())
            PortDisconnectExecute();
        applyPortColumn(column, field);
        // The defaults of a new row are no change of transport.
        if (column == QLatin1String("device_layer") && port->state() != Data::DatasetState::Insert) {
            ReaderCore::ResetConnectionColumns(port, field->asInteger());
            post(Messages.portChanged);
        }
    } catch (const VdError &) {
        // A setting the port refuses now (an address while connected) is left as it was.
    }
}

void TDMPort::DataSourceDataPacketDataChange(Data::DataSource *source, Data::Field *field)
{
    if (!isInputState(source))
        return;
    const Data::Dataset *packet = source->dataSet();
    const QString column = field ? field->fieldName() : QString();
    // Both markers are worked out in copies first. If one is malformed, the markers, length,
    // positions and framer stay as they were, and the message is kept in FramingError and
    // signalled.
    QString startMarker = StartMarker;
    QString endMarker = EndMarker;
    try {
        if (!field || column == QLatin1String("start_string"))
            startMarker = CtrlStrToStr(textOf(packet, "start_string"));
        if (!field || column == QLatin1String("end_string"))
            endMarker = CtrlStrToStr(textOf(packet, "end_string"));
    } catch (const CtrlStrError &error) {
        FramingError = error.message();
        emit framingRefused(FramingError);
        return;
    }
    FramingError.clear();
    StartMarker = startMarker;
    EndMarker = endMarker;
    if (!field || column == QLatin1String("length"))
        PacketLength = integerOf(packet, "length");
    if (!field || column == QLatin1String("start_condition"))
        StartPosition = integerOf(packet, "start_condition");
    if (!field || column == QLatin1String("end_condition"))
        EndPosition = integerOf(packet, "end_condition");
    ReaderCore::ConfigureFramer(ApdDataPacket1, PacketLength, EndMarker);
}

void TDMPort::DataSourceConditionDataChange(Data::DataSource *source, Data::Field *field)
{
    // The read command is collected from settled rows, so a change of a single column or a row
    // still being edited is passed over. Nothing is sent here; the new command goes out with the
    // next read.
    if (field || source->state() != Data::DatasetState::Browse)
        return;
    ReadCommand = Settings->CollectReadCommand();
    DeviceRead->setEnabled(!ReadCommand.isEmpty());
}

void TDMPort::DataSourceUDPClientDataChange(Data::DataSource *source, Data::Field *field)
{
    ReaderCore::ApplyUdpClientRow(UDPClient1, source, field);
}

// ---- connecting ----

bool TDMPort::IsPortOpen() const
{
    if (DeviceLayer == 2)
        return UDPServer1->isActive();
    return ApdWinsockPort1->isOpen();
}

void TDMPort::PortConnectExecute()
{
    // Called as a plain method, not by the timer: it clears the last texts and posts noData, so
    // that a connect starts from an empty state.
    TimerDataPacketTimeoutTimer();
    if (DeviceLayer == 2) {
        bool ok = false;
        // The port is kept as text: 7777 with spaces around it gives 7777, and text that is no
        // number gives 0, which in a bind leaves the choice of port to the system.
        const int port = ApdWinsockPort1->socketPort().trimmed().toInt(&ok);
        UDPServer1->setBinding(ApdWinsockPort1->socketAddress(), quint16(ok ? port : 0));
        // UniqueConnection keeps a second connect without a disconnect from queuing each datagram
        // twice. The connection is made before the listen, so a port won later by HeldPortRetry is
        // heard without further wiring.
        connect(UDPServer1, &Ports::UdpServer::datagram, this, &TDMPort::UDPServer1UDPRead, Qt::UniqueConnection);
        QString refusal;
        if (!ReaderCore::ListenForDatagrams(UDPServer1, Settings->GetDeviceName(), &refusal)) {
            // Another program holds the port (a second copy of this one, say): told as a serial
            // port held is, and asked for again each second until it is free.
            tellDevicePortHeld(refusal);
            HeldPortRetry->start();
        } else {
            lineOpened();
        }
    } else {
        PortConnectApdComPort->trigger();
    }
    DeviceName = Settings->GetDeviceName();
    // The port must be set before ServeStatusPage(), which listens on it. This part also runs when
    // the device line did not open, so the status page does not depend on the device.
    IdTCPServer1->setDefaultPort(quint16(Settings->GetServerPort()));
    // A status page port another program holds is told once; the server asks for it again
    // without a word and serves the page once it is free.
    QString refusal;
    if (!ReaderCore::ServeStatusPage(IdTCPServer1, DeviceName, &refusal))
        tellListenRefusal(refusal);
    const Data::Dataset *client = Settings->QueryUDPClient;
    if (client->isActive() && !client->isEmpty() && integerOf(client, "enabled") != 0) {
        try {
            UDPClient1->setActive(true);
        } catch (const VdError &) {
            // Without a destination the packets are not echoed.
        }
    }
}

bool TDMPort::comNumberIsZero() const
{
    return DeviceLayer != 0 || ApdWinsockPort1->serialDevice().isEmpty();
}

// The open attempt ends with the connected message of the readers that have one, whether the
// port opened or not.
void TDMPort::PortConnectApdComPortExecute()
{
    // Runs at each way out, the early return included, and even while an open is still under way
    // beside the window. For a reader without this message, post() drops the 0.
    auto attempted = qScopeGuard([this] { post(Messages.connected); });
    if (DeviceLayer != 1 && (DeviceLayer != 0 || ApdWinsockPort1->serialDevice().isEmpty()))
        return;
    // A failure at once is told once the wait cursor is gone; one that ends beside the window
    // is told when it ends.
    auto failure = std::make_shared<std::optional<Ports::PortError>>();
    // Shared, because the callback can outlive this call: an open beside the window may end after
    // the method has returned. While waiting is true, an error is put in failure for the lines
    // below; later the callback reports it itself.
    auto waiting = std::make_shared<bool>(true);
    {
        WaitCursor wait;
        try {
            OpenTellingFailure(ApdWinsockPort1, this, [this, failure, waiting](const Ports::PortError &error) {
                if (*waiting)
                    *failure = error;
                else
                    reportOpenFailure(error);
            });
        } catch (const VdError &) {
            // Any other failure leaves the port closed without a word.
        }
    }
    *waiting = false;
    if (*failure)
        reportOpenFailure(**failure);
    // A card or pass reader waits for its device for as long as it is connected: a serial line
    // that is not there now, or goes later, is opened again when it comes (the failure was said
    // once, above).
    if (DeviceLayer == 0)
        SerialLineReopener->setWanted(true);
    // A TCP port to listen on that another program holds (a second copy of this one, say) is
    // asked for again each second, without a word, until it is free.
    if (listensForTheDevice() && !ApdWinsockPort1->isOpen())
        HeldPortRetry->start();
    // An open under way beside the window has no line yet: it is there when the open ends.
    if (ApdWinsockPort1->isOpening())
        WhenOpenEnds(ApdWinsockPort1, this, [this](bool opened) {
            if (opened)
                lineOpened();
        });
    else if (ApdWinsockPort1->isOpen())
        lineOpened();
}

void TDMPort::lineOpened()
{
    // A first open, a reopened line and a held port that came free all end here. lineCameBack()
    // goes first, so a listener of LineOpened finds the earlier failure forgotten, and the next
    // one is told anew. With a read command the device is asked after the delay, and
    // DeviceReadExecute starts the watchdog; without one the watchdog starts now.
    lineCameBack();
    emit LineOpened();
    if (DeviceRead->isEnabled())
        TimerSendStringCmdRead->start();
    else
        startWatchdog();
}

bool TDMPort::listensForTheDevice() const
{
    return DeviceLayer == 1 && ApdWinsockPort1->socketMode() == Ports::SocketMode::Server;
}

// A held UDP or TCP port asked for again; had, the device is heard.
void TDMPort::askForTheHeldPortAgain()
{
    if (DeviceLayer == 2) {
        // No refusal string is passed, so a failed try is silent and the timer stays on. The
        // binding and the datagram connection are still those PortConnectExecute made.
        if (ReaderCore::ListenForDatagrams(UDPServer1, DeviceName)) {
            HeldPortRetry->stop();
            lineOpened();
        }
        return;
    }
    // Since the timer was started, the settings may have moved to another transport or mode, or
    // the port may have been opened another way; the asking then ends.
    if (!listensForTheDevice() || ApdWinsockPort1->isOpen()) {
        HeldPortRetry->stop();
        return;
    }
    try {
        ApdWinsockPort1->open();
    } catch (const Ports::PortError &) {
        return;
    }
    HeldPortRetry->stop();
    if (ApdWinsockPort1->isOpen())
        lineOpened();
}

QString TDMPort::openFailureText(const Ports::PortError &error, bool withFreePorts) const
{
    // A listening reader failed on its own TCP port, so the text names that port and not a serial
    // one, and withFreePorts has no effect.
    if (listensForTheDevice())
        return ReaderCore::ListenFailureText(Settings->GetDeviceName(), QStringLiteral("TCP"), ApdWinsockPort1->socketPortNumber(),
                                             error.kind() == Ports::PortError::Kind::AlreadyOpen, error.message());
    return ReaderCore::PortOpenErrorText(error.kind(), Settings->GetDeviceName(), Settings->GetPortName(), withFreePorts);
}

void TDMPort::reportOpenFailure(const Ports::PortError &error)
{
    const QString message = openFailureText(error, true);
    ReaderCore::ShowAlert(dxAlertWindowManager1, DeviceName, message);
    Ui::MessageDlg(message, Ui::MsgDlgType::Error, Ui::mbOK);
}

void TDMPort::tellListenRefusal(const QString &text)
{
    ReaderCore::ShowAlert(dxAlertWindowManager1, Settings->GetDeviceName(), text);
    Ui::MessageDlg(text, Ui::MsgDlgType::Error, Ui::mbOK);
}

void TDMPort::showSocketAlert(const QString &text)
{
    ReaderCore::ShowAlert(dxAlertWindowManager1, DeviceName, text);
}

void TDMPort::PortDisconnectExecute()
{
    // The timers stop first, so that none of them sends a command, reports silence or asks for the
    // port again while the line is being closed.
    TimerSendStringCmdRead->stop();
    TimerDataPacketTimeout->stop();
    HeldPortRetry->stop();
    try {
        // Asks the listener itself and not DeviceLayer, which may already name the new transport
        // when the row was changed while UDP was active.
        if (UDPServer1->isActive()) {
            disconnect(UDPServer1, &Ports::UdpServer::datagram, this, &TDMPort::UDPServer1UDPRead);
            UDPServer1->setBinding(QStringLiteral("0.0.0.0"), 9);
            UDPServer1->setActive(false);
        } else {
            PortDisconnectApdComPort->trigger();
        }
    } catch (const VdError &) {
        // Closing goes on with the servers.
    }
    // A separate try, so that an error in closing the device line does not keep the status page
    // and the UDP echo from being closed.
    try {
        // Also ends the asking for a port that was held.
        IdTCPServer1->setActive(false);
        IdTCPServer1->setDefaultPort(0);
        UDPClient1->setActive(false);
    } catch (const VdError &) {
        // What does not close now is closed by the next connect.
    }
    ReceiveList.clear();
    DeviceName.clear();
    LastRawText.clear();
    DisplayText.clear();
    post(Messages.disconnected);
}

void TDMPort::PortDisconnectApdComPortExecute()
{
    // The wish is withdrawn before the close, so that the reopener does not bring back a line
    // closed on purpose.
    SerialLineReopener->setWanted(false);
    ApdWinsockPort1->close();
}

// ---- receiving ----

void TDMPort::queuePacket(const QString &text)
{
    ReceiveList.append(text);
    post(Messages.data);
}

void TDMPort::ApdDataPacket1StringPacket(const QByteArray &packet)
{
    if (QCoreApplication::closingDown() || !MessageWindow || packet.isEmpty())
        return;
    // Latin-1 maps each byte to the character of the same code and back, so ParseData can echo the
    // bytes unchanged and DropWaitingInput can return them.
    queuePacket(QString::fromLatin1(packet));
}

void TDMPort::ApdDataPacket1Timeout(const QByteArray &collected)
{
    // What came before the time-out counts as a packet, even without its end marker. The framer is
    // switched on again afterwards for the next one.
    if (MessageWindow)
        queuePacket(QString::fromLatin1(collected));
    ApdDataPacket1->setEnabled(true);
}

void TDMPort::UDPServer1UDPRead(const QByteArray &datagram)
{
    if (MessageWindow)
        queuePacket(QString::fromLatin1(datagram));
}

QString TDMPort::PopData()
{
    // Hands out the newest packet first: after A and B it returns B, then A. An empty list gives a
    // null string, as when a disconnect cleared it after the data message was posted.
    return ReceiveList.isEmpty() ? QString() : ReceiveList.takeLast();
}

QByteArray TDMPort::DropWaitingInput()
{
    QByteArray dropped = ApdWinsockPort1->takeWaitingInput();
    for (const QString &packet : std::as_const(ReceiveList))
        dropped += packet.toLatin1();
    ReceiveList.clear();
    return dropped;
}

int TDMPort::cutLength(int, int endMarkerPosition) const
{
    // The end position serves as a length counted from the start marker: markers at 3 and 10 give
    // up to ten characters, from the third on. TDMCardReader2 overrides this with a tighter cut.
    return endMarkerPosition;
}

QString TDMPort::ParseData(const QString &raw)
{
    if (UDPClient1->isActive()) {
        try {
            UDPClient1->send(raw.toLatin1());
        } catch (const VdError &) {
            // The echo is a courtesy to listeners; the parse goes on without it.
        }
    }
    LastRawText = raw;
    // With S and E as markers, SxS1234E gives s = 1 and e = 8; the search back from index 8 - 1 -
    // 1 = 6 finds the S at index 2, so s becomes 3. The search begins one marker length before the
    // end marker, so that the start marker found there does not overlap it.
    int s = markerPosition(raw, StartMarker);
    const int e = markerPosition(raw, EndMarker);
    // A burst of noise on the line (a broken swipe) runs into the next packet, which begins at the
    // last start marker before the end marker: the packet is read from there, so that the noise
    // costs no read.
    if (s > 0 && e > s)
        s = qMax(s, int(raw.lastIndexOf(StartMarker, e - 1 - StartMarker.size())) + 1);
    QString result;
    // Positions count from 1 at the start marker itself, so a start below 2 or an end before the
    // start gives no usable cut. The whole text is then taken and trimmed, from the start marker
    // on when noise came before it.
    if (s < 1 || e <= s || StartPosition < 2 || EndPosition < StartPosition) {
        result = trimControls(s > 1 && e > s ? raw.mid(s - 1) : raw);
    } else {
        const QString cut = raw.mid(s - 1, cutLength(s, e));
        // Both positions are included: 2 and 5 take 5 - 2 + 1 = 4 characters, so S1234E gives
        // 1234.
        result = cut.mid(StartPosition - 1, EndPosition - StartPosition + 1);
    }
    if (DeviceRead->isEnabled())
        TimerSendStringCmdRead->start();
    else
        restartWatchdog();
    return result;
}

// ---- polling and the watchdog ----

// A time-out of 0 keeps the watchdog from ever firing.
void TDMPort::startWatchdog()
{
    if (TimerDataPacketTimeout->interval() > 0)
        TimerDataPacketTimeout->start();
}

void TDMPort::restartWatchdog()
{
    // The stop is needed when the time-out has become 0: startWatchdog() then leaves the timer
    // alone, and an earlier run must not go on.
    TimerDataPacketTimeout->stop();
    startWatchdog();
}

void TDMPort::TimerSendStringCmdReadTimer()
{
    DeviceRead->trigger();
    TimerSendStringCmdRead->stop();
}

void TDMPort::DeviceReadExecute()
{
    if (!ApdWinsockPort1->isOpen())
        return;
    ApdWinsockPort1->write(ReadCommand.toLatin1());
    restartWatchdog();
}

void TDMPort::TimerDataPacketTimeoutTimer()
{
    // Silence clears the texts the status page shows and asks the device again if there is a read
    // command. For TCP, UDP or a reader without a serial device the watchdog stops after this
    // round, until a packet, a command or a new connect starts it again.
    LastRawText.clear();
    DisplayText.clear();
    if (DeviceRead->isEnabled())
        TimerSendStringCmdRead->start();
    if (comNumberIsZero())
        TimerDataPacketTimeout->stop();
    post(Messages.noData);
}

// ---- the status page ----

QString TDMPort::GetIPAddressText() const
{
    // The number added is the status page's port, not the device's, and it shows only while the
    // device line is open.
    TDMSystem system;
    QString address = system.JvComputerInfoEx1.LocalIPAddress();
    if (IsPortOpen())
        address += QStringLiteral(":%1").arg(Settings->GetServerPort());
    return address;
}

QByteArray TDMPort::StatusPage() const
{
    // The values are given by position, so their order must stay that of the fields of
    // StatusPageValues.
    return ReaderCore::StatusPage({DeviceName, DisplayText, LastRawText, GetIPAddressText(), UpdateInterval});
}
