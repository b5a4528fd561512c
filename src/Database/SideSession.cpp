#include "Database/SideSession.h"

#include <QCoreApplication>
#include <QLocale>

#include "Database/EngineFacts.h"
#include "Database/Schema/SchemaWorker.h"

TSideSession::TSideSession(Data::Connection &connection)
    : FProgram(&connection), FDriverName(connection.driverName()), FParams(connection.openParams()),
      FSubscriptions(connection.subscriptions())
{
    if (connection.rdbmsKind() == Data::Engine::PostgreSQL)
        FDateStyle = PostgreSqlDateStyleFor(ShortDateFormatOf(QLocale()));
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
    session->open();
    if (FDateStyle) {
        try {
            QuietExec(session.get(), *FDateStyle);
        } catch (const std::exception &) {
            // The server keeps its own date style.
        }
    }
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
    FCancel.attach(*session);
    FSession = std::move(session);
    return *FSession;
}

void TSideSession::Close()
{
    if (!FSession)
        return;
    FCancel.detach();
    // SQLite's triggers queued what they raised for the session's own thread, which runs no
    // event loop: told now, before the session goes.
    QCoreApplication::sendPostedEvents(FSession.get(), QEvent::MetaCall);
    try {
        FSession->close();
    } catch (const std::exception &) {
        // A session that cannot end cleanly ends all the same.
    }
    FSession.reset();
}
