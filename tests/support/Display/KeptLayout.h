#pragma once

#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QString>

// The layout a screen keeps when it is closed on a page of that width, with customising allowed
// (which keeps a layout the site changed): the file's text, empty where none was written (a
// layout as designed is not). The screen is closed and the file removed again.
template <typename ScreenPointer>
QByteArray KeptLayoutClosedAt(ScreenPointer &screen, int width, const QString &keptFile)
{
    screen->ActionLayoutAllowCustomization->setChecked(true);
    screen->resize(width, 534);
    for (int round = 0; round < 4; ++round)
        QApplication::processEvents();
    screen.reset();
    QFile file(keptFile);
    const QByteArray layout = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    QFile::remove(keptFile);
    return layout;
}
