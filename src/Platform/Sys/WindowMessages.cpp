#include "Platform/Sys/WindowMessages.h"

#include <QCoreApplication>

namespace Sys {

QEvent::Type WindowMessageEvent::eventType()
{
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

WindowMessageEvent::WindowMessageEvent(const WindowMessage &message)
    : QEvent(eventType()), message(message)
{
}

MessageMap::MessageMap(QObject *receiver, Handler handler)
    : QObject(receiver), m_handler(std::move(handler))
{
    setObjectName(QStringLiteral("MessageMap"));
    receiver->installEventFilter(this);
}

MessageMap *MessageMap::of(const QObject *receiver)
{
    if (!receiver)
        return nullptr;
    return receiver->findChild<MessageMap *>(QStringLiteral("MessageMap"), Qt::FindDirectChildrenOnly);
}

bool MessageMap::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != WindowMessageEvent::eventType() || watched != parent())
        return false;
    auto *messageEvent = static_cast<WindowMessageEvent *>(event);
    if (m_handler)
        m_handler(messageEvent->message);
    return true;
}

MessageMap *InstallMessageMap(QObject *receiver, MessageMap::Handler handler)
{
    delete MessageMap::of(receiver);
    return new MessageMap(receiver, std::move(handler));
}

bool PostMessage(QObject *receiver, quint32 msg, qintptr wParam, qintptr lParam)
{
    if (!MessageMap::of(receiver))
        return false;
    QCoreApplication::postEvent(receiver, new WindowMessageEvent({msg, wParam, lParam, 0}));
    return true;
}

qintptr SendMessage(QObject *receiver, quint32 msg, qintptr wParam, qintptr lParam)
{
    MessageMap *map = MessageMap::of(receiver);
    if (!map)
        return 0;
    WindowMessageEvent event({msg, wParam, lParam, 0});
    QCoreApplication::sendEvent(receiver, &event);
    return event.message.result;
}

} // namespace Sys
