#pragma once

#include <QDialog>
#include <QList>
#include <functional>

class QLabel;
class QPushButton;

// Message dialogs that ask a question or report an error, with the program's inline markup in
// their text. They are built by one replaceable form class, so the program can give every dialog
// its own spacing.
namespace Ui {

class MarkupLabel;

enum class MsgDlgType { Warning, Error, Information, Confirmation, Custom };

enum MsgDlgBtn : unsigned {
    mbYes = 1u << 0,
    mbNo = 1u << 1,
    mbOK = 1u << 2,
    mbCancel = 1u << 3,
    mbAbort = 1u << 4,
    mbRetry = 1u << 5,
    mbIgnore = 1u << 6,
    mbAll = 1u << 7,
    mbNoToAll = 1u << 8,
    mbYesToAll = 1u << 9,
    mbHelp = 1u << 10,
    mbClose = 1u << 11,
};
using MsgDlgButtons = unsigned;

enum ModalResult : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
    mrClose = 8,
    mrHelp = 9,
    mrAll = 12,
    mrNoToAll = 13,
    mrYesToAll = 14,
};

class MessageDialogForm : public QDialog {
    Q_OBJECT
public:
    // The default button is one of the buttons; 0 chooses OK, else Yes, else the first.
    MessageDialogForm(QWidget *owner, MsgDlgType type, MsgDlgButtons buttons, unsigned defaultButton);

    MsgDlgType dialogType() const { return m_type; }
    QString message() const;
    void setMessage(const QString &markup);
    MarkupLabel *messageLabel() const { return m_message; }

    // The group around the message text, "lcMessageHost".
    QWidget *messageHost() const { return m_messageHost; }
    int messageHostLeftOffset() const;
    void setMessageHostLeftOffset(int pixels);

    QPushButton *button(MsgDlgBtn button) const;
    // Closes the dialog as if the button was pressed.
    void press(MsgDlgBtn button);

    static QString captionFor(MsgDlgType type);

private:
    MsgDlgType m_type;
    QLabel *m_icon;
    QWidget *m_messageHost;
    MarkupLabel *m_message;
    QList<QPair<MsgDlgBtn, QPushButton *>> m_buttons;
};

using MessageDialogFormClass = std::function<MessageDialogForm *(QWidget *, MsgDlgType, MsgDlgButtons, unsigned)>;

// The form class that the dialog functions build; by default MessageDialogForm itself.
void SetMessageDialogFormClass(MessageDialogFormClass formClass);
MessageDialogForm *CreateMessageDialog(const QString &message, MsgDlgType type, MsgDlgButtons buttons,
                                       unsigned defaultButton = 0);
// Shows a dialog that CreateMessageDialog made modally, deletes it and returns what exec
// returned. Its owner may go while it is open (a window that closes itself) and take the
// dialog with it; exec then returns Rejected and the dialog is not deleted a second time.
int ExecMessageDialog(MessageDialogForm *dialog);
// How many error boxes have been shown so far. Work that tells a fault in a note of its own reads
// it as the fault comes and again a moment later: an error box shown between told the fault.
quint64 ErrorDialogsShown();

// Shows the dialog modally over the active window and returns the result of the pressed button
// (mrCancel, or mrNo without a Cancel button, when the dialog is closed otherwise). The default
// button is chosen as the dialog form's constructor says.
int MessageDlg(const QString &message, MsgDlgType type, MsgDlgButtons buttons, int helpContext = 0,
               unsigned defaultButton = 0);

} // namespace Ui
