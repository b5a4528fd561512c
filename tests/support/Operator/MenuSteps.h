#pragma once

#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

// Plays the operator in the pop-up menus that open from now on, one step per menu in order: each
// step sees the menu and may choose one of its entries; a menu whose step chose none is closed.
class MenuSteps {
public:
    explicit MenuSteps(QList<std::function<void(QMenu *)>> steps) : m_steps(std::move(steps))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu || menu == m_last || m_steps.isEmpty())
                return;
            m_last = menu;
            const auto step = m_steps.takeFirst();
            ++done;
            menu->setProperty("chosen", false);
            step(menu);
            if (!menu->property("chosen").toBool())
                menu->close();
        });
        m_timer.start(20);
    }
    int done = 0;

    // The entries' texts, " (disabled)" after those that cannot be chosen.
    static QStringList texts(const QMenu *menu)
    {
        QStringList texts;
        for (const QAction *action : menu->actions())
            if (!action->isSeparator())
                texts << action->text() + (action->isEnabled() ? "" : " (disabled)");
        return texts;
    }
    // Runs the entry once this step is over (what it opens is played by the next steps), then
    // closes the menu.
    static void choose(QMenu *menu, const QString &text)
    {
        for (QAction *action : menu->actions()) {
            if (action->text() != text)
                continue;
            menu->setProperty("chosen", true);
            QTimer::singleShot(0, menu, [menu, action] {
                action->trigger();
                menu->close();
            });
            return;
        }
        ADD_FAILURE() << "no entry " << text.toStdString();
    }

private:
    QList<std::function<void(QMenu *)>> m_steps;
    QPointer<QMenu> m_last;
    QTimer m_timer;
};
