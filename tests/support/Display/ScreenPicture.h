#pragma once

#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

// With VENDREL_SCREENSHOT_DIR set, the whole screen as it shows now (every window on it: a
// progress window over the screen it works for) is kept there as <name>.png.
inline void KeepScreenPicture(const QString &name)
{
    const QString folder = qEnvironmentVariable("VENDREL_SCREENSHOT_DIR");
    if (folder.isEmpty() || !QGuiApplication::primaryScreen())
        return;
    QDir().mkpath(folder);
    QGuiApplication::primaryScreen()->grabWindow(0).save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

// The same a moment later (a window just shown has painted itself then), while the program runs.
inline void KeepScreenPictureSoon(const QString &name)
{
    if (!qEnvironmentVariableIsEmpty("VENDREL_SCREENSHOT_DIR"))
        QTimer::singleShot(700, [name] { KeepScreenPicture(name); });
}
