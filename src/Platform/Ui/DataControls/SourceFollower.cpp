#include "Platform/Ui/DataControls/SourceFollower.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"

namespace Ui {

SourceFollower::SourceFollower(QObject *owner, QWidget *screen, Sources sources, std::function<void()> react, StateChange stateChange)
    : QObject(owner), m_screen(screen), m_sources(std::move(sources)), m_react(std::move(react)), m_stateChange(stateChange)
{
    screen->installEventFilter(this);
    // The list a command works on may follow the focus, and a list bound meanwhile is met as the
    // focus reaches it.
    connect(qApp, &QApplication::focusChanged, this, [this] { reactLater(); });
}

QList<Data::DataSource *> SourceFollower::sources()
{
    QList<Data::DataSource *> now;
    if (!m_screen || !m_sources)
        return now;
    now = m_sources();
    for (Data::DataSource *source : std::as_const(now))
        follow(source);
    return now;
}

void SourceFollower::follow(Data::DataSource *source)
{
    if (!source || m_followed.contains(source))
        return;
    m_followed.removeAll(nullptr);
    m_followed.append(source);
    // The state of the rows, and of rows the source is given later, comes through one signal.
    connect(source, &Data::DataSource::stateChange, this, [this] {
        if (m_stateChange == StateChange::AtOnce) {
            m_queued = false;
            m_react();
        } else {
            reactLater();
        }
    });
    connect(source, &QObject::destroyed, this, [this] { reactLater(); });
}

void SourceFollower::reactLater()
{
    if (m_queued)
        return;
    m_queued = true;
    QTimer::singleShot(0, this, [this] {
        if (!m_queued)
            return;
        m_queued = false;
        m_react();
    });
}

bool SourceFollower::eventFilter(QObject *watched, QEvent *event)
{
    // The screen shown again may have had its data bound meanwhile.
    if (watched == m_screen && event->type() == QEvent::Show)
        reactLater();
    return QObject::eventFilter(watched, event);
}

} // namespace Ui
