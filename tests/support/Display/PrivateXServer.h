#pragma once

#include <QList>
#include <QProcess>
#include <QRect>
#include <QSize>
#include <QString>

// An X server of the test's own (Xvfb on a display it picks itself), so that a test can run
// the program on the real xcb platform beside other tests.
class PrivateXServer {
public:
    enum class WindowManager { None, Openbox };
    // With a window manager the windows get frames, places and the focus as on a desktop.
    // The screen is 1366 x 768 unless given (a wide office monitor is 1920 x 1080).
    explicit PrivateXServer(WindowManager windowManager = WindowManager::None, QSize screen = QSize(1366, 768));
    // A screen of monitors side by side, as a desk with two of them has: one X screen as large as
    // the monitors together, each monitor a RandR monitor of its own (the first the primary one),
    // which the toolkit lists as screens of their own and the window manager places and
    // maximises windows on.
    PrivateXServer(WindowManager windowManager, const QList<QRect> &monitors);
    ~PrivateXServer();
    PrivateXServer(const PrivateXServer &) = delete;
    PrivateXServer &operator=(const PrivateXServer &) = delete;

    // ":N", or empty when no server could be started or its window manager never took the
    // screen (the error text says which).
    QString display() const { return m_display; }
    QString errorText() const { return m_error; }

    // The window manager of a loaded machine: it answers nothing while held, then all it was
    // asked meanwhile at once as it is let go.
    void holdWindowManager(bool held);

private:
    void startServer(QSize screen);
    // Divides the screen into the monitors given; false with the reason in the error text.
    bool setMonitors(const QList<QRect> &monitors);
    void startWindowManager();
    // Until openbox has taken the screen; false with the reason in the error text.
    bool waitForWindowManager(const QProcessEnvironment &environment);

    QProcess m_server;
    QProcess m_windowManager;
    QString m_display;
    QString m_error;
};
