#pragma once

#include <QList>
#include <QProcessEnvironment>
#include <QRect>
#include <QSize>
#include <QString>

// Runs the current test once more, in a child process of this test program, on an X server of
// its own with the real xcb platform. A test that must meet X11 calls it when it runs headless
// and checks the result; on xcb it does its work instead.
struct OnXRun {
    bool passed = false;
    QString output;
};
OnXRun RunCurrentTestOnX();

// The same on an X server with a window manager (openbox) and a screen of that size: windows get
// frames, places and the keyboard as on a desktop.
OnXRun RunCurrentTestOnDesktop(QSize screen = QSize(1366, 768));

// The same on a desktop of monitors side by side (PrivateXServer's), each a screen of the toolkit's.
OnXRun RunCurrentTestOnMonitors(const QList<QRect> &monitors);

// Runs the current test once more in a child process of this test program with that environment
// (a platform of another kind or another screen), and says whether it passed.
OnXRun RunCurrentTestInChild(const QProcessEnvironment &environment);
