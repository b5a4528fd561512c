#pragma once

#include "Unattended/ReferenceTerminal/Screens/FrameUnattendedTouch2.h"

// The second customer's kiosk: the unattended terminal's wizard in the customer's words, with
// its own data module, which records the zone on every ticket and copies each one-pass ticket
// to the customer's CSV file. A card of a truck that uses its stored tare, read before the
// driver has touched anything, prints a one-pass ticket at once.
class TFrameUnattendedTouchHalvenrow : public TFrameUnattendedTouch2 {
    Q_OBJECT
public:
    explicit TFrameUnattendedTouchHalvenrow(QWidget *owner = nullptr);

    // "A new Ticket is being created ...", shown while a card's one-pass ticket is written.
    QWidget *dxLayoutGroupMsgProcessing;
    Ui::MarkupLabel *dxLayoutImageItemProcessing;

protected:
    void ContinueAfterCard(int useStoredTare, const QString &truckId) override;
    void PageEntered(int page) override;
    void ShowSaveCompleted(int operation) override;
    void ShowSaveFailed(bool stored) override;
};

void RegisterHalvenrowKioskScreen();
