#include "support/Fakes/UnreachableServer.h"

#include <QTcpServer>

#include "Settings/Store/FDConnectionSettings.h"

unsigned short ClosedLoopbackPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    const unsigned short port = probe.serverPort();
    probe.close();
    return port;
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
