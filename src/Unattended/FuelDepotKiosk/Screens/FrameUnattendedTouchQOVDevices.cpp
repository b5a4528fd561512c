// The fuel-depot kiosk's devices and states: opening and closing the scale, the wait for zero,
// the weight and the net on the Print page, the lost and restored connection, the instruction
// files, the timers and the signal.
#include "Unattended/FuelDepotKiosk/Screens/FrameUnattendedTouchQOV.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "Database/Log/DMLog.h"
#include "Devices/Readers/DMCardReader2.h"
#include "Devices/Scale/DMScale.h"
#include "Devices/DigitalIO/Seamaxhelpers.h"
#include "Helper/Ui/SkinHelpers.h"
#include "Cameras/Screens/FrameIPCamera.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Sys/Program/CommandLine.h"
#include "Platform/Ui/Controls/ActivityIndicator.h"
#include "Platform/Ui/Controls/Gauge.h"
#include "Platform/Ui/Controls/ImageSlider.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/Controls/Led.h"
#include "Platform/Ui/Controls/MarkupLabel.h"
#include "Platform/Ui/Navigation/WizardControl.h"
#include "Tickets/Settings/WeighOutSettings.h"
#include "Unattended/FuelDepotKiosk/Data/DMUnattendedQOV.h"
#include "Unattended/Common/Screens/KioskScaleHookup.h"

void TFrameUnattendedTouchQOV::OpenScale()
{
    TKioskScaleHookup::Open(*this, cxButtonZeroScale1, DisplayedUnitLabel());
    FPageZero1Enabled = true;
    FPageZero2Enabled = false;
    SetWaitForZero(true);
}

void TFrameUnattendedTouchQOV::CloseScale()
{
    TKioskScaleHookup::Close(*this, cxButtonZeroScale1, DisplayedUnitLabel());
    // The waiting state and the page stay as they are: a closed scale starts no wait for a
    // vehicle (the lost connection keeps the kiosk stopped until it is restored).
}

void TFrameUnattendedTouchQOV::SetWaitForZero(bool value)
{
    if (value == FWaitForZero)
        return;
    FWaitForZero = value;
    dxFormattedLabelPageZero1->setVisible(value && FPageZero1Enabled);
    dxFormattedLabelPageZero2->setVisible(value && FPageZero2Enabled);
    if (value) {
        if (dxWizardControl1->activePageIndex() != PageZero)
            dxWizardControl1->setActivePageIndex(PageZero);
        else
            setPageButtons(PageZero);
        SetLastSerialNumber(FLastSerialNumber);
        if (FDMCardReader2->IsPortOpen())
            CloseCardReader(FDMCardReader2.get(), tr("Waiting"));
    } else {
        FMovingForward = false;
        if (dxWizardControl1->activePageIndex() != PageOperation)
            dxWizardControl1->setActivePageIndex(PageOperation);
        SetLastSerialNumber(0);
        FDMUnattended->TicketAddedAction = ActionTicketAdded;
    }
    if (value) {
        TimerWaitForVehicle->stop();
        TimerWaitForZero->start();
    } else {
        TimerWaitForZero->stop();
        TimerWaitForVehicle->start();
        ++FVehicleTimerStarts;
    }
    dxActivityIndicator1->setActive(value);
    setProcessState(value ? tr("Waiting for scale to return to zero...") : FPageDescriptions.value(dxWizardControl1->activePageIndex()));
}

void TFrameUnattendedTouchQOV::SetLastSerialNumber(int serial)
{
    FLastSerialNumber = serial;
    ActionReprint->setEnabled(serial > 0);
    dxWizardControl1->customButton(1)->setEnabled(ActionReprint->isEnabled());
}

void TFrameUnattendedTouchQOV::setProcessState(const QString &text)
{
    cxLabelProcessState->setText(text);
    dxWizardControl1->setInfoPanelCaption(WithOutageNotice(text));
}

void TFrameUnattendedTouchQOV::ShowScaleStatus(qint32 status)
{
    showNet();
    JvLEDGross->setOn(status & 0x20);
    JvLEDMotion->setOn(status & 0x01);
}

void TFrameUnattendedTouchQOV::showNet()
{
    if (dxWizardControl1->activePageIndex() != PagePrint)
        return;
    // The net the Print will store, worked out in the stored unit and shown in the display's,
    // beside which the driver reads it: against the chosen weigh-in's weight, or on a one-pass
    // ticket against the chosen truck's and trailer's stored tares (never against a weigh-in
    // that is only the list's current row). A weigh-in has no net yet.
    // A reading at or below zero is no truck's weight: Print refuses it, and a net against it
    // (0 or -1,500 less the weigh-in, taken as its size) would be one that is never stored.
    if (FCurrentOperation == 1 || FWeight <= 0) {
        dxFormattedLabelNet->setMarkup(QString());
        showInboundWeight();
        return;
    }
    const qint64 tare = FSummarySource == SummarySource::Inbound
                            ? UnattendedLists::CurrentValue(FDMUnattended->QueryTicketInbound, QStringLiteral("tare")).toLongLong()
                            : FDMUnattended->OnePassTotalTare();
    const qint64 net = InDisplayedUnit(qAbs(qint64(FWeight) - tare));
    const QString colour = GetSkinColorHex(QStringLiteral("Editors"), QStringLiteral("HyperLinkTextColor"), QColor(Qt::blue));
    dxFormattedLabelNet->setMarkup(QStringLiteral("[B][COLOR=#%1]%2[/COLOR][/B]").arg(colour).arg(net));
    showInboundWeight();
}

void TFrameUnattendedTouchQOV::showInboundWeight()
{
    // A new weigh-in has no inbound weight: the label shows the chosen weigh-in's, in the
    // display's unit as the net beside it.
    const QVariant tare = FSummarySource == SummarySource::Inbound
                              ? UnattendedLists::CurrentValue(FDMUnattended->QueryTicketInbound, QStringLiteral("tare"))
                              : QVariant();
    cxDBLabelTare->setText(tare.isNull() ? QString() : QString::number(InDisplayedUnit(tare.toLongLong())));
}

TStationOutage::Station TFrameUnattendedTouchQOV::OutageParts() const
{
    return {ActionSignalStop, {TimerOperationTimeout, TimerWaitForVehicle, TimerWaitForZero}, FDMCardReader2.get(), FFrameIPCamera, dxWizardControl1};
}

void TFrameUnattendedTouchQOV::WMOnLost()
{
    TStationOutage::Halt(*this, OutageParts());
}

void TFrameUnattendedTouchQOV::WMOnRestored()
{
    TStationOutage::Resume(*this, OutageParts());
    // The restore waits for zero afresh, also when the lost connection found the kiosk waiting.
    if (FWaitForZero) {
        FWaitForZero = false;
        TimerWaitForVehicle->stop();
    }
    SetWaitForZero(true);
}

void TFrameUnattendedTouchQOV::TimerClearTicketPrintedTimer()
{
    TimerClearTicketPrinted->stop();
    FCurrentOperation = 0;
    FOperationStarted = false;
    FChosenInbound = 0;
    FPageZero1Enabled = false;
    FPageZero2Enabled = true;
    SetWaitForZero(true);
}
