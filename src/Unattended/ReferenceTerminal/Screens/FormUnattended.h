#pragma once

#include "Shell/VdCustomForm.h"

class TFrameUnattendedTouch2;

// The terminal in a top-level window of its own, with its own taskbar entry, so that it can
// face the drivers on a second screen while the operator keeps the main window. Showing the
// window opens the terminal's scale and starts the wait for zero; closing it (or ending the
// program) sets the traffic light to stop, since no terminal serves the drivers, and closes the
// scale; closing it also hides the window. Its place, size, state and view options are kept in
// "TFormUnattended_settings.ini".
//
// Make it with Ui::Create so that AfterConstruction runs.
class TFormUnattended : public TVdCustomForm {
    Q_OBJECT
public:
    explicit TFormUnattended(QWidget *owner = nullptr);
    ~TFormUnattended() override;
    void AfterConstruction() override;
    void BeforeDestruction() override;

    TFrameUnattendedTouch2 *Terminal() const { return FFrame; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    TFrameUnattendedTouch2 *FFrame = nullptr;
    // Whether the terminal's scale was opened by a show and not closed since: full screen and
    // back show the window again, which must not start the driver's operation afresh.
    bool FScaleOpened = false;
};

void RegisterUnattendedWindowScreen();
