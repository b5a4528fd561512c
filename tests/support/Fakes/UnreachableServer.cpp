#include "support/Fakes/UnreachableServer.h"

#include <QMutex>
#include <QSet>
#include <QTcpServer>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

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

RefusingLoopbackPort::RefusingLoopbackPort()
{
    m_socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // Port 0: the system picks one nobody holds, and it stays this socket's until it is closed.
    if (m_socket >= 0 && ::bind(m_socket, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0
        && ::getsockname(m_socket, reinterpret_cast<sockaddr *>(&address), &length) == 0)
        m_port = ntohs(address.sin_port);
}

RefusingLoopbackPort::~RefusingLoopbackPort()
{
    if (m_socket >= 0)
        ::close(m_socket);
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
