/*
 * Plays the server's side of SMTP on loopback, so that a test can send a mail and then read what
 * arrived. The constructor starts a thread, builds the server on it and returns once the port is
 * known. There, bytes from a client are cut into lines, each line is recorded and then answered,
 * and after DATA the text is collected up to its closing dot. The test's thread reads the records
 * through the same mutex that guards their writing. The destructor removes the server on its own
 * thread before it ends that thread.
 */
#include "SmtpSink.h"

#include <QFile>
#include <QProcess>
#include <QSemaphore>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QTimer>

class SinkServer : public QTcpServer {
public:
    SinkServer(SmtpSink &sink, QSslConfiguration tls, bool offersTls) : m_sink(sink), m_tls(std::move(tls)), m_offersTls(offersTls) {}

protected:
    void incomingConnection(qintptr descriptor) override
    {
        auto *socket = new QSslSocket(this);
        socket->setSocketDescriptor(descriptor);
        socket->setSslConfiguration(m_tls);
        // The state of one connection sits behind shared pointers because the lambda below copies
        // what it captures; the copies point to the same buffer and flags from one readyRead to
        // the next.
        auto buffer = std::make_shared<QByteArray>();
        auto inData = std::make_shared<bool>(false);
        auto loginStep = std::make_shared<int>(0);
        connect(socket, &QSslSocket::readyRead, socket, [=, this] {
            *buffer += socket->readAll();
            // One readyRead may bring several lines or part of one. The loop answers what is
            // complete and leaves the rest in the buffer for the next call.
            for (;;) {
                if (*inData) {
                    const qsizetype end = buffer->indexOf("\r\n.\r\n");
                    if (end < 0)
                        return;
                    // The message keeps its last line break, but not the dot. For "Hi\r\n.\r\n"
                    // end is 2: four bytes are kept and seven are removed.
                    m_sink.recordMessage(buffer->left(end + 2));
                    buffer->remove(0, end + 5);
                    *inData = false;
                    socket->write("250 queued\r\n");
                    continue;
                }
                const qsizetype end = buffer->indexOf("\r\n");
                if (end < 0)
                    return;
                const QString line = QString::fromUtf8(buffer->left(end));
                buffer->remove(0, end + 2);
                // Recorded before it is answered, so a client that has its reply can count on the
                // record. It also notes the encryption before STARTTLS changes it.
                m_sink.record(line, socket->isEncrypted());
                answer(socket, line, *inData, *loginStep);
            }
        });
        connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
        // The socket is the timer's context, so a client that leaves during the delay gets no late
        // write.
        QTimer::singleShot(m_sink.greetingDelayMs(), socket, [socket] { socket->write("220 sink ESMTP\r\n"); });
    }

private:
    void answer(QSslSocket *socket, const QString &line, bool &inData, int &loginStep)
    {
        const QString verb = line.section(QLatin1Char(' '), 0, 0).toUpper();
        // This comes before the verbs because a line sent during a login is data, not a command.
        // From 2 the first line asks for one more, and the second is accepted.
        if (loginStep > 0) {
            --loginStep;
            socket->write(loginStep > 0 ? "334 UGFzc3dvcmQ6\r\n" : "235 accepted\r\n");
        } else if (verb == "EHLO" || verb == "HELO") {
            QByteArray reply = "250-sink\r\n250-AUTH LOGIN PLAIN\r\n";
            // STARTTLS is left out once the connection is encrypted. The last line of the reply
            // has a space after 250 where the others have a hyphen, which ends a multi-line reply.
            if (m_offersTls && !socket->isEncrypted())
                reply += "250-STARTTLS\r\n";
            socket->write(reply + "250 SIZE 10000000\r\n");
        } else if (verb == "STARTTLS" && m_offersTls) {
            socket->write("220 go ahead\r\n");
            // The go-ahead must leave in plain text before the handshake starts.
            socket->flush();
            socket->startServerEncryption();
        } else if (verb == "AUTH") {
            const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            const bool login = words.value(1).toUpper() == "LOGIN";
            if (words.size() > 2 && !login) {
                socket->write("235 accepted\r\n");
            } else {
                // AUTH LOGIN alone needs two more lines; with the user name on the same line, or
                // for PLAIN without its data, one is enough.
                loginStep = login && words.size() == 2 ? 2 : 1;
                socket->write(loginStep == 2 ? "334 VXNlcm5hbWU6\r\n" : (login ? "334 UGFzc3dvcmQ6\r\n" : "334 \r\n"));
            }
        } else if (verb == "DATA") {
            // Without a recorded RCPT the reply is 554 and inData stays false, so the next line is
            // read as a command again.
            if (!m_sink.sawCommand("RCPT")) {
                socket->write("554 no valid recipients\r\n");
                return;
            }
            inData = true;
            socket->write("354 go on\r\n");
        } else if (verb == "QUIT") {
            socket->write("221 bye\r\n");
            socket->disconnectFromHost();
        } else {
            socket->write("250 ok\r\n");
        }
    }

    SmtpSink &m_sink;
    QSslConfiguration m_tls;
    bool m_offersTls;
};

SmtpSink::SmtpSink(const QString &certificateFile, const QString &keyFile)
{
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    const bool offersTls = !certificateFile.isEmpty();
    if (offersTls) {
        QFile cert(certificateFile), key(keyFile);
        cert.open(QIODevice::ReadOnly);
        key.open(QIODevice::ReadOnly);
        tls.setLocalCertificate(QSslCertificate(cert.readAll()));
        tls.setPrivateKey(QSslKey(key.readAll(), QSsl::Rsa));
        tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    }
    m_thread.start();
    QSemaphore ready;
    // The server lives and listens on the sink's thread.
    auto *starter = new QObject;
    // A queued call runs on the thread of its object. Moving this helper first makes the server,
    // and later its sockets, belong to the sink's thread.
    starter->moveToThread(&m_thread);
    QMetaObject::invokeMethod(
        starter,
        [&, starter, tls, offersTls] {
            m_server = new SinkServer(*this, tls, offersTls);
            m_server->listen(QHostAddress::LocalHost);
            m_port = m_server->serverPort();
            starter->deleteLater();
            ready.release();
        },
        Qt::QueuedConnection);
    // Holds the constructor until the port is set, so port() needs no lock. It also keeps ready
    // alive while the lambda uses it by reference.
    ready.acquire();
}

SmtpSink::~SmtpSink()
{
    // The server and its child sockets must be deleted on the thread they live on, while its event
    // loop still runs. The call blocks until that is done; then the thread can be ended.
    QMetaObject::invokeMethod(
        m_server, [this] { delete m_server; }, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
}

void SmtpSink::record(const QString &line, bool overTls)
{
    QMutexLocker lock(&m_mutex);
    m_commands.append({line, overTls});
}

void SmtpSink::recordMessage(const QByteArray &data)
{
    QMutexLocker lock(&m_mutex);
    m_messages.append(data);
}

// Returns a copy, so callers loop without holding the lock. The sink's own thread comes here too,
// through sawCommand.
QList<SmtpSink::Command> SmtpSink::commands() const
{
    QMutexLocker lock(&m_mutex);
    return m_commands;
}

QStringList SmtpSink::commandLines() const
{
    QStringList lines;
    for (const Command &command : commands())
        lines << command.line;
    return lines;
}

QList<QByteArray> SmtpSink::messages() const
{
    QMutexLocker lock(&m_mutex);
    return m_messages;
}

bool SmtpSink::sawCommand(const QString &prefix) const
{
    for (const Command &command : commands())
        if (command.line.startsWith(prefix, Qt::CaseInsensitive))
            return true;
    return false;
}

QString SmtpSink::plainBody(const QByteArray &mail)
{
    return partBody(mail, "text/plain");
}

QString SmtpSink::partBody(const QByteArray &mail, const char *contentType)
{
    const qsizetype part = mail.indexOf(QByteArray("Content-Type: ") + contentType);
    const qsizetype start = mail.indexOf("\r\n\r\n", part) + 4;
    const qsizetype end = mail.indexOf("\r\n--", start);
    // A missing blank line gives -1 + 4 = 3, so a start below 4 means that no body was found.
    if (part < 0 || start < 4)
        return {};
    return QString::fromUtf8(QByteArray::fromBase64(mail.mid(start, end - start).replace("\r\n", "")));
}

std::pair<QString, QString> SmtpSink::makeCertificate(const QString &folder)
{
    const QString cert = folder + "/sink.crt", key = folder + "/sink.key";
    QProcess openssl;
    openssl.start("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", cert, "-days", "2", "-subj",
                              "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"});
    openssl.waitForFinished(60000);
    return {cert, key};
}
