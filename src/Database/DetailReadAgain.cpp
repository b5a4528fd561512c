#include "Database/DetailReadAgain.h"

#include <QApplication>
#include <QDebug>
#include <QEvent>
#include <QTimer>

#include "Database/Helpers/LockWait.h"
#include "Database/ListsReadBeside.h"
#include "Database/SideSessionWork.h"
#include "Platform/Data/Dataset/DataError.h"
#include "Platform/Data/Dataset/RefusalText.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"

namespace {

QPointer<TDetailReadAgain> Waiting;

// How often the read looks again whether the user's action is over.
constexpr int LookAgainMs = 50;

} // namespace

TDetailReadAgain::TDetailReadAgain() : QObject(qApp), m_workedIn(QApplication::activeModalWidget())
{
    qApp->installEventFilter(this);
}

TDetailReadAgain &TDetailReadAgain::waiting()
{
    if (!Waiting) {
        Waiting = new TDetailReadAgain;
        QTimer::singleShot(0, Waiting.data(), [waiting = Waiting.data()] { waiting->readWhenOver(); });
    }
    return *Waiting;
}

void TDetailReadAgain::Owe(Data::Query &detail)
{
    if (!qApp)
        return;
    TDetailReadAgain &owed = waiting();
    if (!owed.m_owed.contains(&detail))
        owed.m_owed << &detail;
}

void TDetailReadAgain::DeferUntilTheActionIsOver()
{
    if (qApp)
        waiting().m_deferring = true;
}

bool TDetailReadAgain::Deferring()
{
    return Waiting && Waiting->m_deferring;
}

bool TDetailReadAgain::Owed(const Data::Query &detail)
{
    return Waiting && Waiting->m_owed.contains(const_cast<Data::Query *>(&detail));
}

bool TDetailReadAgain::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show && qobject_cast<Ui::MessageDialogForm *>(watched))
        m_toldMeanwhile = true;
    return false;
}

void TDetailReadAgain::readWhenOver()
{
    // The action that read the details is over once nothing runs beside the window and no dialog
    // it opened (its own refusal, a question) is still up over the one the user works in.
    QWidget *modal = QApplication::activeModalWidget();
    if (SideWorkUnderWay() || (modal && modal != m_workedIn)) {
        QTimer::singleShot(LookAgainMs, this, [this] { readWhenOver(); });
        return;
    }
    qApp->removeEventFilter(this);
    // A later wait in vain owes its details to a read of its own.
    Waiting = nullptr;
    deleteLater();
    readAgain();
}

void TDetailReadAgain::readAgain()
{
    QList<Data::Dataset *> details;
    for (const QPointer<Data::Query> &detail : std::as_const(m_owed))
        if (detail && detail->isActive() && detail->connection())
            details << detail.data();
    if (details.isEmpty())
        return;
    const Data::Connection *connection = static_cast<Data::Query *>(details.front())->connection();
    try {
        RefreshListsBesideTheWindow(details, QStringLiteral("Reading the details of the chosen row..."));
    } catch (const Data::DbError &error) {
        // Run from the event loop: nothing above it to take an error, so every one is told here,
        // but a wait in vain the action told in its own words already (its store met the hold).
        const bool held = TLockWait::IsLockTimeout(error, connection->rdbmsKind());
        if (held && m_toldMeanwhile)
            return;
        // A table or right the database lacks is told in the site's words; the engine's, which
        // name the table, go to the log. Where the action met the same lack (a delete refused
        // because the table is gone), its own words told it already.
        if (const QString reason = Data::ReadRefusalReason(error); !reason.isEmpty()) {
            qWarning().noquote() << "The details of the chosen record were not read:" << error.message();
            if (!m_toldMeanwhile)
                Ui::MessageDlg(QStringLiteral("The details of the chosen record could not be read: %1").arg(reason), Ui::MsgDlgType::Error, Ui::mbOK);
            return;
        }
        Ui::MessageDlg(held ? QString::fromLatin1(DetailsNotReadMessage) : error.message(), Ui::MsgDlgType::Error, Ui::mbOK);
    }
}
