#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>

// Runs the event loop until the condition holds or the time is up; returns the condition.
// The default bound is generous: a wait ends as soon as the condition holds, and on a loaded
// machine a device or a database notification can take seconds to come round.
template <typename Condition>
bool WaitFor(Condition condition, int milliseconds = 10000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return condition();
}
