#pragma once

#include <QPoint>
#include <QString>
#include <QTimer>
#include <string>

class QWidget;

// The user's keyboard and mouse on the X server of a test's desktop (through xdotool), for tests
// that run on xcb with a window manager (RunCurrentTestOnDesktop), and what the program, the X
// server and the window manager each say has the keyboard, so that a failure explains itself.

// Presses the keys ("ctrl+alt+b") as the user does: they go to the window with the X server's
// input focus. False when xdotool could not press them.
bool PressKeysOnDesktop(const QString &keys);

// Clicks the left button at the point of the widget (in its own coordinates) as the user does.
// The window manager may still be placing the window on a loaded machine, and the toolkit hears
// of its place after the X server: the click waits until the program has the widget's window
// where the X server has it, moves the pointer there and clicks only once the X server has that
// window under the pointer. False, the reason in `why`, when it never stood under the pointer.
bool ClickOnDesktop(const QWidget *widget, QPoint at, std::string *why = nullptr);

// Who has the keyboard: the program's active window, the X server's input focus, the window
// manager's active window (_NET_ACTIVE_WINDOW) and the window under the pointer, by their titles.
std::string DesktopFocusReport();

// Closes each modal window of the class named once it shows on the screen (the window manager
// has mapped it), as the user closes it, and counts them. A window closed before it was mapped
// is one no user could see, and leaves the window manager to hand the focus back half way.
class ShownModalCloser {
public:
    explicit ShownModalCloser(const char *className);
    int closed() const { return m_closed; }

private:
    void closeIfShown();

    const char *m_className;
    int m_closed = 0;
    QTimer m_watch;
};
