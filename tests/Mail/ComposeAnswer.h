#pragma once

#include <QApplication>
#include <QTimer>
#include <functional>

#include "Mail/Screens/FormSendEmail.h"

// Answers the compose dialog when it opens: looks at it (or types into it), then Send or Cancel.
// A Send whose mail did not go leaves the dialog open (keptOpen counts it); the user then closes
// it with Cancel.
class ComposeAnswer {
public:
    explicit ComposeAnswer(bool send, std::function<void(TFormSendEmail &)> look = {}) : m_send(send), m_look(std::move(look))
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto *dialog = qobject_cast<TFormSendEmail *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            m_timer.stop();
            ++shown;
            if (m_look)
                m_look(*dialog);
            if (m_send)
                dialog->accept();
            if (m_send && dialog->isVisible())
                ++keptOpen;
            if (dialog->isVisible())
                dialog->reject();
        });
        m_timer.start();
    }
    int shown = 0;
    int keptOpen = 0;

private:
    bool m_send;
    std::function<void(TFormSendEmail &)> m_look;
    QTimer m_timer;
};
