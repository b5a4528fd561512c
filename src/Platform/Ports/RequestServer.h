#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <functional>

#include "Platform/Sys/Program/VdError.h"

class QTcpServer;
class QTcpSocket;
class QTimer;

namespace Ports {

class ServerError : public VdError {
public:
    explicit ServerError(QString message, bool addressInUse = false) : VdError(std::move(message)), m_addressInUse(addressInUse) {}
    // Another socket holds the port (another program, or another copy of this one).
    bool addressInUse() const { return m_addressInUse; }

private:
    bool m_addressInUse;
};

// A small server for status pages, run from the main loop: each connection sends a request
// head (lines up to an empty line), gets the answer that the answer function gives at that
// moment and is closed. A head that takes longer than the time-out or grows beyond the size
// limit, and connections beyond the limit, are closed without an answer. A port that cannot be
// had when asked for may be asked for again until it is free (listenOrKeepAsking).
class RequestServer : public QObject {
    Q_OBJECT
public:
    static constexpr int RequestTimeoutMs = 5000;
    static constexpr int MaxHeadBytes = 8192;
    static constexpr int MaxConnections = 16;
    static constexpr int PortRetryMs = 1000;

    explicit RequestServer(QObject *parent = nullptr);
    ~RequestServer() override;

    using Answer = std::function<QByteArray()>;
    void setAnswer(Answer answer) { m_answer = std::move(answer); }

    // The port to listen on (0: one the system chooses), on every local address.
    quint16 defaultPort() const { return m_port; }
    void setDefaultPort(quint16 port) { m_port = port; }
    bool isActive() const;
    // Raises ServerError when the port cannot be had. Made inactive, it asks for its port no more.
    void setActive(bool on);
    // Listens as setActive(true) does; when the port cannot be had, raises ServerError and asks
    // for the port again each PortRetryMs, without a word, until it has it or is made inactive.
    void listenOrKeepAsking();
    quint16 listeningPort() const;
    int connectionCount() const { return int(m_heads.size()); }

private:
    void listen();
    void askForThePortAgain();
    void accept();
    void readHead(QTcpSocket *socket);
    void drop(QTcpSocket *socket);

    Answer m_answer;
    quint16 m_port = 0;
    QTcpServer *m_server = nullptr;
    QTimer *m_portRetry = nullptr;
    QHash<QTcpSocket *, QByteArray> m_heads;
};

} // namespace Ports
