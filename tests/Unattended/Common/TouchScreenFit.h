#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QSize>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>
#include <initializer_list>
#include <string>

#include "support/Display/WindowFit.h"
#include "support/WaitFor.h"

// Whether a terminal's widgets lie whole inside its frame at the size of a touch screen, and the
// frame's picture for the eye (VENDREL_SCREENSHOT_DIR).
namespace TouchScreenFit {

inline bool WholeIn(const QWidget *frame, const QWidget *widget)
{
    if (!widget->isVisibleTo(frame))
        return false;
    const QRect place(widget->mapTo(frame, QPoint(0, 0)), widget->size());
    return frame->rect().contains(place);
}

// "name at x,y w x h" for a message.
inline std::string PlaceOf(const QWidget *frame, const QWidget *widget)
{
    const QRect place(widget->mapTo(frame, QPoint(0, 0)), widget->size());
    return QStringLiteral("%1 at %2,%3 %4x%5 in %6x%7")
        .arg(widget->objectName())
        .arg(place.x())
        .arg(place.y())
        .arg(place.width())
        .arg(place.height())
        .arg(frame->width())
        .arg(frame->height())
        .toStdString();
}

// The frame is no wider than the screen and each widget lies whole inside it; and the frame,
// standing on a screen of its size, is whole as a driver sees it: no value or caption cut, no
// button off the screen or hidden, no sideways scroll bar.
inline void ExpectFits(const QWidget *frame, std::initializer_list<const QWidget *> widgets)
{
    QCoreApplication::processEvents();
    EXPECT_LE(frame->minimumSizeHint().width(), frame->width()) << "the frame wants to be wider than the screen";
    for (const QWidget *widget : widgets)
        EXPECT_TRUE(WholeIn(frame, widget)) << PlaceOf(frame, widget);
    // Looked at as the driver sees it: once the page's short transition and the layouts it
    // set off are over. The frame fills the screen (it stands in the program's window there).
    WaitFor([] { return false; }, 300);
    const QStringList faults = WindowFitFaults(frame, frame->frameGeometry());
    EXPECT_EQ(faults, QStringList{}) << faults.join(QLatin1Char('\n')).toStdString();
}

// "<stem>-<w>x<h>-<name>.png", once a page's short transition is over.
inline void Shoot(QWidget *frame, const QString &stem, const QString &name)
{
    const QString shots = qEnvironmentVariable("VENDREL_SCREENSHOT_DIR");
    if (shots.isEmpty())
        return;
    WaitFor([] { return false; }, 300);
    frame->grab().save(QDir(shots).filePath(QStringLiteral("%1-%2x%3-%4.png").arg(stem).arg(frame->width()).arg(frame->height()).arg(name)));
}

// The touch screens every station must fit: a common kiosk monitor and a small panel.
inline const QSize Sizes[] = {QSize(1366, 768), QSize(1024, 600)};

// "1366x768", for a trace.
inline std::string SizeName(const QSize &size)
{
    return std::to_string(size.width()) + "x" + std::to_string(size.height());
}

// The opened frame at a screen's size, its "printed" message held while the pages are looked at.
inline void AtSize(QWidget *frame, QTimer *clearTicketPrinted, const QSize &size)
{
    frame->resize(size);
    clearTicketPrinted->setInterval(600000);
    QCoreApplication::processEvents();
}

} // namespace TouchScreenFit
