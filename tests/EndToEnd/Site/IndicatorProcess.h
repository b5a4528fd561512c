#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// The indicator simulator on a pseudo-terminal, playing one weight string over and over; the
// weight moves when the test (or the person at the scale) says so.
class IndicatorProcess {
public:
    IndicatorProcess();
    ~IndicatorProcess();
    IndicatorProcess(const IndicatorProcess &) = delete;
    IndicatorProcess &operator=(const IndicatorProcess &) = delete;

    // Starts playing a stable gross weight in pounds; false (see error) when it did not start.
    // The program's scale reads a link to the pseudo-terminal, never "/dev/pts/N" itself: the
    // link goes when the indicator is unplugged, while the number is soon another test's
    // pseudo-terminal (a card reader's, say), which a scale opening its port name again would
    // take. The link is the path given, or one in a folder of this indicator's own; plugged in
    // again with the same link, the indicator keeps its name, as a serial adapter does.
    bool start(int pounds, const QString &link = QString());
    // The link the program's scale reads.
    QString device() const { return m_link; }
    // Plays another gross weight from now on, in motion or stable; true once the simulator took it.
    bool playWeight(int pounds, bool moving = false);
    // Plays any text from now on (the simulator's escapes, as frameOf writes them).
    bool playText(const QString &text);
    // Drops what the indicator sent while no program read it. A pseudo-terminal keeps every
    // string from the moment the simulator started (a closed serial port keeps none), so a
    // scale opened later would first read weights of the past.
    bool drain();
    // The indicator unplugged: the simulator, its pseudo-terminal and the link to it go.
    void stop();
    QString error() const { return m_error; }

    // What the indicator sends for a stable gross weight: STX, the weight right-aligned, "lbG", CR.
    // A weight in motion carries an "M" after the gross marker.
    static QString frameOf(int pounds, bool moving = false);

private:
    QString waitForLine(const QString &prefix, int timeoutMs);

    QProcess m_process;
    QTemporaryDir m_linkFolder;
    QString m_device;
    QString m_link;
    QString m_error;
};
