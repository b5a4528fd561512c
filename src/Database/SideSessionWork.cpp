#include "Database/SideSessionWork.h"

#include <QApplication>
#include <QTimer>

#include "Database/Helpers/LockWait.h"
#include "Database/SideSession.h"
#include "Platform/Data/Dataset/DataError.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Ui/Dialogs/WorkBeside.h"

bool RunOnSideSession(Data::Connection &program, const QString &title, const QString &text, const std::function<void(TSideWork &)> &work,
                      int showAfterMs)
{
    if (!TSideSession::CanServe(program)) {
        // A database only this session reaches (or its open transaction): the work waits here.
        static const std::atomic_bool never{false};
        TSideWork here{program, never, false};
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const struct Restore {
            ~Restore() { QApplication::restoreOverrideCursor(); }
        } restore;
        work(here);
        return true;
    }
    TSideSession side(program);
    // Each request is a round trip of this thread to the server, so they end.
    QTimer cancelAgain;
    cancelAgain.setInterval(250);
    int cancelsLeft = 8;
    QObject::connect(&cancelAgain, &QTimer::timeout, &cancelAgain, [&] {
        side.CancelStatement();
        if (--cancelsLeft == 0)
            cancelAgain.stop();
    });
    return Ui::RunBeside(
        title, text,
        [&](const std::atomic_bool &cancelled) {
            const struct Closer {
                TSideSession &side;
                ~Closer() { side.Close(); }
            } closer{side};
            TSideWork beside{side.Open(), cancelled, true};
            work(beside);
        },
        showAfterMs,
        [&] {
            side.CancelStatement();
            cancelAgain.start();
        });
}

void InOneTransaction(TSideWork &work, const std::function<void()> &body)
{
    Data::Connection &connection = work.Connection;
    const TLockWait wait(connection, connection.rdbmsKind());
    connection.startTransaction();
    try {
        // PostgreSQL takes the wait within the transaction.
        if (const QString inTransaction = TLockWait::InTransaction(connection.rdbmsKind()); !inTransaction.isEmpty())
            connection.execSQL(inTransaction);
        body();
        if (work.Cancelled)
            throw Data::AbortError();
        connection.commit();
    } catch (...) {
        try {
            if (connection.inTransaction())
                connection.rollback();
        } catch (const VdError &) {
            // Gone with its session: nothing is left to undo.
        }
        throw;
    }
}
