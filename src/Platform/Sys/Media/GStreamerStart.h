#pragma once

#include <QObject>
#include <QString>

namespace Sys {

// GStreamer made ready once per process, on a thread of its own. Its first start on a computer
// (or after an update of its plugins) scans every plugin installed, which takes many seconds on a
// busy computer: no window waits for it. Cameras begin the start as soon as their settings are
// known and open their streams once it is over; Qt Multimedia (the local cameras' list, the
// system sounds) is first used once it is over, since it starts GStreamer in the thread that
// first uses it.
//
// The start's thread is never joined: a program that ends during the scan does not wait for it
// (the scan writes its registry whole or not at all).
class GStreamerStart : public QObject {
    Q_OBJECT
public:
    // The one start of the process, living on the thread that first asks for it (the window's).
    static GStreamerStart &Instance();

    // Begins the start beside the caller unless it has begun already; returns at once.
    void begin();
    // Whether the start is over, either way.
    bool isOver() const;
    // Whether GStreamer is ready (the start is over and went well).
    bool isReady() const;
    // Why GStreamer could not be started; empty while it starts or when it is ready.
    QString failure() const;

signals:
    // The start is over; emitted once, on the thread the start lives on.
    void over();

private:
    GStreamerStart() = default;
    struct State;
    static State &state();
};

} // namespace Sys
