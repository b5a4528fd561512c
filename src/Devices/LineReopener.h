#pragma once

#include <QObject>

class QTimer;

namespace Ports {
class Port;
}

// Opens a device's serial line again. A pulled adapter leaves its old handle dead even when it
// comes back under the same name: the line is closed and its name opened afresh. The port does
// that once by itself; when the device is not back by then the port stays closed and says so
// (lineLost), and while the owner wants the device the reopener tries again after a pause that
// doubles from a quarter of a second to five seconds. The pauses start short again once the
// line has brought a byte, or when the owner connects anew.
class LineReopener : public QObject {
    Q_OBJECT
public:
    static constexpr int FirstPauseMs = 250;
    static constexpr int LongestPauseMs = 5000;

    explicit LineReopener(Ports::Port *port, QObject *parent = nullptr);

    // The owner connected the device (tries start, at once when the line is closed) or let it
    // go (no more tries).
    void setWanted(bool wanted);
    bool isWanted() const { return m_wanted; }

    // Closes the line and opens it now; true when it opened (or its open is still under way,
    // which is left to end). A failure is tried again after the pause while the device is
    // wanted, and is not reported: the owner shows the silence.
    bool reopenNow();

signals:
    // Each try, and whether the line opened.
    void attempted(bool opened);

private:
    void tryAgainLater();

    Ports::Port *m_port;
    QTimer *m_pause;
    int m_pauseMs = FirstPauseMs;
    bool m_wanted = false;
};
