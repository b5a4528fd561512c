#pragma once

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "support/WaitFor.h"

// Plays the operator in the next modal window: runs `part` on it once it shows, then closes it.
// The window is looked for without blocking whatever runs before it opens. Message boxes on the
// way are the dialog answerer's. VENDREL_HOLD_WINDOW_MS keeps the window up that long first
// (for a look at it on a real screen).
inline void WhenModalShows(std::function<void(QDialog *window)> part)
{
    auto *poll = new QTimer;
    auto *clock = new QElapsedTimer;
    clock->start();
    QObject::connect(poll, &QTimer::timeout, [poll, clock, part] {
        QWidget *modal = QApplication::activeModalWidget();
        auto *window = qobject_cast<Ui::MessageDialogForm *>(modal) ? nullptr : qobject_cast<QDialog *>(modal);
        if (!window) {
            if (clock->elapsed() > 10000) {
                ADD_FAILURE() << "no window showed";
                poll->deleteLater();
                delete clock;
            }
            return;
        }
        poll->stop();
        poll->deleteLater();
        delete clock;
        if (part)
            part(window);
        const int hold = qEnvironmentVariableIntValue("VENDREL_HOLD_WINDOW_MS");
        if (hold > 0)
            WaitFor([] { return false; }, hold);
        if (window->isVisible())
            window->reject();
    });
    poll->start(20);
}
