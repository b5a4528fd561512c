#include "Devices/Scale/DMScale.h"

#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <utility>

#include "Database/Lookups/DMLookupTables.h"
#include "Database/Lookups/ShownWeightUnit.h"
#include "Devices/Scale/DMScaleSettings.h"
#include "Devices/LineReopener.h"
#include "Devices/PortOpening.h"
#include "Devices/Packethelpers.h"
#include "Devices/Porthelpers.h"
#include "Devices/ReaderCore.h"
#include "Devices/Scale/ScaleFields.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Ports/DataPacket.h"
#include "Platform/Ports/Port.h"
#include "Platform/Ports/RequestServer.h"
#include "Platform/Ports/UdpServer.h"
#include "Platform/Ui/Core/ActionList.h"
#include "Platform/Ui/Core/ActionRoutine.h"
#include "Platform/Ui/Dialogs/AlertWindow.h"
#include "Platform/Ui/DataControls/EditRepository.h"
#include "Platform/Ui/Controls/Gauge.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"

using namespace ScaleFields;


TDMScale::TDMScale(QObject *owner, Ui::GaugeScale *gaugeScale, QWidget *logControl, TDMScaleSettings *keptSettings)
    : QObject(owner), GaugeScale(gaugeScale), LogControl(logControl)
{
    setObjectName(QStringLiteral("DMScale"));
    ApdWinsockPort1 = new Ports::Port(this);
    ApdWinsockPort1->setObjectName(QStringLiteral("ApdWinsockPort1"));
    SerialLineReopener = new LineReopener(ApdWinsockPort1, this);
    ApdWinsockPort1->setSocketPort(QStringLiteral("telnet"));
    UDPServer1 = new Ports::UdpServer(this);
    UDPServer1->setObjectName(QStringLiteral("UDPServer1"));
    UDPServer1->setBinding(QStringLiteral("0.0.0.0"), 9);
    ApdDataPacket1 = new Ports::DataPacket(this);
    ApdDataPacket1->setObjectName(QStringLiteral("ApdDataPacket1"));
    ApdDataPacket1->setPort(ApdWinsockPort1);
    ApdDataPacket1->setFraming(0, QByteArray("\n"));
    UDPClient1 = new Ports::UdpClient(this);
    UDPClient1->setObjectName(QStringLiteral("UDPClient1"));
    TimerSendStringCmdRead = new QTimer(this);
    TimerSendStringCmdRead->setObjectName(QStringLiteral("TimerSendStringCmdRead"));
    TimerSendStringCmdRead->setInterval(ReadCommandDelay);
    TimerSendStringCmdRead->setSingleShot(true);
    TimerDataPacketTimeout = new QTimer(this);
    TimerDataPacketTimeout->setObjectName(QStringLiteral("TimerDataPacketTimeout"));
    TimerDataPacketTimeout->setInterval(1000);
    dxAlertWindowManager1 = new Ui::AlertWindowManager(this);
    dxAlertWindowManager1->setDisplayTime(2000);
    QFont captionFont(QStringLiteral("Segoe UI"));
    captionFont.setPixelSize(13);
    captionFont.setBold(true);
    dxAlertWindowManager1->setCaptionFont(captionFont);
    QFont textFont(QStringLiteral("Segoe UI"));
    textFont.setPixelSize(11);
    dxAlertWindowManager1->setTextFont(textFont);

    connect(ApdDataPacket1, &Ports::DataPacket::stringPacket, this, &TDMScale::ApdDataPacket1StringPacket);
    connect(ApdDataPacket1, &Ports::DataPacket::timeout, this, &TDMScale::ApdDataPacket1Timeout);
    connect(TimerSendStringCmdRead, &QTimer::timeout, this, &TDMScale::TimerSendStringCmdReadTimer);
    connect(TimerDataPacketTimeout, &QTimer::timeout, this, &TDMScale::dataPacketTimedOut);
    connect(ApdWinsockPort1, &Ports::Port::socketConnected, this, [this] {
        showNotice(QStringLiteral("%1:%2 is open").arg(ApdWinsockPort1->socketAddress(), ApdWinsockPort1->socketPort()));
    });
    connect(ApdWinsockPort1, &Ports::Port::socketDisconnected, this, [this] {
        showNotice(QStringLiteral("%1:%2 is closed").arg(ApdWinsockPort1->socketAddress(), ApdWinsockPort1->socketPort()));
    });
    connect(ApdWinsockPort1, &Ports::Port::dataReceived, this, [this] { LastDataNanoseconds = ApdWinsockPort1->lastByteNanoseconds(); });

    createActions();
    createSharing();
    Settings = keptSettings ? keptSettings : new TDMScaleSettings(nullptr);
    Port = ApdWinsockPort1;
    createDataSources();
    createLookupItem();

    MessageWindow = new QObject(this);
    MessageWindow->setObjectName(QStringLiteral("MessageWindow"));
    Sys::InstallMessageMap(MessageWindow, [this](Sys::WindowMessage &message) { WndProc(message); });
}

TDMScale::~TDMScale()
{
    PortDisconnectExecute();
    delete MessageWindow;
    MessageWindow = nullptr;
    cxEditRepositoryScaleLookupComboBoxScaleName->listSource = nullptr;
    for (Data::DataSource *source : dataSources())
        source->setDataSet(nullptr);
    StringWaiting = false;
    ManualWeight.reset();
    delete Settings;
    Settings = nullptr;
}

TDMScaleSettings *TDMScale::ReleaseSettings()
{
    for (Data::DataSource *source : dataSources())
        source->setDataSet(nullptr);
    return std::exchange(Settings, nullptr);
}

void TDMScale::createActions()
{
    ActionList1 = new Ui::ActionList(QStringLiteral("ActionList1"), this);
    auto add = [this](const char *name, const char *caption, const char *hint, int image, void (TDMScale::*slot)()) {
        QAction *action = ActionList1->add(QLatin1String(name), QLatin1String(caption), QLatin1String(hint), image);
        if (slot)
            connect(action, &QAction::triggered, this, slot);
        return action;
    };
    PortConnect = add("PortConnect", "PortConnect", "", 39, &TDMScale::PortConnectExecute);
    PortDisconnect = add("PortDisconnect", "PortDisconnect", "", 40, &TDMScale::PortDisconnectExecute);
    PortConnectApdComPort = add("PortConnectApdComPort", "PortConnectApdComPort", "", -1, &TDMScale::PortConnectApdComPortExecute);
    PortDisconnectApdComPort = add("PortDisconnectApdComPort", "PortDisconnectApdComPort", "", -1, &TDMScale::PortDisconnectApdComPortExecute);
    LogControlClear = add("LogControlClear", "LogControlClear", "Clear Scale data", 3, &TDMScale::LogControlClearExecute);
    LogControlEnabled = ActionList1->add(QStringLiteral("LogControlEnabled"), QStringLiteral("LogControlEnabled"));
    LogControlCopyToClipboard = add("LogControlCopyToClipboard", "LogControlCopyToClipboard", "Copy Scale data to Clipboard", 29,
                                    &TDMScale::LogControlCopyToClipboardExecute);
    ScaleNew = add("ScaleNew", "New", "", 37, &TDMScale::ScaleNewExecute);
    // A save or delete the database refuses raises: triggered (the settings page's own buttons
    // trigger them), its error is shown here rather than passed through the toolkit's signal code.
    ScaleSave = add("ScaleSave", "Save", "", 32, nullptr);
    Ui::ConnectShowingErrors(ScaleSave, this, &TDMScale::ScaleSaveExecute);
    ScaleDelete = add("ScaleDelete", "Delete", "", 57, nullptr);
    Ui::ConnectShowingErrors(ScaleDelete, this, &TDMScale::ScaleDeleteExecute);
    ScaleUndo = add("ScaleUndo", "Undo", "", 4, &TDMScale::ScaleUndoExecute);
    ScaleManualWeightClear = add("ScaleManualWeightClear", "ScaleManualWeightClear", "", -1, &TDMScale::ScaleManualWeightClearExecute);
    ScaleManualWeightEnter = add("ScaleManualWeightEnter", "ScaleManualWeightEnter", "", -1, &TDMScale::ScaleManualWeightEnterExecute);
    ScaleLockWeight = add("ScaleLockWeight", "ScaleLockWeight", "Lock Weight", 134, &TDMScale::ScaleLockWeightExecute);
    ScaleLockWeight->setCheckable(true);
    ScaleRead = add("ScaleRead", "Read", "", -1, &TDMScale::ScaleReadExecute);
    ScaleZero = add("ScaleZero", "Zero", "", -1, &TDMScale::ScaleZeroExecute);
    ScaleGrossNet = add("ScaleGrossNet", "Gross/Net", "", -1, &TDMScale::ScaleGrossNetExecute);
    ScaleTare = add("ScaleTare", "Tare", "", -1, &TDMScale::ScaleTareExecute);
    ScaleUnits = add("ScaleUnits", "Units", "", -1, &TDMScale::ScaleUnitsExecute);
    ActionSkinForm = add("ActionSkinForm", "ActionSkinForm", "", -1, &TDMScale::ActionSkinFormExecute);
    for (QAction *command : {ScaleRead, ScaleZero, ScaleGrossNet, ScaleTare, ScaleUnits})
        command->setEnabled(false);
}

void TDMScale::createDataSources()
{
    auto make = [this](const char *name, Data::Dataset *dataset, bool enabled) {
        auto *source = new Data::DataSource(this);
        source->setObjectName(QLatin1String(name));
        source->setEnabled(enabled);
        source->setDataSet(dataset);
        return source;
    };
    DataSourceScaleGeneral = make("DataSourceScaleGeneral", Settings->QueryScaleGeneral, false);
    DataSourceScalePort = make("DataSourceScalePort", Settings->QueryScalePort, false);
    DataSourceScaleDisplay = make("DataSourceScaleDisplay", Settings->QueryScaleDisplay, false);
    DataSourceScaleDataPacket = make("DataSourceScaleDataPacket", Settings->QueryScaleDataPacket, false);
    DataSourceScaleCondition = make("DataSourceScaleCondition", Settings->QueryScaleCondition, false);
    DataSourceScaleServer = make("DataSourceScaleServer", Settings->QueryScaleServer, true);
    DataSourceScaleUDPClient = make("DataSourceScaleUDPClient", nullptr, true);
    DataSourceScaleDisplayAnimation = make("DataSourceScaleDisplayAnimation", Settings->QueryScaleDisplayAnimation, true);
    DataSourceScaleRemoteDisplayPort = make("DataSourceScaleRemoteDisplayPort", Settings->QueryScaleRemoteDisplayPort, true);
    DataSourceScaleDisplayCaption = make("DataSourceScaleDisplayCaption", Settings->QueryScaleDisplayCaption, true);
    DataSourceScaleDisplayLayout = make("DataSourceScaleDisplayLayout", Settings->QueryScaleDisplayLayout, true);

    connect(DataSourceScalePort, &Data::DataSource::dataChange, this, &TDMScale::DataSourceScalePortDataChange);
    connect(DataSourceScaleDataPacket, &Data::DataSource::dataChange, this, &TDMScale::DataSourceScaleDataPacketDataChange);
    connect(DataSourceScaleCondition, &Data::DataSource::dataChange, this, &TDMScale::DataSourceScaleConditionDataChange);
    connect(DataSourceScaleUDPClient, &Data::DataSource::dataChange, this, &TDMScale::DataSourceScaleUDPClientDataChange);
    connect(DataSourceScaleRemoteDisplayPort, &Data::DataSource::dataChange, this, &TDMScale::DataSourceScaleRemoteDisplayPortDataChange);
    connect(DataSourceScaleDisplay, &Data::DataSource::dataChange, this, &TDMScale::DataSourceScaleDisplayDataChange);
    connect(DataSourceScaleDisplayCaption, &Data::DataSource::dataChange, this, &TDMScale::DataSourceScaleDisplayCaptionDataChange);
    // Bound last, so that its first report applies the row.
    DataSourceScaleUDPClient->setDataSet(Settings->QueryScaleUDPClient);
    DataSourceScaleUDPClientDataChange(DataSourceScaleUDPClient, nullptr);
    DataSourceScaleRemoteDisplayPortDataChange(DataSourceScaleRemoteDisplayPort, nullptr);
    DataSourceScaleDisplayCaptionDataChange(DataSourceScaleDisplayCaption, nullptr);
}

void TDMScale::createLookupItem()
{
    cxEditRepository1 = new Ui::EditRepository(this);
    auto *item = cxEditRepository1->createItem(Ui::EditRepositoryItem::Kind::LookupComboBox,
                                               QStringLiteral("cxEditRepositoryScaleLookupComboBoxScaleName"));
    item->listSource = DataSourceScaleGeneral;
    item->keyFieldNames = QStringLiteral("name");
    item->listColumns = {Ui::EditRepositoryItem::ListColumn{QStringLiteral("description"), 0, 0, false}};
    item->listStyle = Ui::EditRepositoryItem::ListStyle::Fixed;
    item->fixedList = true;
    item->gridLines = false;
    connect(item, &Ui::EditRepositoryItem::change, this, &TDMScale::scaleChosen);
    cxEditRepositoryScaleLookupComboBoxScaleName = item;
}

void TDMScale::scaleChosen(QWidget *editor)
{
    auto *combo = qobject_cast<QComboBox *>(editor);
    if (!combo || combo->currentIndex() < 0 || !Settings->QueryScaleGeneral->isActive())
        return;
    Settings->QueryScaleGeneral->locate(QStringLiteral("name"), combo->currentData());
    Sys::PostMessage(MessageWindow, WM_SCALE_SELECTED);
}

QList<Data::DataSource *> TDMScale::dataSources() const
{
    return {DataSourceScaleDisplay, DataSourceScalePort, DataSourceScaleGeneral, DataSourceScaleDataPacket, DataSourceScaleCondition,
            DataSourceScaleServer, DataSourceScaleUDPClient, DataSourceScaleRemoteDisplayPort, DataSourceScaleDisplayAnimation,
            DataSourceScaleDisplayCaption, DataSourceScaleDisplayLayout};
}

void TDMScale::EnableDataSources()
{
    for (Data::DataSource *source : dataSources())
        source->setEnabled(true);
}

void TDMScale::DisableDataSources()
{
    for (Data::DataSource *source : dataSources())
        source->setEnabled(false);
}

// ---- the message window ----

void TDMScale::forward(quint32 message)
{
    if (NotifyWindow)
        Sys::PostMessage(NotifyWindow, message);
}

void TDMScale::WndProc(Sys::WindowMessage &message)
{
    switch (message.msg) {
    case WM_SCALE_NO_DATA: forward(message.msg); break;
    case WM_SCALE_WEIGHT:
        UpdateWeight();
        if (!WeightLocked)
            forward(message.msg);
        break;
    case WM_SCALE_SELECTED:
        PortConnectExecute();
        forward(message.msg);
        break;
    case WM_SCALE_DISCONNECT: PortDisconnectExecute(); break;
    case WM_SCALE_CONNECTED:
    case WM_SCALE_STATUS: forward(message.msg); break;
    default: break;
    }
}

// ---- selecting a scale ----

void TDMScale::takeOverConditions()
{
    StatusGross = Settings->StatusGross;
    StatusMotion = Settings->StatusMotion;
    StatusNegative = Settings->StatusNegative;
    StatusUnits = Settings->StatusUnits;
    StatusGrossPosition = Settings->StatusGrossPosition;
    StatusMotionPosition = Settings->StatusMotionPosition;
    StatusNegativePosition = Settings->StatusNegativePosition;
    StatusUnitsPosition = Settings->StatusUnitsPosition;
    StatusMarkersRequired = Settings->StatusMarkersRequired;
    CommandZero = Settings->CommandZero;
    CommandGrossNet = Settings->CommandGrossNet;
    CommandTare = Settings->CommandTare;
    CommandUnits = Settings->CommandUnits;
    CommandRead = Settings->CommandRead;
    ScaleZero->setEnabled(!CommandZero.isEmpty());
    ScaleGrossNet->setEnabled(!CommandGrossNet.isEmpty());
    ScaleTare->setEnabled(!CommandTare.isEmpty());
    ScaleUnits->setEnabled(!CommandUnits.isEmpty());
    ScaleRead->setEnabled(!CommandRead.isEmpty());
    prepareParser();
}

void TDMScale::SetScaleName(const QString &name)
{
    ScaleName = name;
    if (name.isEmpty())
        return;
    Settings->EnsureScale(name);
    takeOverConditions();
    UpdateInterval = Settings->GetServerUpdateInterval();
    PortConnectExecute();
}

// ---- applying the settings rows ----

void TDMScale::setLayerOfPort(int layer)
{
    if (layer == 0)
        ApdWinsockPort1->setDeviceLayer(Ports::DeviceLayer::Serial);
    else if (layer == 1)
        ApdWinsockPort1->setDeviceLayer(Ports::DeviceLayer::Socket);
    DeviceLayer = layer;
}

void TDMScale::applyPortColumn(const QString &column, Data::Field *field)
{
    if (column == QLatin1String("device_layer"))
        setLayerOfPort(field->asInteger());
    else if (column == QLatin1String("time_out"))
        TimerDataPacketTimeout->setInterval(qMax(1, field->asInteger()));
    else if (column == QLatin1String("delay_after_port_close"))
        m_delayAfterPortClose = field->asInteger();
    else
        ReaderCore::ApplyPortColumn(ApdWinsockPort1, column, field);
}

void TDMScale::applyPortRow(Data::Dataset *port)
{
    static const char *const columns[] = {"device_layer", "port_name", "ip_address", "tcp_port", "mode", "baud_rate",
                                          "parity", "data_bits", "stop_bits", "time_out", "delay_after_port_close"};
    for (const char *column : columns) {
        if (Data::Field *field = port->findField(QLatin1String(column)))
            applyPortColumn(QLatin1String(column), field);
    }
}

void TDMScale::DataSourceScalePortDataChange(Data::DataSource *source, Data::Field *field)
{
    if (!isInputState(source))
        return;
    Data::Dataset *port = source->dataSet();
    if (!field) {
        if (port->state() == Data::DatasetState::Edit)
            return;
        if (IsPortOpen())
            PortDisconnectExecute();
        applyPortRow(port);
        return;
    }
    const QString column = field->fieldName();
    if (column == QLatin1String("port_name")) {
        if (IsPortOpen())
            PortDisconnectExecute();
        applyPortColumn(column, field);
    } else if (column == QLatin1String("device_layer")) {
        const int layer = field->asInteger();
        setLayerOfPort(layer);
        ReaderCore::ResetConnectionColumns(port, layer);
    } else {
        applyPortColumn(column, field);
    }
}

void TDMScale::DataSourceScaleDataPacketDataChange(Data::DataSource *source, Data::Field *field)
{
    if (!isInputState(source))
        return;
    const Data::Dataset *packet = source->dataSet();
    const QString column = field ? field->fieldName() : QString();
    if (!field || column == QLatin1String("start_string"))
        StartString = CtrlStrToStr(textOf(packet, "start_string"));
    if (!field || column == QLatin1String("end_string"))
        EndString = CtrlStrToStr(textOf(packet, "end_string"));
    if (!field || column == QLatin1String("length"))
        PacketLength = integerOf(packet, "length");
    if (!field || column == QLatin1String("start_condition"))
        StartCondition = integerOf(packet, "start_condition");
    if (!field || column == QLatin1String("end_condition"))
        EndCondition = integerOf(packet, "end_condition");
    prepareParser();

    ReaderCore::ConfigureFramer(ApdDataPacket1, PacketLength, EndString);
}

void TDMScale::DataSourceScaleConditionDataChange(Data::DataSource *source, Data::Field *field)
{
    if (field || source->state() != Data::DatasetState::Browse)
        return;
    takeOverConditions();
}

void TDMScale::DataSourceScaleUDPClientDataChange(Data::DataSource *source, Data::Field *field)
{
    ReaderCore::ApplyUdpClientRow(UDPClient1, source, field);
}

// ---- connecting ----

bool TDMScale::IsPortOpen() const
{
    if (DeviceLayer == 2)
        return UDPServer1->isActive();
    return Port && Port->isOpen();
}

void TDMScale::PortConnectExecute()
{
    TimerDataPacketTimeoutTimer();
    RemoteDisplayPortConnectExecute();
    if (Settings->GetDeviceLayer() == 2) {
        bool ok = false;
        const int port = ApdWinsockPort1->socketPort().trimmed().toInt(&ok);
        UDPServer1->setBinding(ApdWinsockPort1->socketAddress(), quint16(ok ? port : 0));
        connect(UDPServer1, &Ports::UdpServer::datagram, this, &TDMScale::UDPServer1UDPRead, Qt::UniqueConnection);
        QString refusal;
        if (!ReaderCore::ListenForDatagrams(UDPServer1, Settings->GetScaleName(), &refusal)) {
            // Another program holds the port (a second copy of this one, say): told as a serial
            // port held is, and asked for again at each time-out until it is free.
            showNotice(refusal);
            Ui::MessageDlg(refusal, Ui::MsgDlgType::Error, Ui::mbOK);
            TimerDataPacketTimeout->start();
        }
    } else {
        PortConnectApdComPortExecute();
    }
    ScaleName = Settings->GetScaleName();
    IdTCPServer1->setDefaultPort(quint16(Settings->GetServerPort()));
    // A status page port another program holds (a second copy of this one, say) is told once;
    // the server asks for it again without a word and serves the page once it is free.
    QString refusal;
    if (!ReaderCore::ServeStatusPage(IdTCPServer1, ScaleName, &refusal)) {
        showNotice(refusal);
        Ui::MessageDlg(refusal, Ui::MsgDlgType::Error, Ui::mbOK);
    }
    if (Settings->QueryScaleUDPClient->isActive() && !Settings->QueryScaleUDPClient->isEmpty()
        && integerOf(Settings->QueryScaleUDPClient, "enabled") != 0) {
        try {
            UDPClient1->setActive(true);
        } catch (const VdError &) {
            // Without a destination the strings are not re-sent.
        }
    }
    Sys::PostMessage(MessageWindow, WM_SCALE_CONNECTED);
}

void TDMScale::PortConnectApdComPortExecute()
{
    const bool serialChosen = !ApdWinsockPort1->serialDevice().isEmpty();
    if (DeviceLayer == 1 || (DeviceLayer == 0 && serialChosen)) {
        OpenTellingFailure(ApdWinsockPort1, this, [this](const Ports::PortError &error) { reportPortError(error); });
        if (ApdWinsockPort1->isOpen()) {
            if (ScaleRead->isEnabled())
                TimerSendStringCmdRead->start();
            else
                TimerDataPacketTimeout->start();
        } else if (DeviceLayer == 0 || listensForTheIndicator()) {
            // An indicator not plugged in yet (or held by another program) is looked for at each
            // time-out, as one that was unplugged later is: plugged in, it shows its weight. A
            // port to listen on that another program holds is asked for again the same way.
            TimerDataPacketTimeout->start();
        }
    }
}

bool TDMScale::listensForTheIndicator() const
{
    return DeviceLayer == 1 && ApdWinsockPort1->socketMode() == Ports::SocketMode::Server;
}

void TDMScale::reportPortError(const Ports::PortError &error)
{
    const QString message =
        listensForTheIndicator()
            ? ReaderCore::ListenFailureText(Settings->GetScaleName(), QStringLiteral("TCP"), ApdWinsockPort1->socketPortNumber(),
                                            error.kind() == Ports::PortError::Kind::AlreadyOpen, error.message())
            : ReaderCore::PortOpenErrorText(error.kind(), Settings->GetScaleName(), Settings->GetPortName(), true);
    showNotice(message);
    Ui::MessageDlg(message, Ui::MsgDlgType::Error, Ui::mbOK);
}

void TDMScale::showNotice(const QString &text, int imageIndex)
{
    ReaderCore::ShowAlert(dxAlertWindowManager1, ScaleName, text, imageIndex);
}

void TDMScale::PortDisconnectExecute()
{
    TimerSendStringCmdRead->stop();
    TimerDataPacketTimeout->stop();
    if (UDPServer1->isActive()) {
        disconnect(UDPServer1, &Ports::UdpServer::datagram, this, &TDMScale::UDPServer1UDPRead);
        UDPServer1->setBinding(QStringLiteral("0.0.0.0"), 9);
        UDPServer1->setActive(false);
    } else {
        PortDisconnectApdComPortExecute();
    }
    RemoteDisplayPortDisconnectExecute();
    // Also ends the asking for a status page port that was held.
    IdTCPServer1->setActive(false);
    IdTCPServer1->setDefaultPort(0);
    UDPClient1->setActive(false);
    StringWaiting = false;
    ReceivedString.clear();
    RawString.clear();
    WeightText = IdleWeightText;
    Status = 0;
    showIdleOnGauge();
    ScaleName.clear();
}

void TDMScale::PortDisconnectApdComPortExecute()
{
    ApdWinsockPort1->close();
    PortRemoteDisplay->close();
}

// ---- receiving ----

// Strings that arrive before the message is handled wait for that one message, which takes the
// newest of them: each string is written over the one before, into the same room.
void TDMScale::queueString(QByteArrayView bytes)
{
    Latin1IntoString(bytes, ReceivedString);
    if (StringWaiting)
        return;
    StringWaiting = true;
    Sys::PostMessage(MessageWindow, WM_SCALE_WEIGHT);
}

void TDMScale::ApdDataPacket1StringPacket(const QByteArray &packet)
{
    if (QCoreApplication::closingDown() || !MessageWindow || !Receiving || packet.isEmpty())
        return;
    queueString(packet);
}

void TDMScale::ApdDataPacket1Timeout(const QByteArray &collected)
{
    if (!MessageWindow)
        return;
    queueString(collected);
}

void TDMScale::UDPServer1UDPRead(const QByteArray &datagram)
{
    LastDataNanoseconds = Ports::Port::monotonicNanoseconds();
    if (!Receiving || !MessageWindow)
        return;
    queueString(datagram);
}

// What the settings mean for reading a string is worked out here, once per change of them, not
// at every string the indicator sends.
void TDMScale::prepareParser()
{
    ScaleParseSettings settings;
    settings.startString = StartString;
    settings.endString = EndString;
    settings.startCondition = StartCondition;
    settings.endCondition = EndCondition;
    settings.statusGross = StatusGross;
    settings.statusMotion = StatusMotion;
    settings.statusNegative = StatusNegative;
    settings.statusUnits = StatusUnits;
    settings.grossPosition = StatusGrossPosition;
    settings.motionPosition = StatusMotionPosition;
    settings.negativePosition = StatusNegativePosition;
    settings.unitsPosition = StatusUnitsPosition;
    settings.markersRequired = StatusMarkersRequired;
    m_parser = ScaleStringParser(settings);
}

// Only the newest string counts: after a burst the weight is the latest, and the older strings
// waiting behind it are dropped.
void TDMScale::UpdateWeight()
{
    if (ManualWeight) {
        RawString = ManualWeight->Weight;
        WeightText = ManualWeight->Weight;
        ReadingShownText.clear();
        Status = 0;
    } else if (StringWaiting) {
        ParseScaleString(ReceivedString);
    }
    showWeight();
    if (StringWaiting) {
        StringWaiting = false;
        AddToLog(ReceivedString);
    }
}

void TDMScale::ParseScaleString(const QString &rawString)
{
    if (UDPClient1->isActive()) {
        try {
            UDPClient1->send(rawString.toLatin1());
        } catch (const VdError &) {
            // The re-send is a courtesy to listeners; the weight goes on without it.
        }
    }
    const bool sendRaw = PortRemoteDisplay->isOpen() && Settings->GetSendRawString() != 0;
    if (sendRaw)
        writeRemoteDisplay(rawString);
    RawString = rawString;
    // A damaged frame is no reading: the weight before it stays until the watchdog blanks it,
    // as for an indicator that fell silent, and is never replaced by the digits after the damage.
    const ScaleStringParser::Frame frame = m_parser.read(rawString, WeightText, Status);
    if (frame == ScaleStringParser::Frame::Damaged) {
        LastFrameDamaged = true;
        m_logNote = QStringLiteral("Not a weight (damaged frame %1): ").arg(DamagedFrames + 1);
        ++DamagedFrames;
    }
    // The scale page's log says what the site must set; the weight blanks as for a silent scale.
    if (frame == ScaleStringParser::Frame::Ambiguous)
        m_logNote = AmbiguousFrameNote();
    if (frame != ScaleStringParser::Frame::Reading)
        return;
    LastFrameDamaged = false;
    takeUnitsOfReading();
    if (ScaleRead->isEnabled())
        TimerSendStringCmdRead->start();
    else
        restartTimeout();
    NoData = false;
    if (PortRemoteDisplay->isOpen() && !sendRaw)
        writeRemoteDisplay(WeightText);
}

namespace {

double unitFactor(const QString &unit)
{
    return ShownWeightUnit::FactorOf(unit);
}

// A weight whose unit has that factor in the unit table, in the table's base unit (factor 1). A
// unit the table does not hold (factor 0) is taken to be the base unit, as before units were
// converted, so a site whose table lacks its scale's unit stores what it always stored.
qint32 inStoredUnit(qint32 weight, double factor)
{
    if (factor <= 0.0 || factor == 1.0)
        return weight;
    return qint32(qRound64(double(weight) / factor));
}

// Whether a frame names a weight unit, as indicators write it: "lb" or "LB", "kg" or "KG".
bool names(const QString &frame, const QString &unit)
{
    return frame.contains(unit) || frame.contains(unit.toUpper());
}

} // namespace

// The scale's own weight unit: a units condition of "lb" or "kg" says it; without one the
// scale's measurement system does.
QString TDMScale::ownWeightUnit() const
{
    const bool pounds = StatusUnits.compare(QLatin1String("lb"), Qt::CaseInsensitive) == 0
        || (StatusUnits.compare(QLatin1String("kg"), Qt::CaseInsensitive) != 0 && Settings->GetMeasurementSystem() == 1);
    return pounds ? QStringLiteral("lb") : QStringLiteral("kg");
}

// The weight is shown in the scale's unit. A frame that names the other unit (an indicator set
// to pounds on a scale set up for kilograms) is converted by the site's unit table; a unit the
// table does not hold leaves no weight, as a number in one unit stored as the other would be
// wrong by half or more. The number as sent is kept with its unit's factor for the stored weight.
void TDMScale::takeUnitsOfReading()
{
    UnitRefused = false;
    ReadingUnconvertible = false;
    const QString own = ownWeightUnit();
    const QString other = own == QLatin1String("lb") ? QStringLiteral("kg") : QStringLiteral("lb");
    // An indicator whose status byte carries the unit names no unit in letters: a kilogram
    // frame to a pound scale differs from a pound frame by one bit, which the parser has read.
    const bool bits = m_parser.unitsInStatusBits();
    // A units marker of the scale's own (an IQplus's "L") names the scale's unit as its letters do.
    const bool ownMarked = m_parser.unitsMarked() && (Status & ScaleStatusUnits) != 0;
    const bool ownNamed = bits ? (Status & ScaleStatusUnits) != 0 : names(RawString, own) || ownMarked;
    const bool otherNamed = bits ? !ownNamed : names(RawString, other);
    const bool otherUnit = !WeightText.isEmpty() && !ownNamed && otherNamed;
    ReadingText = WeightText;
    ReadingShownText = WeightText;
    UnitNamed = ownNamed || otherNamed;
    ReadingFactor = UnitNamed ? unitFactor(own) : 1.0;
    if (!UnitNamed) {
        refuseUnnamedUnit(own);
        return;
    }
    if (!otherUnit)
        return;
    const double ownFactor = unitFactor(own);
    const double otherFactor = unitFactor(other);
    if (ownFactor <= 0.0 || otherFactor <= 0.0) {
        UnitRefused = true;
        RefusedUnit = other;
        ScaleUnit = own;
        // The display keeps the number as sent, in the unit it names. Where the table holds that
        // unit (the scale's own was deleted), the weight it stands for is known all the same; a
        // table that holds the scale's unit but not the one sent leaves no weight at all. Without
        // either (no table) the number stands as the database's, as before units were converted.
        if (otherFactor > 0.0)
            ReadingFactor = otherFactor;
        else if (ownFactor > 0.0)
            ReadingUnconvertible = true;
        m_logNote = QStringLiteral("Not a weight (%1, the scale weighs in %2): ").arg(other, own);
        return;
    }
    const qint64 converted = qRound64(double(WeightText.toInt()) * ownFactor / otherFactor);
    m_logNote = QStringLiteral("%1 %2 read as %3 %4: ").arg(WeightText, other).arg(converted).arg(own);
    WeightText = QString::number(converted);
    ReadingShownText = WeightText;
    ReadingFactor = otherFactor;
}

// A frame that names no unit says nothing of it: on a scale set up for the database's unit its
// number is the database's, as it always was. On a scale set up for the other system the number
// may be in either unit, and stored as the database's it would be wrong by half or more (41,050
// lb kept as 41,050 kg): no weight, and the screens say why. A unit the table does not hold, or
// no table, leaves the number as the database's.
void TDMScale::refuseUnnamedUnit(const QString &own)
{
    const double ownFactor = unitFactor(own);
    if (WeightText.isEmpty() || ownFactor <= 0.0 || ownFactor == 1.0)
        return;
    UnitRefused = true;
    ReadingUnconvertible = true;
    RefusedUnit.clear();
    ScaleUnit = own;
    m_logNote = QStringLiteral("Not a weight (no unit named, the scale weighs in %1, the database in another unit): ").arg(own);
}

void TDMScale::restartTimeout()
{
    TimerDataPacketTimeout->stop();
    TimerDataPacketTimeout->start();
}

void TDMScale::showWeight()
{
    if (GaugeScale && GaugeScale->isDigital() && Receiving)
        ShowWeightDigital();
    else
        ShowWeightQuantitative();
}

void TDMScale::TimerSendStringCmdReadTimer()
{
    ScaleRead->trigger();
    TimerSendStringCmdRead->stop();
}

void TDMScale::TimerDataPacketTimeoutTimer()
{
    RawString.clear();
    WeightText.clear();
    ReadingShownText.clear();
    Status = 0;
    NoData = true;
    LastFrameDamaged = false;
    UnitRefused = false;
    ReadingUnconvertible = false;
    blankGaugeForTimeOut();
    if (ScaleRead->isEnabled())
        TimerSendStringCmdRead->start();
    const bool serialWithPort = ApdWinsockPort1->deviceLayer() == Ports::DeviceLayer::Serial && DeviceLayer == 0
        && !ApdWinsockPort1->serialDevice().isEmpty();
    if (!serialWithPort)
        TimerDataPacketTimeout->stop();
    Sys::PostMessage(MessageWindow, WM_SCALE_NO_DATA);
}


// The time-out fired: the weight goes blank, and a serial line that stays silent is opened
// again. A serial adapter or indicator that was unplugged leaves the old device handle dead
// even when it comes back under the same name; opening the name again picks it up. Nothing is
// said when that fails: the blank display says the scale sends nothing, and the next time-out
// tries again.
void TDMScale::dataPacketTimedOut()
{
    TimerDataPacketTimeoutTimer();
    const bool serialWithPort = ApdWinsockPort1->deviceLayer() == Ports::DeviceLayer::Serial && DeviceLayer == 0
        && !ApdWinsockPort1->serialDevice().isEmpty();
    // Still gone: the timer keeps running and the next time-out tries again (the indicator
    // streams, so its time-out is the scale's pause between two tries).
    if (serialWithPort && !ManualWeight)
        SerialLineReopener->reopenNow();
    // A UDP port that was held at the connect is asked for again without a word until it is had;
    // then the timer times the datagrams again.
    if (DeviceLayer == 2 && !UDPServer1->isActive() && !ReaderCore::ListenForDatagrams(UDPServer1, ScaleName))
        TimerDataPacketTimeout->start();
    if (listensForTheIndicator() && !ApdWinsockPort1->isOpen()) {
        try {
            ApdWinsockPort1->open();
        } catch (const Ports::PortError &) {
            TimerDataPacketTimeout->start();
        }
    }
}

// ---- the weight ----

qint32 TDMScale::GetWeight() const
{
    bool ok = false;
    const qint32 shown = WeightText.toInt(&ok, 10);
    if (!ok)
        return 0;
    if (WeightText == ReadingShownText) {
        // A number of no known unit stands for no weight: shown as either, it would be wrong
        // by half or more.
        if (ReadingUnconvertible)
            return 0;
        const qint32 sent = ReadingText.toInt(&ok, 10);
        if (ok)
            return inStoredUnit(sent, ReadingFactor);
    }
    return inStoredUnit(shown, enteredWeightFactor());
}

QString TDMScale::RefusedReadingUnit() const
{
    // Without a table that holds either unit the number stands as the database's, as it always
    // did, and the scale's unit stays beside it.
    const bool tableTells = ReadingUnconvertible || ReadingFactor > 0.0;
    if (UnitRefused && !RefusedUnit.isEmpty() && tableTells && WeightText == ReadingShownText)
        return RefusedUnit;
    return {};
}

QString TDMScale::UnitOfDisplay() const
{
    const QString refused = RefusedReadingUnit();
    return refused.isEmpty() ? StatusUnits : refused;
}

bool TDMScale::HasWeight() const
{
    if ((LastFrameDamaged || UnitRefused) && !ManualWeight)
        return false;
    bool ok = false;
    WeightText.toInt(&ok, 10);
    return ok;
}

// An entered weight is in the unit the display shows: the scale's own once its frames name
// units or its settings name the unit it weighs in (a silent scale set up for kilograms is typed
// in kilograms, as the unit beside its display says), else (as for frames that name none) the
// database's.
double TDMScale::enteredWeightFactor() const
{
    return UnitNamed || !StatusUnits.trimmed().isEmpty() ? unitFactor(ownWeightUnit()) : 1.0;
}

qint32 TDMScale::GetManualWeight() const
{
    if (!ManualWeight)
        return 0;
    bool ok = false;
    const qint32 weight = ManualWeight->Weight.toInt(&ok, 10);
    // Typed in the scale's unit, stored in the database's.
    return ok ? inStoredUnit(weight, enteredWeightFactor()) : 0;
}

bool TDMScale::IsManualWeight() const
{
    return ManualWeight && ManualWeight->RecordAsManual;
}

int TDMScale::GetMeasurementSystem() const
{
    return Settings->GetMeasurementSystem();
}

// ---- commands ----

void TDMScale::sendCommand(const QString &command)
{
    if (Port && Port->isOpen())
        Port->write(command.toLatin1());
}

void TDMScale::ScaleReadExecute()
{
    if (!Port || !Port->isOpen())
        return;
    sendCommand(CommandRead);
    restartTimeout();
}

// The commands are decoded once, when the settings are read; they go out as they stand.
void TDMScale::ScaleZeroExecute() { sendCommand(CommandZero); }
void TDMScale::ScaleGrossNetExecute() { sendCommand(CommandGrossNet); }
void TDMScale::ScaleTareExecute() { sendCommand(CommandTare); }
void TDMScale::ScaleUnitsExecute() { sendCommand(CommandUnits); }

void TDMScale::ScaleLockWeightExecute()
{
    // The action's own check state has already turned when the trigger arrives.
    const bool locked = ScaleLockWeight->isChecked();
    Ui::ActionList::setImageIndex(ScaleLockWeight, locked ? 189 : 134);
    ScaleLockWeight->setToolTip(locked ? QStringLiteral("Unlock Weight") : QStringLiteral("Lock Weight"));
    WeightLocked = locked;
}

// ---- manual weight ----

void TDMScale::EnterManualWeight()
{
    if (!ManualWeight)
        ManualWeight = std::make_unique<TManualWeight>();
    if (ExecuteManualWeightDialog(*ManualWeight) == Ui::mrOk) {
        // Neither watchdog may blank the entered weight while it is in effect.
        TimerDataPacketTimeout->stop();
        TimerSendStringCmdRead->stop();
        Sys::PostMessage(MessageWindow, WM_SCALE_WEIGHT);
        return;
    }
    ManualWeight.reset();
    TimerDataPacketTimeoutTimer();
    TimerDataPacketTimeout->start();
}

void TDMScale::ScaleManualWeightEnterExecute()
{
    EnterManualWeight();
}

void TDMScale::ScaleManualWeightClearExecute()
{
    ManualWeight.reset();
    TimerDataPacketTimeoutTimer();
    TimerDataPacketTimeout->start();
}

// ---- the scale list ----

void TDMScale::ScaleNewExecute() { Settings->AddScale(); }
void TDMScale::ScaleSaveExecute() { Settings->SaveChanges(); }
void TDMScale::ScaleDeleteExecute() { Settings->DeleteScale(); }
void TDMScale::ScaleUndoExecute() { Settings->CancelChanges(); }

// ---- the data log ----

void TDMScale::AddToLog(const QString &text)
{
    addLine(m_logNote, text);
    m_logNote.clear();
}

// `note`, in plain words, comes before the string as the log shows it.
void TDMScale::addLine(const QString &note, const QString &text)
{
    const int lineHeight = LogControl ? LogControl->property("tag").toInt() : 0;
    if (auto *memo = qobject_cast<QPlainTextEdit *>(LogControl.data())) {
        if (memo->height() < (memo->document()->blockCount() + 1) * lineHeight)
            memo->clear();
        memo->moveCursor(QTextCursor::End);
        memo->insertPlainText(note + (ShowControlCharacters ? StrToCtrlStr(text) + QStringLiteral("\r\n") : text));
    } else if (auto *list = qobject_cast<QListWidget *>(LogControl.data())) {
        const int itemHeight = list->count() > 0 ? list->visualItemRect(list->item(0)).height() : list->fontMetrics().height();
        if (list->height() < itemHeight * (list->count() + 1))
            list->clear();
        list->addItem(note + (ShowControlCharacters ? StrToCtrlStr(text) : text));
    }
}

void TDMScale::LogControlClearExecute()
{
    if (auto *memo = qobject_cast<QPlainTextEdit *>(LogControl.data()))
        memo->clear();
    else if (auto *list = qobject_cast<QListWidget *>(LogControl.data()))
        list->clear();
}

void TDMScale::LogControlCopyToClipboardExecute()
{
    QString text;
    if (auto *memo = qobject_cast<QPlainTextEdit *>(LogControl.data())) {
        text = memo->toPlainText();
    } else if (auto *list = qobject_cast<QListWidget *>(LogControl.data())) {
        QStringList lines;
        for (int i = 0; i < list->count(); ++i)
            lines << list->item(i)->text();
        text = lines.join(QLatin1Char('\n'));
    } else {
        return;
    }
    QGuiApplication::clipboard()->setText(text);
}
