#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QString>

// When the run asks for screenshots (VENDREL_SCREENSHOT_DIR), lets the windows paint for paintMs
// (the window manager places and frames them after they are shown) and keeps a picture of the
// whole screen, the frames too, as that file name.
inline void KeepScreenPicture(const QString &fileName, int paintMs)
{
    const QString folder = qEnvironmentVariable("VENDREL_SCREENSHOT_DIR");
    if (folder.isEmpty() || !QGuiApplication::primaryScreen())
        return;
    QDir().mkpath(folder);
    QDeadlineTimer painted(paintMs);
    while (!painted.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QGuiApplication::primaryScreen()->grabWindow(0).save(QDir(folder).filePath(fileName));
}

// What the clerk sees while work waits beside the window (ExpectCancelledBesideTheWindow's
// firstShown): the progress window is up already, so a moment's painting serves.
inline void KeepPictureOfTheWait(const QString &fileName)
{
    KeepScreenPicture(fileName, 300);
}
