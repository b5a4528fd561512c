/*
 * Delivers numbered messages to QObjects as a custom Qt event, which a filter on the receiver
 * catches and hands to its handler. A shared table, guarded by a mutex, tells which receivers have
 * a map; posting and sending look there first and drop the message when there is none.
 */
#include "Platform/Sys/Program/WindowMessages.h"

#include <QCoreApplication>
#include <QHash>
#include <QMutex>

namespace Sys {

QEvent::Type WindowMessageEvent::eventType()
{
    // Registered once, at first use, since every call to registerEventType gives another number.
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

WindowMessageEvent::WindowMessageEvent(const WindowMessage &message)
    : QEvent(eventType()), message(message)
{
}

namespace {

// The receivers' maps, found by receiver: a screen has hundreds of children to search, and a
// scale sends it a message with every weight. Messages are posted from other threads too.
QMutex mapsLock;
QHash<const QObject *, MessageMap *> &maps()
{
    static QHash<const QObject *, MessageMap *> byReceiver;
    return byReceiver;
}

} // namespace

MessageMap::MessageMap(QObject *receiver, Handler handler)
    : QObject(receiver), m_handler(std::move(handler)), m_receiver(receiver)
{
    setObjectName(QStringLiteral("MessageMap"));
    receiver->installEventFilter(this);
    const QMutexLocker locked(&mapsLock);
    maps().insert(receiver, this);
}

MessageMap::~MessageMap()
{
    const QMutexLocker locked(&mapsLock);
    // The receiver may be half destroyed by now, as a QObject deletes its children in its own
    // destructor, so its pointer serves only as a key. An entry that already belongs to another
    // map stays.
    if (const auto it = maps().constFind(m_receiver); it != maps().cend() && it.value() == this)
        maps().erase(it);
}

MessageMap *MessageMap::of(const QObject *receiver)
{
    if (!receiver)
        return nullptr;
    const QMutexLocker locked(&mapsLock);
    return maps().value(receiver, nullptr);
}

bool MessageMap::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != WindowMessageEvent::eventType() || watched != parent())
        return false;
    auto *messageEvent = static_cast<WindowMessageEvent *>(event);
    if (m_handler)
        m_handler(messageEvent->message);
    // Ends the event here: the receiver's own event() does not see it, even when the handler is
    // empty.
    return true;
}

MessageMap *InstallMessageMap(QObject *receiver, MessageMap::Handler handler)
{
    // The old map goes first, taking its filter and table entry with it; otherwise both would
    // filter the receiver's events.
    delete MessageMap::of(receiver);
    return new MessageMap(receiver, std::move(handler));
}

bool PostMessage(QObject *receiver, quint32 msg, qintptr wParam, qintptr lParam)
{
    if (!MessageMap::of(receiver))
        return false;
    // The event queue takes ownership of a posted event, so it must come from the heap.
    QCoreApplication::postEvent(receiver, new WindowMessageEvent({msg, wParam, lParam, 0}));
    return true;
}

qintptr SendMessage(QObject *receiver, quint32 msg, qintptr wParam, qintptr lParam)
{
    MessageMap *map = MessageMap::of(receiver);
    if (!map)
        return 0;
    // sendEvent returns after delivery, so the event can live on the stack, and the handler's
    // result is read from its copy of the message.
    WindowMessageEvent event({msg, wParam, lParam, 0});
    QCoreApplication::sendEvent(receiver, &event);
    return event.message.result;
}

} // namespace Sys
