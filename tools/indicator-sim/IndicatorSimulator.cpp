// A scale indicator for tests and for trying screens without a scale: sends the given strings
// over a pseudo-terminal, a TCP connection (listening or connecting) or UDP, one at a time at a
// given interval, or one in answer to each read command it receives.
//
//   vendrel-indicator-sim --pty | --tcp-listen PORT | --tcp-connect HOST:PORT | --udp HOST:PORT
//                         [--string TEXT]... [--hex HEX]... [--interval MS] [--count N]
//                         [--answer TEXT] [--control] [--once] [--link PATH]
//
// TEXT takes \xNN, \r, \n, \t and \\ escapes; HEX is pairs of hex digits ("02 31 0D" or "02310D").
// The strings are sent in turn, over and over, until --count strings are out (0: no end). With
// --pty the first line on standard output is "PTY <device>"; with --tcp-listen "LISTEN <port>".
// With --link the pseudo-terminal is also reached through PATH, a symbolic link made (or moved)
// to it, as a serial adapter keeps its name when it is plugged in again: a second simulator
// with the same PATH plays the indicator coming back on the same device. Ended (SIGTERM, SIGINT,
// SIGHUP, or at the end of its strings), the simulator takes the link away before its line goes,
// as an unplugged adapter's name goes with it: a link left behind points at a pseudo-terminal
// number that the next program to open one is given.
// With --control every line read on standard input replaces the strings by that one text (the
// same escapes), so that a test or a person moves the weight without a new device; each change
// is acknowledged with "STRING <text>" on standard output.
// With --once nothing is repeated: the strings go out once each, and with --control each line
// read is sent exactly once (acknowledged with "SENT <text>"), as a card held to a reader once.

#include <limits>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QHostAddress>
#include <QSocketNotifier>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUdpSocket>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include "Platform/Sys/Program/InformationOptions.h"
#include "Platform/Sys/Program/OptionCheck.h"

namespace {

QByteArray unescape(const QString &text)
{
    const QByteArray in = text.toLatin1();
    QByteArray out;
    for (qsizetype i = 0; i < in.size(); ++i) {
        if (in.at(i) != '\\' || i + 1 >= in.size()) {
            out.append(in.at(i));
            continue;
        }
        const char next = in.at(++i);
        switch (next) {
        case 'r': out.append('\r'); break;
        case 'n': out.append('\n'); break;
        case 't': out.append('\t'); break;
        case 'x':
            if (i + 2 < in.size()) {
                out.append(char(in.mid(i + 1, 2).toInt(nullptr, 16)));
                i += 2;
            }
            break;
        default: out.append(next); break;
        }
    }
    return out;
}

QByteArray fromHex(const QString &hex)
{
    QString digits = hex;
    digits.remove(QLatin1Char(' '));
    return QByteArray::fromHex(digits.toLatin1());
}

bool splitHostPort(const QString &text, QString &host, quint16 &port)
{
    const qsizetype colon = text.lastIndexOf(QLatin1Char(':'));
    if (colon <= 0)
        return false;
    host = text.left(colon);
    bool ok = false;
    port = quint16(text.mid(colon + 1).toUInt(&ok));
    return ok;
}

// The link and the pseudo-terminal it was made to, kept where a signal handler can read them.
char linkPath[4096];
char linkTarget[256];

// Takes the link away while it still leads to this simulator's terminal (a second simulator
// plugged in on the same name has moved it to its own, which stays). Safe in a signal handler.
void dropLink()
{
    if (linkPath[0] == '\0')
        return;
    char target[sizeof linkTarget] = {};
    const ssize_t length = ::readlink(linkPath, target, sizeof target - 1);
    if (length > 0 && std::strcmp(target, linkTarget) == 0)
        ::unlink(linkPath);
}

void unplugged(int)
{
    dropLink();
    ::_exit(0);
}

void say(const QByteArray &line)
{
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

class Simulator : public QObject {
public:
    QList<QByteArray> strings;
    int count = 0;
    QByteArray answerTo;
    int sent = 0;

    std::function<void(const QByteArray &)> send;

    void sendNext()
    {
        if (strings.isEmpty() || (count < 0 && sent >= -count))
            return;
        send(strings.at(sent % strings.size()));
        ++sent;
        if (count > 0 && sent >= count)
            QTimer::singleShot(200, qApp, &QCoreApplication::quit);
    }

    // In answer mode every occurrence of the read command asks for one string.
    void received(const QByteArray &bytes)
    {
        if (answerTo.isEmpty())
            return;
        m_input += bytes;
        qsizetype at = 0;
        while ((at = m_input.indexOf(answerTo)) >= 0) {
            m_input.remove(0, at + answerTo.size());
            sendNext();
        }
        if (m_input.size() > 4096)
            m_input = m_input.right(answerTo.size());
    }

private:
    QByteArray m_input;
};

} // namespace

int main(int argc, char **argv)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Plays a scale indicator."));
    parser.addHelpOption();
    const QList<QCommandLineOption> options{
        {QStringLiteral("pty"), QStringLiteral("Open a pseudo-terminal and print its device.")},
        {QStringLiteral("tcp-listen"), QStringLiteral("Listen on 127.0.0.1 at the port (0: any)."), QStringLiteral("port")},
        {QStringLiteral("tcp-connect"), QStringLiteral("Connect to the host and port."), QStringLiteral("host:port")},
        {QStringLiteral("udp"), QStringLiteral("Send datagrams to the host and port."), QStringLiteral("host:port")},
        {QStringLiteral("string"), QStringLiteral("A string to send (escapes allowed) (repeatable)."), QStringLiteral("text")},
        {QStringLiteral("hex"), QStringLiteral("A string to send, in hex (repeatable)."), QStringLiteral("hex")},
        {QStringLiteral("interval"), QStringLiteral("Milliseconds between strings."), QStringLiteral("ms"), QStringLiteral("100")},
        {QStringLiteral("count"), QStringLiteral("Strings to send before quitting (0: no end)."), QStringLiteral("n"), QStringLiteral("0")},
        {QStringLiteral("answer"), QStringLiteral("Send a string for each such command read."), QStringLiteral("text")},
        {QStringLiteral("control"), QStringLiteral("Send each stdin line instead of the strings.")},
        {QStringLiteral("once"), QStringLiteral("Send each string and --control line once.")},
        {QStringLiteral("link"), QStringLiteral("With --pty: a link here to the terminal."), QStringLiteral("path")},
    };
    parser.addOptions(options);
    const QHash<QString, Sys::NumberRange> numbers{{QStringLiteral("tcp-listen"), {0, 65535}},
                                                   {QStringLiteral("interval"), {0, 3600000}},
                                                   {QStringLiteral("count"), {0, std::numeric_limits<int>::max()}}};
    Sys::AnswerInformationOptions(parser, argc, argv);
    if (Sys::ArgumentsRefused(parser, options, argc, argv, {}, Sys::Positional::Refused, numbers))
        return 2;
    QCoreApplication app(argc, argv);
    parser.process(Sys::NormalizedOptionArguments(app.arguments(), options));

    Simulator simulator;
    for (const QString &text : parser.values(QStringLiteral("string")))
        simulator.strings << unescape(text);
    for (const QString &hex : parser.values(QStringLiteral("hex")))
        simulator.strings << fromHex(hex);
    const bool once = parser.isSet(QStringLiteral("once"));
    simulator.count = parser.value(QStringLiteral("count")).toInt();
    if (once && simulator.count == 0)
        simulator.count = -int(simulator.strings.size()); // each string once, then keep running
    simulator.answerTo = unescape(parser.value(QStringLiteral("answer")));

    int master = -1;
    int slave = -1;
    QTcpServer server;
    QList<QTcpSocket *> clients;
    QTcpSocket client;
    QUdpSocket udp;
    QString host;
    quint16 port = 0;

    if (parser.isSet(QStringLiteral("pty"))) {
        char name[256] = {};
        termios raw{};
        cfmakeraw(&raw);
        if (openpty(&master, &slave, name, &raw, nullptr) != 0) {
            std::perror("openpty");
            return 1;
        }
        if (parser.isSet(QStringLiteral("link"))) {
            const QByteArray link = QFile::encodeName(parser.value(QStringLiteral("link")));
            const QByteArray made = link + ".new";
            ::unlink(made.constData());
            if (size_t(link.size()) >= sizeof linkPath || std::strlen(name) >= sizeof linkTarget) {
                std::fprintf(stderr, "link: the name is too long\n");
                return 1;
            }
            std::memcpy(linkPath, link.constData(), size_t(link.size()) + 1);
            std::memcpy(linkTarget, name, std::strlen(name) + 1);
            for (const int ending : {SIGTERM, SIGINT, SIGHUP})
                std::signal(ending, unplugged);
            if (::symlink(name, made.constData()) != 0 || ::rename(made.constData(), link.constData()) != 0) {
                std::perror("link");
                return 1;
            }
        }
        say(QByteArray("PTY ") + name);
        simulator.send = [master](const QByteArray &bytes) {
            if (::write(master, bytes.constData(), size_t(bytes.size())) < 0)
                std::perror("write");
        };
        auto *notifier = new QSocketNotifier(master, QSocketNotifier::Read, &app);
        QObject::connect(notifier, &QSocketNotifier::activated, [&simulator, master] {
            char buffer[256];
            const ssize_t n = ::read(master, buffer, sizeof buffer);
            if (n > 0)
                simulator.received(QByteArray(buffer, n));
        });
    } else if (parser.isSet(QStringLiteral("tcp-listen"))) {
        if (!server.listen(QHostAddress::LocalHost, quint16(parser.value(QStringLiteral("tcp-listen")).toUInt()))) {
            std::fprintf(stderr, "listen: %s\n", qPrintable(server.errorString()));
            return 1;
        }
        say("LISTEN " + QByteArray::number(server.serverPort()));
        QObject::connect(&server, &QTcpServer::newConnection, [&] {
            while (QTcpSocket *socket = server.nextPendingConnection()) {
                clients << socket;
                QObject::connect(socket, &QTcpSocket::readyRead, [&simulator, socket] { simulator.received(socket->readAll()); });
                QObject::connect(socket, &QTcpSocket::disconnected, [&clients, socket] { clients.removeAll(socket); });
            }
        });
        simulator.send = [&clients](const QByteArray &bytes) {
            for (QTcpSocket *socket : std::as_const(clients))
                socket->write(bytes);
        };
    } else if (parser.isSet(QStringLiteral("tcp-connect"))) {
        if (!splitHostPort(parser.value(QStringLiteral("tcp-connect")), host, port))
            parser.showHelp(2);
        client.connectToHost(host, port);
        if (!client.waitForConnected(5000)) {
            std::fprintf(stderr, "connect: %s\n", qPrintable(client.errorString()));
            return 1;
        }
        QObject::connect(&client, &QTcpSocket::readyRead, [&] { simulator.received(client.readAll()); });
        QObject::connect(&client, &QTcpSocket::disconnected, &app, &QCoreApplication::quit);
        simulator.send = [&client](const QByteArray &bytes) { client.write(bytes); };
    } else if (parser.isSet(QStringLiteral("udp"))) {
        if (!splitHostPort(parser.value(QStringLiteral("udp")), host, port))
            parser.showHelp(2);
        simulator.send = [&udp, &host, &port](const QByteArray &bytes) { udp.writeDatagram(bytes, QHostAddress(host), port); };
    } else {
        parser.showHelp(2);
    }

    if (parser.isSet(QStringLiteral("control"))) {
        auto *input = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, &app);
        QObject::connect(input, &QSocketNotifier::activated, [&simulator, input, once] {
            static QByteArray pending;
            char buffer[512];
            const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
            if (n <= 0) {
                input->setEnabled(false); // standard input closed: the strings stay as they are
                return;
            }
            pending.append(buffer, n);
            qsizetype end = 0;
            while ((end = pending.indexOf('\n')) >= 0) {
                const QString line = QString::fromLatin1(pending.left(end)).trimmed();
                pending.remove(0, end + 1);
                if (line.isEmpty())
                    continue;
                if (once) {
                    simulator.send(unescape(line));
                    say("SENT " + line.toLatin1());
                    continue;
                }
                simulator.strings = {unescape(line)};
                simulator.sent = 0;
                say("STRING " + line.toLatin1());
            }
        });
    }

    QTimer pace;
    if (simulator.answerTo.isEmpty()) {
        pace.setInterval(parser.value(QStringLiteral("interval")).toInt());
        QObject::connect(&pace, &QTimer::timeout, [&simulator] { simulator.sendNext(); });
        pace.start();
    }
    const int result = app.exec();
    dropLink();
    if (master >= 0)
        ::close(master);
    if (slave >= 0)
        ::close(slave);
    return result;
}
