#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

class QTcpSocket;

// Knocks at the database server's port after a lost session: first after a second, then at
// doubling intervals up to ten seconds, until the server takes a TCP connection. A session is
// worth opening again only then, and the knock costs the server nothing. Without a known TCP
// address (a local socket, an ODBC source) each knock counts as an answer: the reconnect itself
// is the try.
class ServerAnswerWatch : public QObject {
    Q_OBJECT
public:
    explicit ServerAnswerWatch(QObject *parent = nullptr);
    ~ServerAnswerWatch() override;

    static constexpr int FirstDelayMs = 1000;
    static constexpr int LongestDelayMs = 10000;

    // Starts knocking anew, the first knock after FirstDelayMs.
    void start(const QString &host, quint16 port);
    // After an answer whose reconnect failed: the next knock after a longer wait.
    void knockLater();
    void stop();
    bool isWatching() const { return m_watching; }

signals:
    void answered();

private:
    void knock();
    void knockFailed();

    QTimer m_wait;
    // A knock the network swallows (no refusal) is given up after a while.
    QTimer m_knockTimeout;
    QTcpSocket *m_socket = nullptr;
    QString m_host;
    quint16 m_port = 0;
    int m_delay = FirstDelayMs;
    bool m_watching = false;
};
