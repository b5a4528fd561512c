#include "Database/Schema/SchemaWorker.h"

#include <QCoreApplication>
#include <QThread>

#include "Platform/Data/Sql/Connection.h"
#include "Platform/Ui/Dialogs/WorkBeside.h"

struct TSchemaWorker::Private {
    PrepareSession prepareSession;
    QThread thread;
    std::unique_ptr<QObject> context; // lives on the thread: the steps are sent to it
    // Made, used and ended on the thread only.
    std::unique_ptr<Data::Connection> connection;
    const Data::Connection *servedConnection = nullptr;
    int servedGeneration = -1;
    // The process that started the thread. A copy of the process made by fork (a test's death
    // test, a crash handler) has the thread's state but not the thread: a step sent there would
    // wait for ever, and so would closing or ending it.
    qint64 startedBy = 0;

    bool threadIsHere() const { return thread.isRunning() && startedBy == QCoreApplication::applicationPid(); }
    bool threadIsElsewhere() const { return thread.isRunning() && startedBy != QCoreApplication::applicationPid(); }

    void closeOnThread()
    {
        if (!connection)
            return;
        try {
            connection->close();
        } catch (const std::exception &) {
            // A session that cannot end cleanly ends all the same.
        }
        connection.reset();
        servedConnection = nullptr;
        servedGeneration = -1;
    }
};

TSchemaWorker::TSchemaWorker(PrepareSession prepareSession) : d(std::make_unique<Private>())
{
    d->prepareSession = std::move(prepareSession);
    d->thread.setObjectName(QStringLiteral("SchemaWorker"));
}

TSchemaWorker::~TSchemaWorker()
{
    if (d->threadIsElsewhere()) {
        // Ending a thread this copy of the process does not have would stop it for good; what the
        // copy holds goes with it when it ends.
        (void)d.release();
        return;
    }
    Close();
    d->thread.quit();
    d->thread.wait();
    d->context.reset();
}

bool TSchemaWorker::CanServe(const Data::Connection &connection)
{
    if (!connection.isConnected() || connection.inTransaction())
        return false;
    if (connection.rdbmsKind() != Data::Engine::SQLite)
        return true;
    const Data::ConnectionParams &params = connection.openParams();
    const QString file = params.value(QStringLiteral("Database")).trimmed();
    if (file.isEmpty() || file.startsWith(QLatin1Char(':')) || file.contains(QLatin1String("mode=memory"), Qt::CaseInsensitive))
        return false;
    // A session in exclusive locking mode keeps the file to itself once it has read it.
    const auto exclusive = [](const QString &value) { return value.trimmed().compare(QLatin1String("exclusive"), Qt::CaseInsensitive) == 0; };
    if (exclusive(params.value(QStringLiteral("LockingMode"))))
        return false;
    for (const auto &[name, value] : Data::ConnectionParams::items(params.value(QStringLiteral("SQLiteAdvanced")))) {
        if (name.trimmed().compare(QLatin1String("locking_mode"), Qt::CaseInsensitive) == 0 && exclusive(value))
            return false;
    }
    return true;
}

bool TSchemaWorker::Run(const Data::Connection &connection, const QString &text, const std::function<void(Data::Connection &)> &job)
{
    if (!d->context) {
        d->context = std::make_unique<QObject>();
        d->context->moveToThread(&d->thread);
    }
    // The copy of a process made by fork runs the scripts over the runner's own session.
    if (d->threadIsElsewhere())
        return false;
    if (!d->thread.isRunning()) {
        d->startedBy = QCoreApplication::applicationPid();
        d->thread.start();
    }
    const Data::ConnectionParams params = connection.openParams();
    const QString driverName = connection.driverName();
    const Data::Connection *served = &connection;
    const int generation = connection.generation();
    bool opened = true;
    Ui::RunStepBeside(d->context.get(), QStringLiteral("Database"), text, [&] {
        if (d->connection && (d->servedConnection != served || d->servedGeneration != generation))
            d->closeOnThread();
        if (!d->connection) {
            auto own = std::make_unique<Data::Connection>();
            own->setObjectName(QStringLiteral("SchemaWorkerConnection"));
            own->setDriverName(driverName);
            own->params() = params;
            try {
                own->open();
                if (d->prepareSession)
                    d->prepareSession(*own);
            } catch (const std::exception &) {
                // The scripts then run over the runner's own connection, as they can.
                opened = false;
                return;
            }
            d->connection = std::move(own);
            d->servedConnection = served;
            d->servedGeneration = generation;
        }
        job(*d->connection);
    });
    return opened;
}

void TSchemaWorker::Close()
{
    if (!d->context || !d->threadIsHere())
        return;
    QMetaObject::invokeMethod(d->context.get(), [this] { d->closeOnThread(); }, Qt::BlockingQueuedConnection);
}
