#pragma once

#include "Devices/Screens/FrameSettingsDevice.h"

class TDMCardReader2;

namespace Ui {
class DBImage;
}

// The card reader's settings page: the device page over the card reader, whose third tab edits
// the pins of the traffic signal (lamp, pin, active state and the lamp's picture), whose fourth
// keeps only the UDP client, and which shows the card text of the latest packet as "Device ID:".
class TFrameSettingsCardReader2 : public TFrameSettingsDevice {
    Q_OBJECT
public:
    explicit TFrameSettingsCardReader2(QWidget *owner = nullptr);

    TDMCardReader2 *GetCardReader() const;

    // The picture of the current pin, with the button that loads or edits it.
    Ui::DBImage *cxDBImageStateImage = nullptr;
    QToolButton *cxButtonLoadImage = nullptr;

protected:
    QWidget *buildConditionsTab() override;
    QString conditionsTabCaption() const override { return QStringLiteral("Traffic Signal"); }
    QString serverTabCaption() const override { return QStringLiteral("Signal Controller"); }
    QString parsedTextCaption() const override { return QStringLiteral("Device ID:"); }
    QString packetExample() const override;
    quint32 dataMessage() const override;
    quint32 selectedMessage() const override;
    void afterConstruction() override;
};
