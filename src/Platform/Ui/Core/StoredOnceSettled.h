#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

class QWidget;

namespace Ui {

// Stores a window's state some moments after it last changed (moved, resized, maximised or
// restored, or whatever the owner says changed), not only as the program ends: a program killed
// or a computer that lost power opens as it was left. A drag or a resize step by step writes
// once, after it stopped.
class StoredOnceSettled : public QObject {
    Q_OBJECT
public:
    StoredOnceSettled(QWidget *window, std::function<void()> store, int quietMs = 1000);

    // Something kept changed: stored once nothing has changed for the quiet time.
    void Changed();
    // Nothing more to store (the program ends, and stores as it ends).
    void Stop();
    // A change waits to be stored.
    bool IsWaiting() const { return m_quiet.isActive(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window;
    std::function<void()> m_store;
    QTimer m_quiet;
    bool m_stopped = false;
};

} // namespace Ui
