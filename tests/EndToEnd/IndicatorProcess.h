#pragma once

#include <QProcess>
#include <QString>

// The indicator simulator on a pseudo-terminal, playing one weight string over and over; the
// weight moves when the test (or the person at the scale) says so.
class IndicatorProcess {
public:
    IndicatorProcess();
    ~IndicatorProcess();
    IndicatorProcess(const IndicatorProcess &) = delete;
    IndicatorProcess &operator=(const IndicatorProcess &) = delete;

    // Starts playing a stable gross weight in pounds; false (see error) when it did not start.
    bool start(int pounds);
    // The device the program's scale reads ("/dev/pts/N").
    QString device() const { return m_device; }
    // Plays another stable gross weight from now on; true once the simulator took it.
    bool playWeight(int pounds);
    QString error() const { return m_error; }

    // What the indicator sends for a stable gross weight: STX, the weight right-aligned, "lbG", CR.
    static QString frameOf(int pounds);

private:
    QString waitForLine(const QString &prefix, int timeoutMs);

    QProcess m_process;
    QString m_device;
    QString m_error;
};
