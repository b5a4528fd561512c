#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QString>
#include <QWidget>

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

// When the run asks for screenshots, pictures of the window at the two sizes the sites' monitors
// have (1024 x 600 and 1366 x 768), as "<name>-<width>x<height>.png"; the window keeps its size.
inline void KeepWindowPictures(QWidget *window, const QString &name)
{
    const QString folder = qEnvironmentVariable("VENDREL_SCREENSHOT_DIR");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    const QSize was = window->size();
    for (const QSize size : {QSize(1024, 600), QSize(1366, 768)}) {
        window->resize(size);
        QDeadlineTimer laidOut(300);
        while (!laidOut.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        window->grab().save(QDir(folder).filePath(QStringLiteral("%1-%2x%3.png").arg(name).arg(size.width()).arg(size.height())));
    }
    window->resize(was);
    QCoreApplication::processEvents();
}
