// vendrel-io-sim: a Modbus TCP digital I/O module on loopback, for the tests and for trying the
// traffic signal without a module.
//
//   vendrel-io-sim [--port N] [--host ADDRESS]
//
// Serves four coils (the outputs) and four discrete inputs at unit 1. Prints "LISTEN <port>"
// once it listens, and "OUTPUTS 0x05" each time a client changed the coils (bit 0x01 is output
// 1). Reads lines "INPUTS 0x03" from standard input and sets the discrete inputs to them.
// Port 0 (the default) takes a free port.

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QModbusTcpServer>
#include <QSocketNotifier>
#include <QTcpServer>
#include <QTextStream>
#include <cstdio>
#include <unistd.h>

#include "Platform/Sys/Program/InformationOptions.h"
#include "Platform/Sys/Program/OptionCheck.h"

namespace {

constexpr int PointCount = 4;

quint16 freePort(const QHostAddress &host)
{
    QTcpServer probe;
    if (!probe.listen(host, 0))
        return 0;
    return probe.serverPort();
}

void printLine(const QString &line)
{
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

quint8 coilStates(const QModbusTcpServer &server)
{
    quint8 states = 0;
    for (int point = 0; point < PointCount; ++point) {
        quint16 value = 0;
        server.data(QModbusDataUnit::Coils, quint16(point), &value);
        if (value)
            states |= quint8(1u << point);
    }
    return states;
}

} // namespace

int main(int argc, char *argv[])
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Plays a Modbus TCP digital I/O module: four outputs and four inputs at unit 1."));
    parser.addHelpOption();
    const QList<QCommandLineOption> options{
        {QStringLiteral("port"), QStringLiteral("TCP port, 0 for a free one."), QStringLiteral("port"), QStringLiteral("0")},
        {QStringLiteral("host"), QStringLiteral("Address to listen on."), QStringLiteral("address"), QStringLiteral("127.0.0.1")},
    };
    parser.addOptions(options);
    Sys::AnswerInformationOptions(parser, argc, argv);
    if (Sys::ArgumentsRefused(parser, options, argc, argv, {}, Sys::Positional::Refused, {{QStringLiteral("port"), {0, 65535}}}))
        return 2;
    QCoreApplication app(argc, argv);
    parser.process(Sys::NormalizedOptionArguments(app.arguments(), options));

    const QHostAddress host(parser.value(QStringLiteral("host")));
    quint16 port = quint16(parser.value(QStringLiteral("port")).toUInt());
    if (port == 0)
        port = freePort(host);

    QModbusTcpServer server;
    QModbusDataUnitMap map;
    map.insert(QModbusDataUnit::Coils, QModbusDataUnit(QModbusDataUnit::Coils, 0, PointCount));
    map.insert(QModbusDataUnit::DiscreteInputs, QModbusDataUnit(QModbusDataUnit::DiscreteInputs, 0, PointCount));
    server.setMap(map);
    server.setServerAddress(1);
    server.setConnectionParameter(QModbusDevice::NetworkAddressParameter, host.toString());
    server.setConnectionParameter(QModbusDevice::NetworkPortParameter, port);
    if (!server.connectDevice()) {
        std::fprintf(stderr, "vendrel-io-sim: cannot listen on %s:%u: %s\n", qPrintable(host.toString()), port,
                     qPrintable(server.errorString()));
        return 1;
    }
    printLine(QStringLiteral("LISTEN %1").arg(port));

    quint8 shown = coilStates(server);
    QObject::connect(&server, &QModbusServer::dataWritten, &server, [&](QModbusDataUnit::RegisterType table, int, int) {
        if (table != QModbusDataUnit::Coils)
            return;
        shown = coilStates(server);
        printLine(QStringLiteral("OUTPUTS 0x") + QString::number(shown, 16).toUpper().rightJustified(2, QLatin1Char('0')));
    });

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char line[256];
        if (!std::fgets(line, sizeof line, stdin)) {
            // Standard input closed: keep serving until terminated.
            input.setEnabled(false);
            return;
        }
        const QStringList words = QString::fromLatin1(line).simplified().split(QLatin1Char(' '));
        bool ok = false;
        const uint states = words.size() == 2 ? words.at(1).toUInt(&ok, 0) : 0;
        if (words.size() != 2 || words.first() != QLatin1String("INPUTS") || !ok || states > 0x0F) {
            std::fprintf(stderr, "vendrel-io-sim: expected \"INPUTS 0x03\"\n");
            return;
        }
        for (int point = 0; point < PointCount; ++point)
            server.setData(QModbusDataUnit::DiscreteInputs, quint16(point), quint16((states >> point) & 1u));
    });
    return app.exec();
}
