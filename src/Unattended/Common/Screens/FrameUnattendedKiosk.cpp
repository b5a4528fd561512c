#include "Unattended/Common/Screens/FrameUnattendedKiosk.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QThread>
#include <QTimer>

#include "Database/DMDatabase.h"
#include "Database/DMDbMessages.h"
#include "Database/Log/DMLog.h"
#include "Devices/Readers/DMCardReader2.h"
#include "Devices/Readers/DeviceMessages.h"
#include "Devices/Scale/DMScale.h"
#include "Devices/Scale/DMScaleMessages.h"
#include "Devices/Scale/DMScaleSettings.h"
#include "Devices/DigitalIO/Seamaxhelpers.h"
#include "Platform/Sys/Program/CommandLine.h"
#include "Platform/Sys/Program/WindowMessages.h"
#include "Platform/Ui/Controls/ImageSlider.h"
#include "Platform/Ui/Controls/Led.h"
#include "Platform/Ui/Dialogs/AlertWindow.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Platform/Ui/Core/PropertiesStore.h"
#include "Settings/Folders/DMFolderUtils.h"
#include "Shell/InstanceName.h"
#include "Tickets/Settings/WeighOutSettings.h"
#include "Unattended/Common/Screens/KioskNamedParts.h"

TFrameUnattendedKiosk::TFrameUnattendedKiosk(QWidget *owner, const Profile &profile)
    : QWidget(owner), FProfile(profile)
{
    setObjectName(profile.componentName);
    // The driver works here without an operator: the operator's alerts never stand over it.
    Ui::KeepAlertsOff(this);
    // The instance name is checked first: a name that is no plain file-name part is refused
    // before anything is made.
    const QString suffix = profile.ownSettingsFile ? GetInstanceName() : QString();
    cxPropertiesStore1 = new Ui::PropertiesStore(this);
    if (profile.ownSettingsFile) {
        const TDMFolderUtils folders;
        const QString stem = profile.componentName + (suffix.isEmpty() ? QString() : QLatin1Char('_') + suffix);
        cxPropertiesStore1->setStorageName(QDir(folders.GetDefaultSettingsFolder()).filePath(stem + QStringLiteral("_settings.ini")));
    }
    FWeighOutSettings = std::make_unique<TWeighOutSettings>();
    FDMScale = std::make_unique<TDMScale>(nullptr, nullptr, nullptr);
    TimerKeepAlive = new QTimer(this);
    TimerKeepAlive->setObjectName(QStringLiteral("TimerKeepAlive"));
    TimerKeepAlive->setInterval(10000);
    TKioskNamedParts::Tie(TimerKeepAlive, &QTimer::timeout, this, &TFrameUnattendedKiosk::TimerKeepAliveTimer);
    Sys::InstallMessageMap(this, [this](Sys::WindowMessage &message) { handleMessage(message); });
    // The lost and restored connection reach the kiosk only through this registration.
    if (DMDatabase && profile.followsConnection)
        DMDatabase->AddConnectionWindow(this);
    // Nobody watches a terminal: a power cut must not take the day's card and print lines.
    if (DMLog)
        DMLog->HoldSaveEachEntry(true);
    // No driver can answer a question about the database: while the station is open a lost
    // connection is recovered without one.
    if (DMDatabase)
        DMDatabase->AddUnattendedStation(this);
}

TFrameUnattendedKiosk::~TFrameUnattendedKiosk()
{
    if (DMDatabase) {
        DMDatabase->RemoveConnectionWindow(this);
        DMDatabase->RemoveUnattendedStation(this);
    }
    if (DMLog)
        DMLog->HoldSaveEachEntry(false);
}

QString TFrameUnattendedKiosk::SettingsFileName() const
{
    return cxPropertiesStore1->storageName();
}

void TFrameUnattendedKiosk::handleMessage(Sys::WindowMessage &message)
{
    switch (message.msg) {
    case WM_SCALE_WEIGHT:
        WMScaleWeight();
        return;
    case WM_SCALE_CONNECTED:
        WMScaleConnected();
        return;
    case WM_DB_LOST:
        noteVisitOutage();
        WMOnLost();
        // The station waits for the server: a tap now would store nothing. The restore sets the
        // buttons of the page it shows.
        if (!FOutageNotice.isEmpty())
            SetSaveButtonsEnabled(false);
        return;
    case WM_DB_RESTORED:
        // A restore that no loss came before (the session came back at its first retry) sends
        // the station to its Zero page too: a visit it ends is told the same way.
        if (FOutageNotice.isEmpty())
            noteVisitOutage();
        if (FOutageNotice == OutageNotStoredText())
            FOutageNotice = OutageWeighAgainText();
        WMOnRestored();
        return;
    case WM_CARDREADER_NO_DATA:
        // A reader that is asked for its data and gives none is gone; one that only sends
        // when a card is held to it is silent between cards.
        if (FCardReader && FCardReader->IsPortOpen() && FCardReader->DeviceRead->isEnabled())
            cardReaderLost(QStringLiteral("The card reader stopped answering."));
        return;
    case WM_CARDREADER_DATA:
        cardReaderBack();
        HandleMessage(message);
        return;
    default:
        HandleMessage(message);
    }
}

void TFrameUnattendedKiosk::noteVisitOutage()
{
    if (FStoredTicket)
        FOutageNotice = OutageNotPrintedText();
    else if (!FWaitForZero && !FTicketDone && OutsideZeroRange(FWeight))
        FOutageNotice = OutageNotStoredText();
    else
        return;
    Log(QStringLiteral("WMOnLost()"), FStoredTicket ? QStringLiteral("The ticket was stored but not printed.") : QStringLiteral("The visit stored nothing."),
        FStoredTicket ? QString::number(FStoredTicket->serialNumber) : QString::number(FWeight));
}

QString TFrameUnattendedKiosk::outageNoticeOnPanel() const
{
    return QString(FOutageNotice).replace(QStringLiteral("\r\n\r\n"), QStringLiteral(" "));
}

QString TFrameUnattendedKiosk::WithOutageNotice(const QString &state) const
{
    return FOutageNotice.isEmpty() ? state : outageNoticeOnPanel() + QLatin1Char(' ') + state;
}

QString TFrameUnattendedKiosk::LostConnectionCaption() const
{
    return FOutageNotice.isEmpty() ? FProfile.lostConnectionText : FProfile.lostConnectionText + QLatin1Char(' ') + outageNoticeOnPanel();
}

bool TFrameUnattendedKiosk::HandleMessage(Sys::WindowMessage &)
{
    return false;
}

bool TFrameUnattendedKiosk::OutsideZeroRange(qint32 weight) const
{
    return qAbs(qint64(weight)) > qint64(FZeroRange);
}

void TFrameUnattendedKiosk::WMScaleWeight()
{
    FWeight = MessageWeight();
    // The label follows the scale's set-up, which its settings page may change while the kiosk
    // runs; a reading refused in the unit it names shows as sent, and the label names that unit.
    if (dxLayoutLabeledItemScaleUnits) {
        const QString refused = FDMScale->RefusedReadingUnit();
        dxLayoutLabeledItemScaleUnits->setText(refused.isEmpty() ? DisplayedUnitLabel() : refused);
    }
    FollowDisplayedUnitInLists();
    ShowScaleStatus(FDMScale->Status);
    // A frame without a weight reads 0 but says nothing of the scale: the truck may still stand
    // on it. Only a weight read ends the wait for zero.
    if (FWaitForZero && FDMScale->HasWeight()) {
        // The scale is clear: the next visit starts, and what an outage did to the last one has
        // been told.
        if (!OutsideZeroRange(FWeight)) {
            FOutageNotice.clear();
            FTicketDone = false;
        }
        SetWaitForZero(OutsideZeroRange(FWeight));
    }
    takeSettledWeight();
}

qint32 TFrameUnattendedKiosk::MessageWeight() const
{
    return FDMScale->GetWeight();
}

void TFrameUnattendedKiosk::ShowScaleStatus(qint32) {}

void TFrameUnattendedKiosk::WMScaleConnected()
{
    TDMScaleSettings *settings = FDMScale->GetSettings();
    Log(QStringLiteral("WMScaleConnected()"), settings ? settings->GetScaleName() : QString(),
        QString::number(settings ? settings->GetDeviceLayer() : 0));
}

void TFrameUnattendedKiosk::SetIOLamps(Ui::Led *status, const QList<Ui::Led *> &inputs, Ui::ImageSlider *signal)
{
    FIOStatusLamp = status;
    FInputLamps.clear();
    for (Ui::Led *lamp : inputs)
        FInputLamps << lamp;
    FSignal = signal;
}

void TFrameUnattendedKiosk::StartIODevice()
{
    const std::optional<QString> address = Sys::FindCmdLineSwitchValue(QStringLiteral("iodevice-address"));
    FIODeviceAddress = address ? *address : FWeighOutSettings->IODeviceIPAddress;
    if (FIODeviceAddress.isEmpty())
        return;
    SeaMAXStartSearch();
    TimerKeepAliveTimer();
    TimerKeepAlive->start();
}

void TFrameUnattendedKiosk::TimerKeepAliveTimer()
{
    if (FIODeviceAddress.isEmpty())
        return;
    const QString routine = QStringLiteral("TimerKeepAliveTimer()");
    // A search that stopped answering is taken for a lost module, open or not.
    if (!SeaMAXSearchIsAlive()) {
        Log(routine, QStringLiteral("SeaMAX: Device ping failed"), FIODeviceAddress);
        if (FSignal)
            FSignal->setItemIndex(SignalOff);
        for (const QPointer<Ui::Led> &lamp : FInputLamps)
            if (lamp)
                lamp->setOn(false);
        if (FIOStatusLamp)
            FIOStatusLamp->setOn(false);
        SeaMAXCloseDevice();
        SeaMAXStartSearch();
        return;
    }
    if (SeaMAXIsDeviceOpen())
        return;
    const int found = SeaMAXEnumerateDevices(&FIODeviceList);
    if (found < 1) {
        if (FIOStatusLamp)
            FIOStatusLamp->setOn(false);
        if (found < 0)
            Log(routine, QStringLiteral("SeaMAX I/O: Error"), QString::number(found));
        else
            Log(routine, QStringLiteral("SeaMAX: No devices found"));
        return;
    }
    if (!FIODeviceList.contains(FIODeviceAddress, Qt::CaseInsensitive)) {
        Log(routine, QStringLiteral("SeaMAX: Device not found"), FIODeviceAddress);
        return;
    }
    SeaMAXOpenDevice(FIODeviceAddress);
    if (SeaMAXIsDeviceOpen()) {
        if (FIOStatusLamp)
            FIOStatusLamp->setOn(true);
        Log(routine, QStringLiteral("SeaMAX: Open"), FIODeviceAddress);
    } else {
        // The ended search fails the next tick's ping, which starts a fresh one.
        SeaMAXEndSearch();
        if (FIOStatusLamp)
            FIOStatusLamp->setOn(false);
        Log(routine, QStringLiteral("SeaMAX: Closed"), FIODeviceAddress);
    }
}

void TFrameUnattendedKiosk::LampsOff()
{
    if (SeaMAXIsDeviceOpen())
        SeaMAXSetOutputs(AllLamps, false);
    if (FSignal)
        FSignal->setItemIndex(SignalOff);
}

void TFrameUnattendedKiosk::CloseIODevice(const QString &routine)
{
    if (!SeaMAXIsDeviceOpen())
        return;
    SeaMAXSetOutputs(AllLamps, false);
    SeaMAXCloseDevice();
    Log(routine, QStringLiteral("SeaMAX: Closed"), FIODeviceAddress);
}

void TFrameUnattendedKiosk::SetSignalLamp(quint8 lamp, int image, const QString &routine)
{
    if (!SeaMAXIsDeviceOpen()) {
        if (FSignal)
            FSignal->setItemIndex(image);
        LogDeviceNotOpen(routine);
        return;
    }
    SeaMAXSetOutputs(AllLamps, false);
    SeaMAXSetOutputs(lamp, true);
    quint8 states = 0;
    const bool lit = SeaMAXReadOutputs(&states) >= 0 && (states & lamp);
    if (FSignal)
        FSignal->setItemIndex(lit ? image : SignalOff);
}

void TFrameUnattendedKiosk::SignalPressed(Qt::MouseButton button, const QPoint &position)
{
    if (button != Qt::LeftButton || !FSignal)
        return;
    SeaMAXSetOutputs(AllLamps, false);
    const int third = FSignal->height() / 3;
    const int y = position.y();
    const quint8 lamp = y < third ? LampRed : (y < 2 * third ? LampAmber : LampGreen);
    const int image = y < third ? SignalRed : (y < 2 * third ? SignalAmber : SignalGreen);
    SeaMAXSetOutputs(lamp, true);
    FSignal->setItemIndex(image);
}

void TFrameUnattendedKiosk::FlashEnterLamp(const QString &routine)
{
    if (SeaMAXIsDeviceOpen()) {
        quint8 states = 0;
        SeaMAXReadOutputs(&states);
        if (states & AllLamps)
            SeaMAXSetOutputs(AllLamps, false);
        else
            SeaMAXSetOutputs(LampGreen, true);
        states = 0;
        SeaMAXReadOutputs(&states);
        if (FSignal)
            FSignal->setItemIndex((states & LampGreen) ? SignalGreen : SignalOff);
        return;
    }
    if (FSignal)
        FSignal->setItemIndex(FSignal->itemIndex() == SignalGreen ? SignalOff : SignalGreen);
    LogDeviceNotOpen(routine);
}

bool TFrameUnattendedKiosk::HoldEnterLamp(const QString &routine)
{
    if (!SeaMAXIsDeviceOpen()) {
        if (FSignal)
            FSignal->setItemIndex(SignalGreen);
        LogDeviceNotOpen(routine);
        return false;
    }
    if (FSignal && FSignal->itemIndex() == SignalGreen)
        return true;
    quint8 states = 0;
    SeaMAXReadOutputs(&states);
    if (states & LampGreen) {
        if (FSignal)
            FSignal->setItemIndex(SignalGreen);
        return true;
    }
    if (states & AllLamps) {
        if (FSignal)
            FSignal->setItemIndex(SignalOff);
        SeaMAXSetOutputs(AllLamps, false);
    }
    SeaMAXSetOutputs(LampGreen, true);
    // The module switches its output after it answered; a moment later it reads back.
    QThread::msleep(100);
    states = 0;
    SeaMAXReadOutputs(&states);
    if ((states & LampGreen) && FSignal)
        FSignal->setItemIndex(SignalGreen);
    return true;
}

void TFrameUnattendedKiosk::LogDeviceNotOpen(const QString &routine)
{
    if (!FIODeviceAddress.isEmpty())
        Log(routine, QStringLiteral("Device not open"), FIODeviceAddress);
}

QString TFrameUnattendedKiosk::InstructionFilePath(int page) const
{
    const QString common = DMDatabase ? DMDatabase->GetCommonSQLFolderName() : QString();
    return QDir(QDir(common).filePath(FProfile.moduleFolder)).filePath(QString::asprintf("%d.bbcode", page));
}

std::optional<QString> TFrameUnattendedKiosk::ReadInstructionFile(int page) const
{
    QFile file(InstructionFilePath(page));
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return QString::fromUtf8(file.readAll());
}

void TFrameUnattendedKiosk::Log(const QString &type, const QString &message1, const QString &message2, const QString &message3)
{
    if (DMLog)
        DMLog->Add(FProfile.componentName, type, message1, message2, message3);
}

void TFrameUnattendedKiosk::TellFailure(const QString &part, const QString &why)
{
    qWarning().noquote() << FProfile.componentName + QLatin1Char(':') << part << why;
    Log(part, QStringLiteral("Failed"), why.left(255));
}

void TFrameUnattendedKiosk::ActionClearWaitForZeroExecute()
{
    SetWaitForZero(false);
}

void TFrameUnattendedKiosk::ActionEnterManualWeightExecute()
{
    FDMScale->ScaleManualWeightEnter->trigger();
    FWeight = FDMScale->GetWeight();
}
