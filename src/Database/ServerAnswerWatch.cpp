/*
 * Alternates two single-shot timers: m_wait delays a TCP connect, and m_knockTimeout bounds it. A
 * connection ends the watch and emits answered(); a refusal or time-out leads through
 * knockFailed() to a longer wait. After answered(), knocking resumes only through start() or
 * knockLater().
 */
#include "Database/ServerAnswerWatch.h"

#include <QTcpSocket>
#include <algorithm>

namespace {
constexpr int knockTimeoutMs = 3000;
}

ServerAnswerWatch::ServerAnswerWatch(QObject *parent) : QObject(parent), m_socket(new QTcpSocket(this))
{
    m_wait.setSingleShot(true);
    m_knockTimeout.setSingleShot(true);
    m_knockTimeout.setInterval(knockTimeoutMs);
    connect(&m_wait, &QTimer::timeout, this, &ServerAnswerWatch::knock);
    connect(&m_knockTimeout, &QTimer::timeout, this, &ServerAnswerWatch::knockFailed);
    connect(m_socket, &QTcpSocket::connected, this, [this] {
        m_knockTimeout.stop();
        m_socket->abort();
        m_watching = false;
        emit answered();
    });
    connect(m_socket, &QTcpSocket::errorOccurred, this, [this] {
        // An error counts only while the knock's timer runs, so one failed knock cannot double the
        // delay twice.
        if (m_knockTimeout.isActive())
            knockFailed();
    });
}

ServerAnswerWatch::~ServerAnswerWatch() = default;

void ServerAnswerWatch::start(const QString &host, quint16 port)
{
    stop();
    m_host = host;
    m_port = port;
    m_delay = FirstDelayMs;
    m_watching = true;
    m_wait.start(m_delay);
}

void ServerAnswerWatch::knockLater()
{
    m_knockTimeout.stop();
    m_socket->abort();
    m_watching = true;
    // From 1000 ms the waits grow to 2000, 4000 and 8000, then stay at 10000.
    m_delay = std::min(m_delay * 2, LongestDelayMs);
    m_wait.start(m_delay);
}

void ServerAnswerWatch::stop()
{
    m_watching = false;
    m_wait.stop();
    m_knockTimeout.stop();
    m_socket->abort();
}

void ServerAnswerWatch::knock()
{
    if (m_host.isEmpty()) {
        m_watching = false;
        emit answered();
        return;
    }
    // connectToHost() needs an unconnected socket.
    m_socket->abort();
    m_knockTimeout.start();
    m_socket->connectToHost(m_host, m_port);
}

void ServerAnswerWatch::knockFailed()
{
    if (!m_watching)
        return;
    knockLater();
}
