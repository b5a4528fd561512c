#pragma once

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <functional>

// Window messages between the system's modules, in the manner of a message queue: a module
// posts (or sends) a numbered message with two arguments to a receiver, which handles it in its
// message map. A receiver is any QObject that has a MessageMap; a message to an object without
// one, or to an object that has gone, is dropped.
namespace Sys {

constexpr quint32 WM_APP = 0x8000;

struct WindowMessage {
    quint32 msg = 0;
    qintptr wParam = 0;
    qintptr lParam = 0;
    qintptr result = 0;
};

// The Qt event that carries a posted or sent message.
class WindowMessageEvent : public QEvent {
public:
    static QEvent::Type eventType();
    explicit WindowMessageEvent(const WindowMessage &message);
    WindowMessage message;
};

// Handles the messages of one receiver: created as a child of the receiver, it hands every
// message that reaches the receiver to the handler, which sets the result of a sent message.
class MessageMap : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(WindowMessage &)>;
    MessageMap(QObject *receiver, Handler handler);
    ~MessageMap() override;
    static MessageMap *of(const QObject *receiver);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Handler m_handler;
    const QObject *m_receiver;
};

// Gives the receiver a message map. Replaces an earlier one.
MessageMap *InstallMessageMap(QObject *receiver, MessageMap::Handler handler);

// Queues the message for the receiver; returns false when the receiver is gone or has no map.
bool PostMessage(QObject *receiver, quint32 msg, qintptr wParam = 0, qintptr lParam = 0);

// Delivers the message now, on this thread, and returns the handler's result (0 when unhandled).
qintptr SendMessage(QObject *receiver, quint32 msg, qintptr wParam = 0, qintptr lParam = 0);

} // namespace Sys
