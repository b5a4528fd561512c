#pragma once

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSize>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>
#include <initializer_list>
#include <QStringList>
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

// What a driver must see of a station without scrolling, where the general look at a window
// lets a page scroll up and down: no page of the window the station stands in scrolls at all
// (a list's or text box's own bars are its data's), every button of the station is whole where
// it stands, not scrolled or clipped away, and no text of it is squeezed below its lines. A
// list's rows and cards (which shrink on purpose, behind the front card) are the list's. Each
// fault names the widget.
inline QStringList StationFaults(const QWidget *window, const QWidget *station)
{
    SettlePendingLayouts();
    QStringList faults;
    const auto nameOf = [](const QWidget *widget) {
        return widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className()) : widget->objectName();
    };
    const auto inList = [station](const QWidget *widget) {
        for (const QWidget *above = widget->parentWidget(); above && above != station; above = above->parentWidget())
            if (qobject_cast<const QAbstractItemView *>(above) || above->inherits("Ui::GridRecordCards"))
                return true;
        return false;
    };
    // A card view's own scroll areas (its cards, its single record) scroll its data.
    const auto ofCards = [](const QWidget *widget) {
        for (const QWidget *above = widget->parentWidget(); above; above = above->parentWidget())
            if (above->inherits("Ui::GridLayoutView") || above->inherits("Ui::GridRecordCards"))
                return true;
        return false;
    };
    for (const QScrollArea *page : window->findChildren<QScrollArea *>()) {
        if (!page->isVisible() || ofCards(page))
            continue;
        for (const QScrollBar *bar : {page->horizontalScrollBar(), page->verticalScrollBar()})
            if (bar->isVisible())
                faults << QStringLiteral("%1 scrolls %2").arg(nameOf(page), bar->orientation() == Qt::Vertical ? QStringLiteral("up and down")
                                                                                                          : QStringLiteral("sideways"));
    }
    for (const QAbstractButton *button : station->findChildren<QAbstractButton *>()) {
        if (!button->isVisible() || inList(button))
            continue;
        const QRect shown = button->visibleRegion().boundingRect();
        if (shown != button->rect())
            faults << QStringLiteral("button %1 \"%2\" shows %3x%4 of its %5x%6")
                          .arg(nameOf(button), button->text())
                          .arg(shown.width())
                          .arg(shown.height())
                          .arg(button->width())
                          .arg(button->height());
    }
    for (const QLabel *label : station->findChildren<QLabel *>()) {
        if (!label->isVisible() || label->text().isEmpty() || inList(label))
            continue;
        const int needed = label->hasHeightForWidth() ? label->heightForWidth(label->width()) : label->minimumSizeHint().height();
        if (label->height() < needed)
            faults << QStringLiteral("text %1 \"%2\" is %3 px high of its %4").arg(nameOf(label), label->text().left(40)).arg(label->height()).arg(needed);
    }
    return faults;
}

// The room the main window's unattended tile leaves a station, maximised on a 1024 x 600 screen
// under the window manager: its title bar, the tile's header, the status bar and the side bar
// taken off.
inline const QSize TileRoomOnSmallScreen(938, 518);

// "<stem>-<w>x<h>-<name>.png", once a page's short transition is over.
inline void Shoot(QWidget *frame, const QString &stem, const QString &name)
{
    const QString shots = qEnvironmentVariable("VENDREL_SCREENSHOT_DIR");
    if (shots.isEmpty())
        return;
    WaitFor([] { return false; }, 300);
    frame->grab().save(QDir(shots).filePath(QStringLiteral("%1-%2x%3-%4.png").arg(stem).arg(frame->width()).arg(frame->height()).arg(name)));
}

// The station's page as it stands now, put in the room the tile leaves it on a small screen:
// its faults as StationFaults finds them (with its picture for the eye); the frame gets its
// size back afterwards.
inline QStringList FaultsInTileRoom(QWidget *frame, const QString &name)
{
    const QSize before = frame->size();
    frame->resize(TileRoomOnSmallScreen);
    // The pages' layouts follow the new size when the event loop comes round.
    WaitFor([] { return false; }, 300);
    const QStringList faults = StationFaults(frame, frame);
    Shoot(frame, QStringLiteral("tile-room"), name);
    frame->resize(before);
    WaitFor([] { return false; }, 300);
    return faults;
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
