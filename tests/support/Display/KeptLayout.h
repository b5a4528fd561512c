#pragma once

#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QMainWindow>
#include <QWidget>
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

// How a weighing screen went with the main window it showed in deleted over it (a host that
// frees its window with the page still open): the layout it kept, as KeptLayoutClosedAt, and
// whether its lists stood below the ticket at that width (the page arranged for a narrow window).
struct WentWithItsWindow {
    QByteArray kept;
    bool stacked = false;
};

template <typename MakeScreen>
WentWithItsWindow KeptLayoutWhenItsWindowIsDeletedAt(const MakeScreen &makeScreen, int width)
{
    auto *window = new QMainWindow;
    auto *screen = makeScreen(window);
    window->setCentralWidget(screen);
    screen->ActionLayoutAllowCustomization->setChecked(true);
    window->resize(width, 600);
    window->show();
    for (int round = 0; round < 4; ++round)
        QApplication::processEvents();
    WentWithItsWindow went;
    const QWidget *lists = screen->template findChild<QWidget *>(QStringLiteral("dxLayoutGroupLeft"));
    const QWidget *ticket = screen->template findChild<QWidget *>(QStringLiteral("dxLayoutGroupRight"));
    went.stacked = lists && ticket && lists->mapTo(window, QPoint(0, 0)).y() > ticket->mapTo(window, QPoint(0, 0)).y();
    const QString keptFile = screen->LayoutFileName();
    delete window;
    QFile file(keptFile);
    went.kept = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    QFile::remove(keptFile);
    return went;
}
