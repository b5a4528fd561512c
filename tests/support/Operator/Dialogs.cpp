#include "support/Operator/Dialogs.h"

#include <QApplication>
#include <QPointer>
#include <QProgressDialog>
#include <QDialog>

QWidget *ModalWindowWaitingForAnAnswer()
{
    QWidget *modal = QApplication::activeModalWidget();
    return qobject_cast<QProgressDialog *>(modal) ? nullptr : modal;
}

DialogAnswerer::DialogAnswerer(Ui::MsgDlgBtn button) : m_button(button)
{
    m_timer.setInterval(5);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { answer(); });
    m_timer.start();
}

void DialogAnswerer::answer()
{
    QWidget *modal = QApplication::activeModalWidget();
    // Held weakly: what runs before the answer may close the dialog's owner, and the dialog with it.
    const QPointer<Ui::MessageDialogForm> dialog = qobject_cast<Ui::MessageDialogForm *>(modal);
    if (!dialog) {
        // A progress window asks nothing: a person waits for it to go.
        if (auto *other = qobject_cast<QDialog *>(modal); other && m_closesOthers && !qobject_cast<QProgressDialog *>(other)) {
            m_texts.append(QStringLiteral("[%1]").arg(other->windowTitle()));
            m_leftOffsets.append(-1);
            other->reject();
        }
        return;
    }
    m_texts.append(dialog->message());
    m_titles.append(dialog->windowTitle());
    m_leftOffsets.append(dialog->messageHostLeftOffset());
    if (m_beforeAnswer) {
        // Not again for this dialog while the action runs.
        m_timer.stop();
        m_beforeAnswer();
        m_timer.start();
        // A dialog that went meanwhile (its owner closed, or it closed itself) takes no click.
        if (!dialog || !dialog->isVisible())
            return;
    }
    if (m_button == NoAnswer) {
        dialog->reject();
        return;
    }
    Ui::MsgDlgBtn button = m_button;
    if (!dialog->button(button)) {
        for (Ui::MsgDlgBtn other : {Ui::mbOK, Ui::mbClose, Ui::mbYes, Ui::mbNo}) {
            if (dialog->button(other)) {
                button = other;
                break;
            }
        }
    }
    dialog->press(button);
}
