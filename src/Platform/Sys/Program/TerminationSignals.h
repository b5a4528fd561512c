#pragma once

#include <QObject>

class QSocketNotifier;

// The operating system's requests to end the program (SIGTERM from a log-out, a shutdown or a
// service manager, SIGHUP when its terminal goes, SIGINT from Ctrl+C), delivered as a signal on
// the thread that made this object, where any code may run. While one of these lives, those
// requests no longer end the process at once: the program decides how to end. The previous
// handling comes back when it goes. One may live at a time.
namespace Sys {

class TerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QObject *parent = nullptr);
    ~TerminationSignals() override;

signals:
    // The number of the signal that arrived (SIGTERM, SIGHUP or SIGINT).
    void received(int signalNumber);

private:
    void readPending();

    QSocketNotifier *m_notifier = nullptr;
};

} // namespace Sys
