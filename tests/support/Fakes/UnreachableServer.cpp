#include "support/Fakes/UnreachableServer.h"

#include <QMutex>
#include <QSet>
#include <QTcpServer>

#include "Settings/Store/FDConnectionSettings.h"

// Never a port this process handed out before: the system gives a port it has just freed again,
// and a server a test starts must not come up on the port another test holds for a dead peer.
unsigned short ClosedLoopbackPort()
{
    static QMutex handedOutLock;
    static QSet<unsigned short> handedOut;
    const QMutexLocker locker(&handedOutLock);
    for (;;) {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost);
        const unsigned short port = probe.serverPort();
        if (port != 0 && !handedOut.contains(port)) {
            handedOut.insert(port);
            return port;
        }
    }
}

void PointAtUnreachablePostgres(TFDConnectionSettings &dataSource, unsigned short port)
{
    dataSource.SetDriverID(QStringLiteral("PG"));
    dataSource.Server = QStringLiteral("127.0.0.1");
    dataSource.Database = QStringLiteral("vendrel");
    dataSource.User_Name = QStringLiteral("scale");
    dataSource.Password = QStringLiteral("scale-house");
    dataSource.ODBCAdvanced = QStringLiteral("port=%1;connect_timeout=5").arg(port);
}
