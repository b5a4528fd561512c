// vendrel-map-tile-server [--port N]
// Serves the tests' map tiles and address searches on 127.0.0.1 (see tests/support/Fakes/MapTileServer.h)
// so that a person can look at the map without any outside service. Prints the base address.
#include <QCommandLineParser>
#include <QGuiApplication>
#include <QTextStream>

#include "MapTileServer.h"
#include "Platform/Sys/Program/InformationOptions.h"
#include "Platform/Sys/Program/OptionCheck.h"

int main(int argc, char *argv[])
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Serves numbered map tiles and fixture address searches on 127.0.0.1."));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("TCP port, 0 for a free one."), QStringLiteral("port"), QStringLiteral("0"));
    parser.addOption(portOption);
    // --help answers before the server starts, and needs no display.
    Sys::AnswerInformationOptions(parser, argc, argv);
    if (Sys::ArgumentsRefused(parser, {portOption}, argc, argv, {}, Sys::Positional::Refused, {{QStringLiteral("port"), {0, 65535}}}))
        return 2;
    // It draws its tiles off any screen: started from a shell without a display (over ssh, in a
    // service) it serves all the same.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    parser.process(Sys::NormalizedOptionArguments(app.arguments(), {portOption}));
    const quint16 port = quint16(parser.value(portOption).toUInt());
    MapTileServer server(nullptr, port);
    QTextStream(stdout) << server.baseUrl() << Qt::endl;
    return server.port() ? app.exec() : 1;
}
