#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTemporaryDir>
#include <fcntl.h>
#include <unistd.h>

#include "Settings/Store/FDConnectionSettings.h"

// A PostgreSQL server of one test's own, in a temporary folder, for tests that stop it. It runs
// the binaries of the folder that the test script names (VENDREL_TEST_PG_BIN), as the user
// postgres when the test runs as root, since the server refuses root.
class PrivatePostgres {
public:
    static QString binFolder() { return qEnvironmentVariable("VENDREL_TEST_PG_BIN"); }
    static bool available() { return !binFolder().isEmpty() && QFile::exists(QDir(binFolder()).filePath(QStringLiteral("initdb"))); }

    PrivatePostgres() = default;
    ~PrivatePostgres()
    {
        stop();
        if (!m_reservation.isEmpty())
            QFile::remove(m_reservation);
    }
    PrivatePostgres(const PrivatePostgres &) = delete;
    PrivatePostgres &operator=(const PrivatePostgres &) = delete;

    // Makes the cluster and starts the server on a free loopback port; the log of a failure in
    // `error`.
    bool start()
    {
        if (!m_folder.isValid())
            return fail(QStringLiteral("no temporary folder"));
        m_port = reservePort();
        if (m_port == 0)
            return fail(QStringLiteral("no free port below the system's port range"));
        const QString passwordFile = m_folder.filePath(QStringLiteral("pw"));
        QFile pw(passwordFile);
        if (!pw.open(QIODevice::WriteOnly))
            return fail(QStringLiteral("cannot write the password file"));
        pw.write(password().toUtf8() + '\n');
        pw.close();
        if (geteuid() == 0 && !run(QStringLiteral("chown"), {QStringLiteral("-R"), QStringLiteral("postgres"), m_folder.path()}))
            return false;
        if (!runAsServerUser(QStringLiteral("initdb"), {QStringLiteral("-D"), dataFolder(), QStringLiteral("-U"), user(),
                                                       QStringLiteral("--pwfile=") + passwordFile, QStringLiteral("-A"),
                                                       QStringLiteral("scram-sha-256"), QStringLiteral("-E"), QStringLiteral("UTF8"),
                                                       QStringLiteral("--locale=C.UTF-8"), QStringLiteral("-N")}))
            return false;
        return restart();
    }

    // Starts the stopped server again on its port, with what it held.
    bool restart()
    {
        const QString options = QStringLiteral("-p %1 -c listen_addresses=127.0.0.1 -k %2 -c fsync=off").arg(m_port).arg(m_folder.path());
        if (!runAsServerUser(QStringLiteral("pg_ctl"), {QStringLiteral("-D"), dataFolder(), QStringLiteral("-l"),
                                                       m_folder.filePath(QStringLiteral("server.log")), QStringLiteral("-w"),
                                                       QStringLiteral("-t"), QStringLiteral("60"), QStringLiteral("-o"), options,
                                                       QStringLiteral("start")}))
            return false;
        m_running = true;
        return true;
    }

    // Stops the server at once, as a crash or a pulled cable would leave the clients. False (the
    // tool's output in `error`) when the server may still run: a test that goes on would wait for
    // a loss that never comes.
    bool stop()
    {
        if (!m_running)
            return true;
        m_running = false;
        return runAsServerUser(QStringLiteral("pg_ctl"), {QStringLiteral("-D"), dataFolder(), QStringLiteral("-m"), QStringLiteral("immediate"),
                                                         QStringLiteral("-w"), QStringLiteral("-t"), QStringLiteral("120"), QStringLiteral("stop")});
    }

    // Points a data source at the server's database "vendrel_private".
    void describeDataSource(TFDConnectionSettings &s) const
    {
        s.SetDriverID(QStringLiteral("PG"));
        s.Server = QStringLiteral("127.0.0.1");
        s.Database = QStringLiteral("vendrel_private");
        s.User_Name = user();
        s.Password = password();
        s.ODBCAdvanced = QStringLiteral("port=%1;connect_timeout=5").arg(m_port);
    }

    int port() const { return m_port; }
    static QString user() { return QStringLiteral("vendrel"); }
    static QString password() { return QStringLiteral("private-test"); }
    QString error;

private:
    QString dataFolder() const { return m_folder.filePath(QStringLiteral("data")); }

    // A port below the range the system hands out for port 0, so that no other test's listener
    // takes it while the server is stopped and the restart finds it free. A file in the run's
    // temporary folder reserves it against the other private servers of the run.
    int reservePort()
    {
        int low = 32768;
        QFile range(QStringLiteral("/proc/sys/net/ipv4/ip_local_port_range"));
        if (range.open(QIODevice::ReadOnly)) {
            bool ok = false;
            const int first = QString::fromLatin1(range.readAll()).simplified().section(QLatin1Char(' '), 0, 0).toInt(&ok);
            if (ok && first > 12000)
                low = first;
        }
        for (int attempt = 0; attempt < 2000; ++attempt) {
            const int port = 10000 + int(QRandomGenerator::global()->bounded(quint32(low - 10000)));
            const QString reservation = QDir(QDir::tempPath()).filePath(QStringLiteral("vendrel-private-port-%1").arg(port));
            const int fd = ::open(QFile::encodeName(reservation).constData(), O_CREAT | O_EXCL | O_WRONLY, 0644);
            if (fd < 0)
                continue;
            ::close(fd);
            QTcpServer probe;
            if (probe.listen(QHostAddress::LocalHost, quint16(port))) {
                m_reservation = reservation;
                return port;
            }
            QFile::remove(reservation);
        }
        return 0;
    }

    bool fail(const QString &why)
    {
        error = why;
        return false;
    }

    bool run(const QString &program, const QStringList &arguments)
    {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(program, arguments);
        if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
            return fail(program + QLatin1Char(' ') + arguments.join(QLatin1Char(' ')) + QLatin1Char('\n') +
                        QString::fromLocal8Bit(process.readAll()));
        return true;
    }

    bool runAsServerUser(const QString &tool, const QStringList &arguments)
    {
        const QString path = QDir(binFolder()).filePath(tool);
        if (geteuid() != 0)
            return run(path, arguments);
        return run(QStringLiteral("runuser"), QStringList{QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--"), path} + arguments);
    }

    QTemporaryDir m_folder;
    int m_port = 0;
    QString m_reservation;
    bool m_running = false;
};
