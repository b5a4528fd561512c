#pragma once

#include <QByteArray>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QThread>
#include <atomic>
#include <memory>

class QSslSocket;
class SinkServer;

// An SMTP server on loopback that takes every message and keeps what it was told: the commands
// in order (with whether TLS was on when each came) and the message data. It runs on a thread
// of its own, since the program's send blocks the thread that calls it. With a certificate it
// offers STARTTLS.
class SmtpSink {
public:
    struct Command {
        QString line;
        bool overTls = false;
    };

    // certificate and key: PEM files; empty for a server without STARTTLS.
    explicit SmtpSink(const QString &certificateFile = {}, const QString &keyFile = {});
    ~SmtpSink();

    quint16 port() const { return m_port; }
    // A server that makes each new connection wait this long for its greeting (a slow or
    // loaded server); 0, the default, greets at once.
    void setGreetingDelayMs(int ms) { m_greetingDelayMs = ms; }
    int greetingDelayMs() const { return m_greetingDelayMs; }
    QList<Command> commands() const;
    QStringList commandLines() const;
    QList<QByteArray> messages() const;
    bool sawCommand(const QString &prefix) const;

    // A self-signed certificate for 127.0.0.1 made with openssl in the folder: {certificate, key}.
    static std::pair<QString, QString> makeCertificate(const QString &folder);
    // The plain-text part of a mail, decoded from its base64.
    static QString plainBody(const QByteArray &mail);
    // The first part of that type ("text/html"), decoded from its base64.
    static QString partBody(const QByteArray &mail, const char *contentType);

private:
    friend class SinkServer;
    void record(const QString &line, bool overTls);
    void recordMessage(const QByteArray &data);

    QThread m_thread;
    SinkServer *m_server = nullptr;
    quint16 m_port = 0;
    std::atomic_int m_greetingDelayMs{0};
    mutable QMutex m_mutex;
    QList<Command> m_commands;
    QList<QByteArray> m_messages;
};
