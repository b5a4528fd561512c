// Opens one scale and prints each of its messages as a line until stopped (or until --count
// weights have come):
//
//   weight=12340 status=0x61 raw='^B''  12340lbGM'^M since_last_byte_us=85
//   no-data
//   connected
//
// The scale is one of a settings file (--settings FILE --scale NAME) or a new scale made in a
// scratch settings file from the port and framing given (--port DEVICE | --tcp HOST:PORT
// [--server] | --udp ADDRESS:PORT, --start, --end, --length, --time-out, --condition KEY=VALUE).
// Markers and conditions are written in the settings' control-string notation (^B, #13, 'x').

#include <limits>
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <csignal>
#include <cstdio>

#include "Devices/Scale/DMScale.h"
#include "Devices/Scale/DMScaleSettings.h"
#include "Devices/Packethelpers.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Ports/Port.h"
#include "Platform/Sys/Program/CommandLine.h"
#include "Settings/Folders/DMFolderUtils.h"
#include "Settings/Store/ShippedFiles.h"
#include "Platform/Sys/Program/InformationOptions.h"
#include "Platform/Sys/Program/OptionCheck.h"

namespace {

void say(const QString &line)
{
    // Written by length rather than as a C string, so a NUL character inside the line does not cut
    // it short.
    const QByteArray bytes = line.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fputc('\n', stdout);
    // Output to a pipe is block-buffered; the flush lets a reader see each message as it comes.
    std::fflush(stdout);
}

// Written by the signal handler and polled by a timer in main. This type is one that a handler may
// set at any moment.
volatile std::sig_atomic_t stopRequested = 0;

void stop(int)
{
    // Only the flag is set here, because Qt calls such as quit() may not be made from a signal
    // handler.
    stopRequested = 1;
}

// Changes the current row of the dataset, so a row must already be selected. Columns are set in
// the sorted order of their names, not in the order they were inserted into the map.
void writeRow(Data::Dataset *dataset, const QVariantMap &values)
{
    if (values.isEmpty())
        return;
    dataset->edit();
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        dataset->fieldByName(it.key())->setValue(it.value());
    dataset->post();
}

bool splitHostPort(const QString &text, QString &host, QString &port)
{
    // The last colon divides the text, so a host may hold colons itself: ::1:5000 gives ::1 and
    // 5000. Text without a colon, or with nothing before it, is refused and leaves host and port
    // untouched.
    const qsizetype colon = text.lastIndexOf(QLatin1Char(':'));
    if (colon <= 0)
        return false;
    host = text.left(colon);
    port = text.mid(colon + 1);
    return true;
}

// The port, packet and condition rows of a new scale, from the options.
bool defineScale(const QCommandLineParser &parser, TDMScale &scale)
{
    // The scale must already be selected by name, since the port and packet rows are edited in
    // place. False means no usable connection or a malformed condition, and main answers it with
    // the help text.
    TDMScaleSettings *settings = scale.Settings;
    QVariantMap port;
    QString host;
    QString number;
    // The first usable connection wins, in the order serial, TCP, UDP. A --tcp value that cannot
    // be split falls through to --udp.
    if (parser.isSet(QStringLiteral("port"))) {
        port.insert(QStringLiteral("device_layer"), 0);
        port.insert(QStringLiteral("port_name"), parser.value(QStringLiteral("port")));
    } else if (parser.isSet(QStringLiteral("tcp")) && splitHostPort(parser.value(QStringLiteral("tcp")), host, number)) {
        port.insert(QStringLiteral("device_layer"), 1);
        port.insert(QStringLiteral("ip_address"), host);
        port.insert(QStringLiteral("tcp_port"), number);
        port.insert(QStringLiteral("mode"), parser.isSet(QStringLiteral("server")) ? 1 : 0);
    } else if (parser.isSet(QStringLiteral("udp")) && splitHostPort(parser.value(QStringLiteral("udp")), host, number)) {
        port.insert(QStringLiteral("device_layer"), 2);
        port.insert(QStringLiteral("ip_address"), host);
        port.insert(QStringLiteral("tcp_port"), number);
    } else {
        return false;
    }
    // Only options that were given are written; the other columns keep what the new scale started
    // with.
    if (parser.isSet(QStringLiteral("baud")))
        port.insert(QStringLiteral("baud_rate"), parser.value(QStringLiteral("baud")).toInt());
    if (parser.isSet(QStringLiteral("time-out")))
        port.insert(QStringLiteral("time_out"), parser.value(QStringLiteral("time-out")).toInt());
    // The layer first: changing it resets the other connection columns.
    writeRow(settings->QueryScalePort, {{QStringLiteral("device_layer"), port.take(QStringLiteral("device_layer"))}});
    // take() has removed device_layer from the map, so it is not set again here. In a single map
    // baud_rate would sort ahead of device_layer and be reset by it.
    writeRow(settings->QueryScalePort, port);

    QVariantMap packet;
    if (parser.isSet(QStringLiteral("start")))
        packet.insert(QStringLiteral("start_string"), parser.value(QStringLiteral("start")));
    if (parser.isSet(QStringLiteral("end")))
        packet.insert(QStringLiteral("end_string"), parser.value(QStringLiteral("end")));
    if (parser.isSet(QStringLiteral("length")))
        packet.insert(QStringLiteral("length"), parser.value(QStringLiteral("length")).toInt());
    writeRow(settings->QueryScaleDataPacket, packet);

    for (const QString &condition : parser.values(QStringLiteral("condition"))) {
        // The first equals sign divides the condition, so the value may contain more of them:
        // Gross=G gives the name Gross and the text G, A=B=C gives A and B=C. A missing name is
        // refused.
        const qsizetype equals = condition.indexOf(QLatin1Char('='));
        if (equals <= 0)
            return false;
        // Conditions are rows of their own, one appended per option, unlike the single port and
        // packet rows.
        settings->QueryScaleCondition->append();
        settings->QueryScaleCondition->fieldByName(QStringLiteral("description"))->setValue(condition.left(equals));
        settings->QueryScaleCondition->fieldByName(QStringLiteral("condition_str"))->setValue(condition.mid(equals + 1));
        settings->QueryScaleCondition->post();
    }
    return true;
}

} // namespace

// Selects or builds the scale's settings, connects its messages to the printing handler, then runs
// the event loop until a signal or the wanted number of weights ends it.
int main(int argc, char **argv)
{
    // Qt picks its platform plugin when the QApplication is constructed, so this has to come
    // earlier. A platform set by the user is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Prints the weight messages of one scale."));
    parser.addHelpOption();
    const QList<QCommandLineOption> options{
        {QStringLiteral("settings"), QStringLiteral("A scale settings file."), QStringLiteral("file")},
        {QStringLiteral("scale"), QStringLiteral("The scale of the settings file."), QStringLiteral("name")},
        {QStringLiteral("port"), QStringLiteral("Serial device of a new scale."), QStringLiteral("device")},
        {QStringLiteral("tcp"), QStringLiteral("TCP host and port of a new scale."), QStringLiteral("host:port")},
        {QStringLiteral("server"), QStringLiteral("The new scale waits for the indicator to connect.")},
        {QStringLiteral("udp"), QStringLiteral("UDP address and port a new scale listens on."), QStringLiteral("address:port")},
        {QStringLiteral("baud"), QStringLiteral("Baud rate of a new serial scale."), QStringLiteral("rate")},
        {QStringLiteral("start"), QStringLiteral("Start marker."), QStringLiteral("notation")},
        {QStringLiteral("end"), QStringLiteral("End marker."), QStringLiteral("notation")},
        {QStringLiteral("length"), QStringLiteral("Fixed packet length."), QStringLiteral("n")},
        {QStringLiteral("time-out"), QStringLiteral("Packet time-out in milliseconds."), QStringLiteral("ms")},
        {QStringLiteral("condition"), QStringLiteral("A condition, Gross=G or CmdRead='R'^M (repeatable)."), QStringLiteral("key=value")},
        {QStringLiteral("count"), QStringLiteral("Quit after this many weights."), QStringLiteral("n"), QStringLiteral("0")},
    };
    parser.addOptions(options);
    // The upper limit of count is that of int, as it is read with toInt() below.
    const QHash<QString, Sys::NumberRange> numbers{{QStringLiteral("baud"), {1, 4000000}},
                                                   {QStringLiteral("length"), {1, 65535}},
                                                   {QStringLiteral("time-out"), {0, 3600000}},
                                                   {QStringLiteral("count"), {0, std::numeric_limits<int>::max()}}};
    Sys::AnswerInformationOptions(parser, argc, argv);
    if (Sys::ArgumentsRefused(parser, options, argc, argv, {}, Sys::Positional::Refused, numbers))
        return 2;
    QApplication app(argc, argv);
    parser.process(Sys::NormalizedOptionArguments(app.arguments(), options));

    InstallShippedFiles(QStringLiteral(VENDREL_REPOSITORY_DATA_DIR), TDMFolderUtils().GetDataFolder());
    // Removes its folder when destroyed. It is declared ahead of the scale, so it outlives it and
    // the settings file is still there while the scale shuts down.
    QTemporaryDir scratch;
    const bool fromFile = parser.isSet(QStringLiteral("settings"));
    if (fromFile) {
        const QFileInfo file(parser.value(QStringLiteral("settings")));
        // Only the folder is passed on below, not the file, so a settings file under another name
        // could not be selected.
        if (file.fileName() != QLatin1String("scale-settings.sqlite") || !file.isFile()) {
            std::fprintf(stderr, "The settings file must be an existing scale-settings.sqlite\n");
            return 2;
        }
        Sys::SetCommandLineArguments({app.arguments().first(), QStringLiteral("-settings-folder"), file.absolutePath()});
    } else {
        // A file of zero bytes is a valid empty SQLite database.
        QFile empty(scratch.filePath(QStringLiteral("scale-settings.sqlite")));
        empty.open(QIODevice::WriteOnly);
        empty.close();
        // Both branches pass the settings folder through the program's command line, and do so
        // before the scale is constructed.
        Sys::SetCommandLineArguments({app.arguments().first(), QStringLiteral("-settings-folder"), scratch.path()});
    }

    int weights = 0;
    const int count = parser.value(QStringLiteral("count")).toInt();
    // Stands in for a window as the receiver of the scale's messages. Declared before the scale,
    // so it is destroyed after it.
    QObject screen;
    TDMScale scale(nullptr, nullptr, nullptr);
    Sys::InstallMessageMap(&screen, [&](Sys::WindowMessage &message) {
        switch (message.msg) {
        case WM_SCALE_WEIGHT: {
            // quit() takes effect only once control is back in the event loop, so more weights may
            // still arrive; this keeps the output at exactly count lines.
            if (count > 0 && weights >= count)
                break;
            // Nanoseconds to microseconds: 85000 ns prints as 85. Without a recorded time of last
            // data the value is -1.
            const qint64 since = scale.LastDataNanoseconds ? (Ports::Port::monotonicNanoseconds() - scale.LastDataNanoseconds) / 1000 : -1;
            say(QStringLiteral("weight=%1 status=0x%2 raw=%3 since_last_byte_us=%4")
                    .arg(scale.WeightText.isEmpty() ? QStringLiteral("-") : scale.WeightText)
                    .arg(scale.Status, 2, 16, QLatin1Char('0'))
                    .arg(StrToCtrlStr(scale.RawString))
                    .arg(since));
            // With count 0 the test stops at its first half, so nothing is counted and the probe
            // runs on. With count 2 the second weight brings the counter to 2 and quits.
            if (count > 0 && ++weights >= count)
                QCoreApplication::quit();
            break;
        }
        case WM_SCALE_NO_DATA: say(QStringLiteral("no-data")); break;
        case WM_SCALE_CONNECTED: say(QStringLiteral("connected")); break;
        default: break;
        }
    });
    // Set before a scale is selected, so that messages arising while it opens have a receiver.
    scale.NotifyWindow = &screen;
    scale.EnableDataSources();
    try {
        if (fromFile) {
            scale.SetScaleName(parser.value(QStringLiteral("scale")));
        } else {
            // The first selection gives defineScale the rows to fill in; the second follows once
            // they are posted, so the scale is selected with its new settings in place.
            scale.SetScaleName(QStringLiteral("Probe"));
            // showHelp() ends the process with status 2 and does not return.
            if (!defineScale(parser, scale))
                parser.showHelp(2);
            scale.SetScaleName(QStringLiteral("Probe"));
        }
    } catch (const VdError &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    // Installed only after the setup has succeeded; until then an interrupt ends the process in
    // the default way.
    std::signal(SIGINT, stop);
    std::signal(SIGTERM, stop);
    QTimer stopCheck;
    // Turns the flag into an orderly quit at most about 50 ms after the signal while the loop is
    // running. main then returns normally, and the scale and the scratch folder are cleaned up by
    // their destructors.
    QObject::connect(&stopCheck, &QTimer::timeout, [] {
        if (stopRequested)
            QCoreApplication::quit();
    });
    stopCheck.start(50);
    return app.exec();
}
