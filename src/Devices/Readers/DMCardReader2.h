#pragma once

#include <functional>

#include "Devices/Readers/DMPort.h"

class TDMCardReader2Settings;

// The card reader: the port device reader over its own store ("cardreader2-settings.sqlite"),
// posting the card reader's messages, with a connected message after every serial or TCP open
// attempt and a disconnected message after every disconnect. Its alerts go through the shared
// alert service, and an open failure is also shown in a dialog while ShowErrorDialogs is on.
class TDMCardReader2 : public TDMPort {
    Q_OBJECT
public:
    // Over `keptSettings` as the port device reader is over its kept store.
    explicit TDMCardReader2(QObject *owner = nullptr, TDMCardReader2Settings *keptSettings = nullptr);

    TDMCardReader2Settings *GetSettings() const;

    bool ShowErrorDialogs = true;
    // Where a failure to open the line goes, with whether the same failure was told since the
    // line was last open. Unset: the first is an alert (and a dialog while ShowErrorDialogs is
    // on), the repeats are silent. A terminal sets it: its note keeps clear of the driver's
    // buttons, and the repeats go to its process log.
    std::function<void(const QString &text, bool repeated)> OpenFailureNote;
    QAction *ActionLoadImage;
    // The picture of a traffic-signal pin; its ellipsis button loads or edits the picture.
    Ui::EditRepositoryItem *cxEditRepositoryPortImageSignal;

public slots:
    // Started from an image editor: edits its picture, or loads one from a file, and posts it.
    void ActionLoadImageExecute(QWidget *editor);

protected:
    void reportOpenFailure(const Ports::PortError &error) override;
    void tellListenRefusal(const QString &text) override;
    void tellDevicePortHeld(const QString &text) override { tellLineNotOpened(text, text); }
    void showSocketAlert(const QString &text) override;
    int cutLength(int startMarkerPosition, int endMarkerPosition) const override;
    void lineCameBack() override { FToldOpenFailure.clear(); }

private:
    void createImageItem();
    // A line that did not open (or a device port held): told once, to the terminal's note where
    // it has one; `dialogText` is the dialog's fuller form.
    void tellLineNotOpened(const QString &text, const QString &dialogText);
    // The open failure told since the line was last open.
    QString FToldOpenFailure;
};
