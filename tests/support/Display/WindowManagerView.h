#pragma once

#include <QRect>

class QScreen;

class QWidget;

// The windows as the window manager and the X server have them (xwininfo, xprop), for tests
// that run on an X server with a window manager.

// The window manager's frame window around the window, where the X server has it. Qt's own
// frame geometry is a measure it took as the window manager framed the window, and is at times
// taken half way through.
QRect FrameOnScreen(const QWidget *window);

// Whether the window manager stacks the window above the other, as its list of windows from the
// bottom to the top has them.
bool StackedAbove(const QWidget *window, const QWidget *below);

// The test on the notebook's screen (1024 x 600) and on the office's (1366 x 768), each with
// openbox, the program started and its main window maximised: true where it runs on one of them
// with the main window filling it; false where it ran in child processes on them.
bool OnTheNotebookAndTheOffice(const QWidget *mainWindow);

// Waits for the window manager to frame the shown window (its frame window stands around the
// client), for at most five seconds; whether it has.
bool WaitUntilFramed(const QWidget *window);

// The main window maximised on the monitor, as the operator drags it there and maximises it;
// whether the window manager shows it so.
bool MaximiseOn(QWidget *mainWindow, QScreen *monitor);
