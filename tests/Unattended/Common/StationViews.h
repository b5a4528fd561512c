#pragma once

// What a station shows the driver and how the staff change it, wherever the station stands (in
// the main window's tile, in a window of its own, as a bare frame): its wizard's pages, its lists'
// card views chosen with a right click, and what of a widget its window shows.
#include <QAbstractAnimation>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStringList>
#include <QTest>
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "Platform/Ui/Grid/GridLayoutView.h"
#include "Platform/Ui/Grid/GridRecordCards.h"
#include "Platform/Ui/Navigation/WizardControl.h"

namespace StationViews {

// The part of the widget that its window shows: what the widgets holding it and the window
// leave of it, in the window's coordinates.
inline QRect ShownPart(const QWidget *window, const QWidget *widget)
{
    QRect shown(widget->mapTo(window, QPoint(0, 0)), widget->size());
    for (const QWidget *above = widget->parentWidget(); above; above = above->parentWidget())
        shown &= QRect(above->mapTo(window, QPoint(0, 0)), above->size());
    return shown;
}

// Whether the driver sees all of the widget where it stands: shown, and nothing of it scrolled
// or clipped away by what holds it or by the window's edge.
inline bool WhollyShown(const QWidget *window, const QWidget *widget)
{
    return widget->isVisible() && ShownPart(window, widget) == QRect(widget->mapTo(window, QPoint(0, 0)), widget->size());
}

inline QString PlaceIn(const QWidget *window, const QWidget *widget)
{
    const QPoint at = widget->mapTo(window, QPoint(0, 0));
    const QRect shown = widget->isVisible() ? ShownPart(window, widget) : QRect();
    return QStringLiteral("%1 at %2,%3 %4x%5, %6x%7 of it shown")
        .arg(widget->objectName())
        .arg(at.x())
        .arg(at.y())
        .arg(widget->width())
        .arg(widget->height())
        .arg(shown.width())
        .arg(shown.height());
}

// The events the last step set off handled, and the layouts they asked for carried out.
inline void Settle()
{
    for (int round = 0; round < 5; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    QTest::qWait(50);
}

// Whether a page turn's slide or fade is still running in one of the windows.
inline bool PageMoving()
{
    for (const QWidget *window : QApplication::topLevelWidgets())
        for (const QAbstractAnimation *animation : window->findChildren<QAbstractAnimation *>())
            if (animation->state() == QAbstractAnimation::Running)
                return true;
    return false;
}

// As Settle, once the page turn the last step set off (a fifth of a second) has run out, so
// that the page stands where the driver sees it; no longer than that.
inline void SettleMoves()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_TRUE(QTest::qWaitFor([] { return !PageMoving(); }, 5000)) << "a page is still moving";
    Settle();
}

inline Ui::WizardControl *PagesOf(const QWidget *station)
{
    return station->findChild<Ui::WizardControl *>(QStringLiteral("dxWizardControl1"));
}

// The pages that hold a list.
inline QList<int> ListPagesOf(const QWidget *station)
{
    const Ui::WizardControl *pages = PagesOf(station);
    QList<int> lists;
    for (int page = 0; page < pages->pageCount(); ++page)
        if (pages->page(page)->findChild<Ui::GridLayoutView *>())
            lists << page;
    return lists;
}

// The lists' menu of card views (the Generic terminal has none: null).
inline QMenu *CardMenuOf(const QWidget *station)
{
    auto *carousel = station->findChild<QAction *>(QStringLiteral("ActionlvvmCarousel"));
    for (QMenu *candidate : station->findChildren<QMenu *>())
        if (carousel && candidate->actions().contains(carousel))
            return candidate;
    return nullptr;
}

// The card views the menu offers besides the carousel the station starts with.
inline QList<QAction *> CardModesOf(const QWidget *station)
{
    QList<QAction *> modes;
    if (const QMenu *menu = CardMenuOf(station))
        for (QAction *mode : menu->actions())
            if (!mode->isSeparator() && mode->objectName() != QStringLiteral("ActionlvvmCarousel"))
                modes << mode;
    return modes;
}

// The page shown, as it stands, once its short transition and the layouts it set off are over
// (the station passes over a page with nothing chosen before it: it is shown all the same).
inline void ShowPage(Ui::WizardControl *pages, int page)
{
    pages->setActivePageIndex(page);
    if (pages->activePageIndex() != page) {
        const QSignalBlocker quiet(pages);
        pages->setActivePageIndex(page);
    }
    SettleMoves();
}

// The card view chosen as the staff choose it: a right click over the first list's cards, then
// the mode in the menu that opens. False when no menu opened.
inline bool ChooseCardMode(QWidget *station, QAction *mode)
{
    Ui::WizardControl *pages = PagesOf(station);
    QMenu *menu = CardMenuOf(station);
    const QList<int> lists = ListPagesOf(station);
    if (!menu || lists.isEmpty())
        return false;
    ShowPage(pages, lists.first());
    const Ui::GridLayoutView *firstCards = pages->page(lists.first())->findChild<Ui::GridLayoutView *>();
    const QPoint at = firstCards->mapToGlobal(firstCards->rect().center());
    QWidget *under = QApplication::widgetAt(at);
    if (!under)
        return false;
    QContextMenuEvent click(QContextMenuEvent::Mouse, under->mapFromGlobal(at), at);
    QApplication::sendEvent(under, &click);
    if (!QTest::qWaitFor([menu] { return menu->isVisible(); }, 3000))
        return false;
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(mode).center());
    SettleMoves();
    EXPECT_TRUE(mode->isChecked()) << mode->text().toStdString();
    return true;
}

// The cards' view on the page shown, each fault led by the place: the view whole with the record
// the driver reads (the single record's form, or the first card), each of its lines whole.
inline QStringList CardViewFaults(const QString &place, const QWidget *window, const Ui::GridLayoutView *cards)
{
    QStringList faults;
    if (!cards->isVisible())
        return faults;
    if (!WhollyShown(window, cards))
        faults << place + QStringLiteral(" | the cards are cut: ") + PlaceIn(window, cards);
    QList<const QLabel *> read;
    if (cards->viewMode() == Ui::GridLayoutView::ViewMode::SingleRecord) {
        for (const QLabel *line : cards->findChildren<QLabel *>())
            if (!cards->records()->isAncestorOf(line))
                read << line;
    } else if (cards->records()->recordCount() > 0) {
        const QFrame *front = cards->records()->card(qMax(0, cards->records()->topRecordIndex()));
        if (!WhollyShown(window, front))
            faults << place + QStringLiteral(" | the first card is not whole: ") + PlaceIn(window, front);
        for (const QLabel *line : front->findChildren<QLabel *>())
            read << line;
    }
    // A single record taller than its room scrolls down to the fields below.
    const QScrollArea *record = nullptr;
    for (const QScrollArea *area : cards->findChildren<QScrollArea *>())
        if (!cards->records()->isAncestorOf(area))
            record = area;
    const bool recordScrolls = record && record->verticalScrollBar()->isVisible();
    for (const QLabel *line : read) {
        if (!line->isVisible() || line->text().isEmpty())
            continue;
        const int needed = line->hasHeightForWidth() ? line->heightForWidth(line->width()) : line->minimumSizeHint().height();
        const bool below = ShownPart(window, line).width() == line->width() || ShownPart(window, line).isEmpty();
        if ((!WhollyShown(window, line) && !(recordScrolls && below)) || line->height() < needed
            || (!line->wordWrap() && line->width() < line->sizeHint().width()))
            faults << place + QStringLiteral(" | \"%1\" is cut: ").arg(line->text().simplified().left(60)) + PlaceIn(window, line)
                          + QStringLiteral(", %1 px high of its %2").arg(line->height()).arg(needed);
    }
    return faults;
}

} // namespace StationViews
