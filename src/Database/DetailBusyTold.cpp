#include "Database/DetailBusyTold.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>

#include "Database/SideSessionWork.h"
#include "Platform/Data/Dataset/DataError.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"

namespace {

QPointer<TDetailBusyTold> Waiting;

// How often the tell looks again whether the user's action is over.
constexpr int LookAgainMs = 50;

} // namespace

TDetailBusyTold::TDetailBusyTold() : QObject(qApp), m_workedIn(QApplication::activeModalWidget())
{
    qApp->installEventFilter(this);
}

void TDetailBusyTold::Tell()
{
    if (Waiting || !qApp)
        return;
    Waiting = new TDetailBusyTold;
    QTimer::singleShot(0, Waiting.data(), [told = Waiting.data()] { told->tellWhenOver(); });
}

bool TDetailBusyTold::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show && qobject_cast<Ui::MessageDialogForm *>(watched))
        m_toldMeanwhile = true;
    return false;
}

void TDetailBusyTold::tellWhenOver()
{
    // The action that read the details is over once nothing runs beside the window and no dialog
    // it opened (its own refusal, a question) is still up over the one the user works in.
    QWidget *modal = QApplication::activeModalWidget();
    if (SideWorkUnderWay() || (modal && modal != m_workedIn)) {
        QTimer::singleShot(LookAgainMs, this, [this] { tellWhenOver(); });
        return;
    }
    qApp->removeEventFilter(this);
    deleteLater();
    if (!m_toldMeanwhile)
        Ui::MessageDlg(QString::fromLatin1(Data::DbError::LockedMessage), Ui::MsgDlgType::Error, Ui::mbOK);
}
