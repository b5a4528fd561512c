#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

namespace Data {
class DataSource;
}

namespace Ui {

// Follows the data sources a screen's command works on, a set that changes while the screen
// lives: a screen binds its lists' data as they are built, and the list a command works on may be
// the one that holds the focus. The set is asked for each time; every source it has named is
// heard from then on (a change of its state, rows given to it later, its end), as are a move of
// the focus and the screen shown again. Each of these calls the reaction, which reads the set
// again.
class SourceFollower : public QObject {
    Q_OBJECT
public:
    using Sources = std::function<QList<Data::DataSource *>()>;
    // How a change of a source's state is met: at once (a command pressed right after the change
    // finds it set), or once the event queue is reached (the source is still being set up).
    enum class StateChange { AtOnce, Later };
    // Lives as long as its owner (the command's keeper), never longer than the screen.
    SourceFollower(QObject *owner, QWidget *screen, Sources sources, std::function<void()> react, StateChange stateChange);

    // The sources now, each followed from here on; none once the screen is gone.
    QList<Data::DataSource *> sources();
    // The screen, null once it is gone.
    QWidget *screen() const { return m_screen; }
    // Calls the reaction from the event queue; calls asked for meanwhile come to one.
    void reactLater();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void follow(Data::DataSource *source);
    QPointer<QWidget> m_screen;
    Sources m_sources;
    std::function<void()> m_react;
    StateChange m_stateChange;
    QList<QPointer<Data::DataSource>> m_followed;
    bool m_queued = false;
};

} // namespace Ui
