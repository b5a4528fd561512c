#include "Devices/LineReopener.h"

#include <QTimer>
#include <algorithm>

#include "Platform/Ports/Port.h"

LineReopener::LineReopener(Ports::Port *port, QObject *parent) : QObject(parent), m_port(port), m_pause(new QTimer(this))
{
    m_pause->setSingleShot(true);
    connect(m_pause, &QTimer::timeout, this, &LineReopener::reopenNow);
    connect(m_port, &Ports::Port::lineLost, this, [this] {
        if (m_wanted)
            tryAgainLater();
    });
    // A line that works again earns short pauses; one that dies as soon as it opens does not.
    connect(m_port, &Ports::Port::dataReceived, this, [this] { m_pauseMs = FirstPauseMs; });
}

void LineReopener::setWanted(bool wanted)
{
    m_wanted = wanted;
    m_pauseMs = FirstPauseMs;
    m_pause->stop();
    if (wanted && !m_port->isOpen())
        tryAgainLater();
}

bool LineReopener::reopenNow()
{
    m_pause->stop();
    // An open still under way (its lock file waiting on a busy disk) is left to end: closing it
    // now would start the wait again at every try, and the line would never come. Its failure
    // comes as lineLost, and the tries go on from there.
    if (m_port->isOpening())
        return true;
    m_port->close();
    try {
        m_port->open();
    } catch (const Ports::PortError &) {
        // Still gone or held by another program.
    }
    const bool opened = m_port->isOpen();
    emit attempted(opened);
    if (!opened && m_wanted)
        tryAgainLater();
    return opened;
}

void LineReopener::tryAgainLater()
{
    m_pause->start(m_pauseMs);
    m_pauseMs = std::min(2 * m_pauseMs, LongestPauseMs);
}
