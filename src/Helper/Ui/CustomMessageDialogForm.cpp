/*
 * Subclasses the platform's message dialog to set one layout offset in the constructor; FormClass
 * returns a factory that builds this subclass from the four arguments it receives, unchanged.
 */
#include "Helper/Ui/CustomMessageDialogForm.h"

TCustomMessageDialogForm::TCustomMessageDialogForm(QWidget *owner, Ui::MsgDlgType type, Ui::MsgDlgButtons buttons,
                                                   unsigned defaultButton)
    : Ui::MessageDialogForm(owner, type, buttons, defaultButton)
{
    setMessageHostLeftOffset(8);
}

Ui::MessageDialogFormClass TCustomMessageDialogForm::FormClass()
{
    return [](QWidget *owner, Ui::MsgDlgType type, Ui::MsgDlgButtons buttons, unsigned defaultButton) {
        return new TCustomMessageDialogForm(owner, type, buttons, defaultButton);
    };
}
