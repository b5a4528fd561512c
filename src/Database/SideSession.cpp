#include "Database/SideSession.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <QSqlQuery>
#include <QTimer>
#include <algorithm>
#include <utility>

#include "Database/EngineFacts.h"
#include "Database/Helpers/LockWait.h"
#include "Database/Schema/SchemaWorker.h"
#include "Platform/Data/Sql/StatementsSent.h"

TSideSession::TSideSession(Data::Connection &connection)
    : FProgram(&connection), FDriverName(connection.driverName()), FParams(connection.openParams()),
      FSubscriptions(connection.subscriptions()), FGeneration(connection.generation())
{
    if (connection.rdbmsKind() == Data::Engine::PostgreSQL)
        FDateStyle = PostgreSqlDateStyleFor(ShortDateFormatOf(QLocale()));
}

bool TSideSession::Describes(const Data::Connection &connection) const
{
    if (FProgram != &connection || connection.generation() != FGeneration || connection.driverName() != FDriverName
        || connection.openParams().lines() != FParams.lines())
        return false;
    switch (connection.rdbmsKind()) {
    // Its session passes on what its triggers raise for the names the program listens to.
    case Data::Engine::SQLite: return connection.subscriptions() == FSubscriptions;
    case Data::Engine::PostgreSQL: return FDateStyle == PostgreSqlDateStyleFor(ShortDateFormatOf(QLocale()));
    default: return true;
    }
}

TSideSession::~TSideSession()
{
    Close();
}

bool TSideSession::CanServe(const Data::Connection &connection)
{
    return TSchemaWorker::CanServe(connection);
}

Data::Connection &TSideSession::Open()
{
    Close();
    auto session = std::make_unique<Data::Connection>();
    session->setObjectName(QStringLiteral("SideSession"));
    session->setDriverName(FDriverName);
    session->params() = FParams;
    if (session->rdbmsKind() == Data::Engine::SQLite)
        openSqliteListening(*session);
    else
        session->open();
    if (session->rdbmsKind() == Data::Engine::SQLite) {
        for (const QString &name : std::as_const(FSubscriptions))
            session->subscribe(name);
        QObject::connect(session.get(), &Data::Connection::notification, session.get(),
                         [program = FProgram](const QString &name, const QString &payload) {
                             if (program)
                                 QMetaObject::invokeMethod(
                                     program, [program, name, payload] {
                                         // Told to the program's listeners as if its own session
                                         // had raised it (the session already kept only the
                                         // names they listen to).
                                         if (program)
                                             emit program->notification(name, payload);
                                     },
                                     Qt::QueuedConnection);
                         });
    }
    setUp(*session);
    FRenewable = false;
    session->setAutoReconnect(true);
    session->setRecoverHandler([this](Data::Connection &lost, QObject *, const Data::DbError &, Data::RecoverAction &action) {
        // Renewed once, under the first statement of a work over a session kept from the work
        // before, when that statement could have stored nothing: the server ended the session
        // while it was idle (restarted, or it ends idle sessions), and nothing of the work is lost
        // with it. A session lost once the work has sent more is the work's failure, told.
        const bool renew = std::exchange(FRenewable, false) && Data::StatementsSent::OnlyAStatementThatStoresNothing(lost);
        action = renew ? Data::RecoverAction::Retry : Data::RecoverAction::Fail;
    });
    QObject::connect(session.get(), &Data::Connection::restored, session.get(), [this](Data::Connection *renewed) { setUp(*renewed); });
    FSession = std::move(session);
    return *FSession;
}

void TSideSession::setUp(Data::Connection &session)
{
    if (FDateStyle) {
        try {
            QuietExec(&session, *FDateStyle);
        } catch (const std::exception &) {
            // The server keeps its own date style.
        }
    }
    // Whatever the session's works meet (a row another computer changes, a table it locked or
    // alters), they wait the lock wait at most, then the user is told.
    TLockWait::BoundForTheSession(session);
    FSessionId = 0;
    if (const QString idQuery = session.dialect().sessionIdQuery(); !idQuery.isEmpty())
        FSessionId = session.execSQLScalar(idQuery).toLongLong();
    FCancel.attach(session);
}

Data::Connection &TSideSession::OpenKept(bool askServer)
{
    if (!Keepable())
        return Open();
    if (askServer && FSession->rdbmsKind() != Data::Engine::SQLite) {
        bool answers = false;
        try {
            answers = FSession->ping();
        } catch (const std::exception &) {
            // Gone with its server: opened again below.
        }
        if (!answers)
            return Open();
    }
    FRenewable = true;
    Data::StatementsSent::Count(*FSession);
    return *FSession;
}

bool TSideSession::Keepable() const
{
    return FSession && FSession->isConnected() && !FSession->isSessionLost() && !FSession->inTransaction();
}

void TSideSession::WorkDone()
{
    stopRenewing();
    passOnNotifications();
}

void TSideSession::stopRenewing()
{
    FRenewable = false;
    Data::StatementsSent::Stop();
}

void TSideSession::passOnNotifications()
{
    // SQLite's triggers queued what they raised for the session's own thread, which may run no
    // event loop: told now.
    if (FSession)
        QCoreApplication::sendPostedEvents(FSession.get(), QEvent::MetaCall);
}

void TSideSession::StopCancelling()
{
    FCancelAgain.reset();
    FCancelled = false;
}

void TSideSession::openSqliteListening(Data::Connection &session)
{
    // The open reads the file's schema, and waits like any read for a file another computer
    // holds; SQLite's own wait does not hear Cancel, so the open tries again a tenth of a second
    // at a time for the session's busy time, until Cancel. Its statements then wait as it says,
    // at most the lock wait of work that changes rows (which then keeps the wait that hears
    // Cancel, StatementCancel's).
    const int busyMs = std::min(Data::Connection::SqliteBusyTimeoutMs(FParams), TLockWait::Seconds * 1000);
    session.params().setValue(QStringLiteral("BusyTimeout"), QStringLiteral("100"));
    QElapsedTimer trying;
    trying.start();
    for (;;) {
        try {
            session.open();
            break;
        } catch (const Data::DbError &error) {
            if (FCancelled || trying.elapsed() >= busyMs || !session.dialect().isLockTimeout(error.nativeCode(), error.message()))
                throw;
        }
    }
    session.params() = FParams;
    session.execSQL(QStringLiteral("PRAGMA busy_timeout = %1").arg(busyMs));
}

void TSideSession::Cancel()
{
    FCancelled = true;
    if (!cancelOnce())
        return;
    if (!FCancelAgain) {
        FCancelAgain = std::make_unique<QTimer>();
        FCancelAgain->setInterval(250);
        QObject::connect(FCancelAgain.get(), &QTimer::timeout, FCancelAgain.get(), [this] {
            if (!cancelOnce())
                FCancelAgain->stop();
        });
    }
    FCancelAgain->start();
}

bool TSideSession::cancelOnce()
{
    if (FCancel.cancel())
        return true;
    const qint64 id = FSessionId;
    if (id <= 0 || !FProgram)
        return false;
    const QString statement = FProgram->dialect().cancelSessionStatement(id);
    if (statement.isEmpty())
        return false;
    // A round trip of the window's thread to the server, which answers it at once.
    (void)QSqlQuery(FProgram->database()).exec(statement);
    return true;
}

void TSideSession::Close()
{
    if (!FSession)
        return;
    stopRenewing();
    FSessionId = 0;
    FCancel.detach();
    // Told before the session goes.
    passOnNotifications();
    try {
        FSession->close();
    } catch (const std::exception &) {
        // A session that cannot end cleanly ends all the same.
    }
    FSession.reset();
}
