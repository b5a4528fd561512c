/*
 * Follows the opening of a port that may fail at once, by an exception, or later, by a signal, so
 * that a caller handles both in one way. Both functions rely on isOpening after the open was
 * started.
 */
#include "Devices/PortOpening.h"

#include <memory>

#include "Platform/Ports/Port.h"

void OpenTellingFailure(Ports::Port *port, QObject *context, const std::function<void(const Ports::PortError &)> &tell)
{
    try {
        port->open();
    } catch (const Ports::PortError &error) {
        tell(error);
        return;
    }
    if (!port->isOpening())
        return;
    // Only this open's end is listened to: a later try of the same port is not the connect's.
    auto failed = std::make_shared<QMetaObject::Connection>();
    // Shared, because each handler needs both connections, and these are known just after connect
    // returns. Whichever signal comes first removes both.
    auto ended = std::make_shared<QMetaObject::Connection>();
    *failed = QObject::connect(port, &Ports::Port::openFailed, context, [tell, failed, ended](int kind, const QString &message) {
        QObject::disconnect(*failed);
        QObject::disconnect(*ended);
        tell(Ports::PortError(Ports::PortError::Kind(kind), message));
    });
    *ended = QObject::connect(port, &Ports::Port::openEnded, context, [failed, ended] {
        QObject::disconnect(*failed);
        QObject::disconnect(*ended);
    });
}

void WhenOpenEnds(Ports::Port *port, QObject *context, const std::function<void(bool opened)> &then)
{
    // With no open under way `then` is not called; the caller acts on the port's state itself.
    if (!port->isOpening())
        return;
    QObject::connect(port, &Ports::Port::openEnded, context, then, Qt::SingleShotConnection);
}
