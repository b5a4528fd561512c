// vendrel-map-tile-server [--port N]
// Serves the tests' map tiles and address searches on 127.0.0.1 (see tests/support/Fakes/MapTileServer.h)
// so that a person can look at the map without any outside service. Prints the base address.
#include <QGuiApplication>
#include <QTextStream>

#include "MapTileServer.h"

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const qsizetype at = arguments.indexOf(QStringLiteral("--port"));
    const quint16 port = at > 0 && at + 1 < arguments.size() ? quint16(arguments.at(at + 1).toUInt()) : 0;
    MapTileServer server(nullptr, port);
    QTextStream(stdout) << server.baseUrl() << Qt::endl;
    return server.port() ? app.exec() : 1;
}
