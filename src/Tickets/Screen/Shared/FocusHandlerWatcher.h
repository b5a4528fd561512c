#pragma once

#include <QHash>
#include <QObject>
#include <QPair>
#include <functional>

class QWidget;

// Runs a weighing screen's Enter and Exit handlers of its fields as they gain and lose the focus;
// a drop-down list opening is no leaving.
//
// A handler often changes the screen's layout (it shows the field's inspector), and the layout's
// rebuild hands the focus out of the field and back. Those focus moves are the handler's own work,
// not the operator's: while one handler runs, no handler of this watcher runs again. Without that
// an Enter handler whose rebuild moves the focus re-entered itself without end.
class FocusHandlerWatcher : public QObject {
public:
    using Handler = std::function<void()>;

    // The handlers run only while screenAlive answers true: a screen being destroyed is only its
    // widget base by then, and that base moves the focus as it hides the window.
    FocusHandlerWatcher(QObject *screen, std::function<bool()> screenAlive);

    void watch(QWidget *control, Handler enter, Handler exit = {});

    // True while one of the handlers runs.
    bool isRunning() const { return m_running; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<bool()> m_screenAlive;
    QHash<QObject *, QPair<Handler, Handler>> m_handlers;
    bool m_running = false;
};
