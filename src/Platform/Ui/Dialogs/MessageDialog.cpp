/*
 * Builds message dialogs from a set of button bits and runs them modally. MessageDlg has
 * CreateMessageDialog build the form, through the registered factory or as the plain class, and
 * ExecMessageDialog then runs and deletes it. A pressed button closes the form with its own
 * ModalResult, and MessageDlg turns a dismissal into mrCancel or mrNo. The factory and the count
 * of error dialogs are shared by the whole program.
 */
#include "Platform/Ui/Dialogs/MessageDialog.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "Platform/Ui/Core/Application.h"
#include "Platform/Ui/Controls/MarkupLabel.h"

namespace Ui {
namespace {

struct ButtonFacts {
    MsgDlgBtn button;
    const char *caption;
    ModalResult result;
};

// The order here is the order of the buttons in the row, whatever the order of the bits. It also
// settles which button counts as the first when no default is named.
const ButtonFacts buttonFacts[] = {
    {mbYes, "&Yes", mrYes},          {mbNo, "&No", mrNo},
    {mbOK, "OK", mrOk},              {mbCancel, "Cancel", mrCancel},
    {mbAbort, "&Abort", mrAbort},    {mbRetry, "&Retry", mrRetry},
    {mbIgnore, "&Ignore", mrIgnore}, {mbAll, "&All", mrAll},
    {mbNoToAll, "N&o to All", mrNoToAll}, {mbYesToAll, "Yes to &All", mrYesToAll},
    {mbHelp, "&Help", mrHelp},       {mbClose, "&Close", mrClose},
};

QStyle::StandardPixmap iconFor(MsgDlgType type)
{
    switch (type) {
    case MsgDlgType::Warning:
        return QStyle::SP_MessageBoxWarning;
    case MsgDlgType::Error:
        return QStyle::SP_MessageBoxCritical;
    case MsgDlgType::Information:
        return QStyle::SP_MessageBoxInformation;
    case MsgDlgType::Confirmation:
        return QStyle::SP_MessageBoxQuestion;
    case MsgDlgType::Custom:
        break;
    }
    // Stands for "no icon": the constructor compares with it and leaves the icon label empty.
    return QStyle::SP_CustomBase;
}

// Built at its first use, so a factory can be set at any time, even before this file's own statics
// are ready. While it is empty the plain form is built.
MessageDialogFormClass &formClass()
{
    static MessageDialogFormClass instance;
    return instance;
}

} // namespace

MessageDialogForm::MessageDialogForm(QWidget *owner, MsgDlgType type, MsgDlgButtons buttons, unsigned defaultButton)
    : QDialog(owner), m_type(type)
{
    setObjectName(QStringLiteral("MessageDialogForm"));
    setWindowTitle(captionFor(type));
    auto *layout = new QVBoxLayout(this);
    auto *body = new QHBoxLayout;
    m_icon = new QLabel;
    if (iconFor(type) != QStyle::SP_CustomBase)
        m_icon->setPixmap(style()->standardIcon(iconFor(type)).pixmap(32, 32));
    m_icon->setAlignment(Qt::AlignTop);
    body->addWidget(m_icon);
    m_messageHost = new QWidget;
    m_messageHost->setObjectName(QStringLiteral("lcMessageHost"));
    auto *hostLayout = new QVBoxLayout(m_messageHost);
    hostLayout->setContentsMargins(0, 0, 0, 0);
    m_message = new MarkupLabel;
    m_message->setObjectName(QStringLiteral("MessageText"));
    m_message->setWordWrap(true);
    m_message->setMinimumWidth(260);
    hostLayout->addWidget(m_message);
    body->addWidget(m_messageHost, 1);
    layout->addLayout(body);

    auto *row = new QHBoxLayout;
    row->addStretch(1);
    // With mbYes | mbNo this picks Yes. With mbAbort | mbRetry | mbIgnore it stays 0, and the loop
    // below takes the first button it makes, Abort.
    if (defaultButton == 0)
        defaultButton = (buttons & mbOK) ? unsigned(mbOK) : (buttons & mbYes) ? unsigned(mbYes) : 0u;
    for (const ButtonFacts &facts : buttonFacts) {
        if (!(buttons & facts.button))
            continue;
        auto *button = new QPushButton(tr(facts.caption));
        const ModalResult result = facts.result;
        // exec returns the number given to done, so No comes back as 7 (mrNo) and not as one of
        // QDialog's own two codes.
        connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
        if (defaultButton == 0)
            defaultButton = facts.button;
        if (facts.button == defaultButton) {
            button->setDefault(true);
            button->setFocus();
        }
        row->addWidget(button);
        m_buttons.append({facts.button, button});
    }
    layout->addLayout(row);
}

QString MessageDialogForm::message() const
{
    return m_message->markup();
}

void MessageDialogForm::setMessage(const QString &markup)
{
    m_message->setMarkup(markup);
}

int MessageDialogForm::messageHostLeftOffset() const
{
    return m_messageHost->layout()->contentsMargins().left();
}

void MessageDialogForm::setMessageHostLeftOffset(int pixels)
{
    // The margins are read back whole so that only the left one changes.
    QMargins margins = m_messageHost->layout()->contentsMargins();
    margins.setLeft(pixels);
    m_messageHost->layout()->setContentsMargins(margins);
}

// Null when the dialog was built without that button.
QPushButton *MessageDialogForm::button(MsgDlgBtn button) const
{
    for (const auto &[which, widget] : m_buttons) {
        if (which == button)
            return widget;
    }
    return nullptr;
}

void MessageDialogForm::press(MsgDlgBtn which)
{
    // The click goes through the button's own signal, so the result is the same as for a user's
    // press. A button the dialog lacks is passed over, and the dialog stays open.
    if (QPushButton *widget = button(which))
        widget->click();
}

QString MessageDialogForm::captionFor(MsgDlgType type)
{
    switch (type) {
    case MsgDlgType::Warning:
        return tr("Warning");
    case MsgDlgType::Error:
        return tr("Error");
    case MsgDlgType::Information:
        return tr("Information");
    case MsgDlgType::Confirmation:
        return tr("Confirm");
    case MsgDlgType::Custom:
        break;
    }
    return QApplication::applicationName();
}

// Read at each CreateMessageDialog: dialogs already built keep their form, and an empty factory
// brings the plain one back.
void SetMessageDialogFormClass(MessageDialogFormClass factory)
{
    formClass() = std::move(factory);
}

MessageDialogForm *CreateMessageDialog(const QString &message, MsgDlgType type, MsgDlgButtons buttons,
                                       unsigned defaultButton)
{
    QWidget *owner = DialogOwner();
    // A factory must return a form made with new, never null: the message is set on it at once,
    // and ExecMessageDialog deletes it.
    MessageDialogForm *dialog = formClass() ? formClass()(owner, type, buttons, defaultButton)
                                            : new MessageDialogForm(owner, type, buttons, defaultButton);
    dialog->setMessage(message);
    return dialog;
}

namespace {
quint64 errorDialogsShown = 0;
} // namespace

quint64 ErrorDialogsShown()
{
    return errorDialogsShown;
}

int ExecMessageDialog(MessageDialogForm *dialog)
{
    if (dialog->dialogType() == MsgDlgType::Error)
        ++errorDialogsShown;
    // Once the program has begun to end nobody is there to answer: a question asked then (by
    // work the ending waited for, such as the first connect's notice after its table scripts)
    // goes as if cancelled, as one open at the ending does, instead of holding the program.
    if (IsTerminating()) {
        delete dialog;
        return QDialog::Rejected;
    }
    // The pointer clears itself if the owner destroys the dialog during exec, and deleting null
    // does nothing.
    const QPointer<MessageDialogForm> shown(dialog);
    const int result = shown->exec();
    delete shown.data();
    return result;
}

int MessageDlg(const QString &message, MsgDlgType type, MsgDlgButtons buttons, int helpContext, unsigned defaultButton)
{
    Q_UNUSED(helpContext)
    const int result = ExecMessageDialog(CreateMessageDialog(message, type, buttons, defaultButton));
    // No button's result is 0, so Rejected can only mean that none was pressed. Then mbYes | mbNo
    // gives mrNo, while mbOK alone, or Yes, No and Cancel together, gives mrCancel.
    if (result == QDialog::Rejected)
        return (buttons & mbCancel) || !(buttons & mbNo) ? mrCancel : mrNo;
    return result;
}

} // namespace Ui
