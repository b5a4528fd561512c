#pragma once

#include "Platform/Ui/Dialogs/MessageDialog.h"

// The program's message dialog: the platform's, with the message text set off from the icon.
class TCustomMessageDialogForm : public Ui::MessageDialogForm {
    Q_OBJECT
public:
    TCustomMessageDialogForm(QWidget *owner, Ui::MsgDlgType type, Ui::MsgDlgButtons buttons, unsigned defaultButton);

    // The form class to install, so that every message dialog is one of these.
    static Ui::MessageDialogFormClass FormClass();
};
