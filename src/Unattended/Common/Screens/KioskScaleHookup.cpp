#include "Unattended/Common/Screens/KioskScaleHookup.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <optional>

#include "Devices/Scale/DMScale.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Sys/Program/CommandLine.h"
#include "Platform/Ui/Controls/Gauge.h"
#include "Platform/Ui/Controls/Led.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Unattended/Common/Screens/FrameUnattendedKiosk.h"

void TKioskScaleHookup::Open(TFrameUnattendedKiosk &kiosk, QPushButton *zeroOnPage, const QString &unitLabel)
{
    TDMScale *scale = kiosk.ScaleModule();
    scale->SetGaugeScale(kiosk.dxGaugeControl1DigitalScale1);
    scale->NotifyWindow = &kiosk;
    scale->EnableDataSources();
    const std::optional<QString> scaleName = Sys::FindCmdLineSwitchValue(QStringLiteral("scale-name"));
    if (scaleName) {
        scale->SetScaleName(*scaleName);
        kiosk.dxLayoutItemScaleDisplay->setCaption(*scaleName);
        kiosk.dxLayoutItemScaleDisplay->setCaptionVisible(true);
    } else {
        scale->PortConnect->trigger();
    }
    const bool zero = scale->ScaleZero->isEnabled();
    for (QPushButton *button : {zeroOnPage, kiosk.cxButtonZeroScale2}) {
        QObject::disconnect(button, &QPushButton::clicked, nullptr, nullptr);
        QObject::connect(button, &QPushButton::clicked, scale->ScaleZero, &QAction::trigger);
    }
    zeroOnPage->setVisible(zero);
    kiosk.dxLayoutItemZeroScale2->setVisible(zero);
    kiosk.dxLayoutLabeledItemScaleUnits->setText(unitLabel);
}

void TKioskScaleHookup::Close(TFrameUnattendedKiosk &kiosk, QPushButton *zeroOnPage, const QString &unitLabel)
{
    TDMScale *scale = kiosk.ScaleModule();
    kiosk.JvLEDGross->setOn(false);
    kiosk.JvLEDMotion->setOn(false);
    for (QPushButton *button : {zeroOnPage, kiosk.cxButtonZeroScale2})
        QObject::disconnect(button, &QPushButton::clicked, nullptr, nullptr);
    zeroOnPage->setVisible(false);
    kiosk.dxLayoutItemZeroScale2->setVisible(false);
    kiosk.dxLayoutLabeledItemScaleUnits->setText(unitLabel);
    kiosk.dxLayoutItemScaleDisplay->setCaption(QString());
    kiosk.dxLayoutItemScaleDisplay->setCaptionVisible(false);
    scale->DisableDataSources();
    scale->NotifyWindow = nullptr;
    scale->SetGaugeScale(nullptr);
    scale->PortDisconnect->trigger();
    kiosk.dxGaugeControl1DigitalScale1->setText(QString());
}
