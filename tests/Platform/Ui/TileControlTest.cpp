/*
 * Builds a control with two groups of tiles and drives it through its public calls, watching the
 * results in the groups' order, the tiles' state and the signals sent. The cases cover saving and
 * restoring a layout, opening and leaving a tile's detail page, disabled and checked tiles, and
 * the size of the hint's type. Leaving a page is a short conversation: a handler may refuse, and
 * only after consent do the leave handlers run.
 */
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QPointer>
#include <gtest/gtest.h>

#include "Platform/Ui/Navigation/TileControl.h"

namespace {

// Two groups as a start screen designs them.
struct Screen {
    // Must stay the first member: the initialisers below call it, and members are initialised in
    // the order of declaration. The order of the two groups counts as well, since a layout's
    // Group0 is matched to the first one.
    Ui::TileControl control;
    Ui::TileGroup *work = control.addGroup();
    Ui::TileGroup *help = control.addGroup();
    Ui::TileItem *ticket = control.addItem(work, "Ticket", "Print Tickets", Ui::TileSize::Large);
    Ui::TileItem *reports = control.addItem(work, "Reports", "Reports");
    Ui::TileItem *charts = control.addItem(work, "Charts", "Charts");
    Ui::TileItem *settings = control.addItem(help, "Settings", "Settings", Ui::TileSize::Large);
};

// Gives object names, not captions, because the saved layout refers to tiles by them: the first
// tile is "Ticket", not "Print Tickets".
QStringList names(const Ui::TileGroup *group)
{
    QStringList list;
    for (const Ui::TileItem *item : group->items())
        list.append(item->objectName());
    return list;
}

TEST(TileControl, ARestoredLayoutBringsBackOrderGroupsAndHiddenTiles)
{
    QByteArray saved;
    {
        Screen screen;
        // Work starts as Ticket, Reports, Charts. This move leaves Ticket, Reports there and makes
        // help Charts, Settings; the next one turns work into Reports, Ticket.
        screen.control.moveItem(screen.charts, screen.help, 0);
        screen.control.moveItem(screen.reports, screen.work, 0);
        screen.ticket->setTileVisible(false);
        saved = screen.control.saveLayout();
    }
    Screen screen;
    screen.control.restoreLayout(saved);
    EXPECT_EQ(names(screen.work), (QStringList{"Reports", "Ticket"}));
    EXPECT_EQ(names(screen.help), (QStringList{"Charts", "Settings"}));
    EXPECT_FALSE(screen.ticket->isTileVisible());
    EXPECT_TRUE(screen.settings->isTileVisible());
}

TEST(TileControl, TilesTheLayoutDoesNotKnowKeepTheirPlaceAndUnknownNamesAreIgnored)
{
    Screen screen;
    // Gone names no tile and is skipped in both places. Reports is not listed, so it follows the
    // listed Charts and Ticket, and help, which has no section, stays as designed.
    screen.control.restoreLayout("[Group0]\nItems=Charts,Gone,Ticket\n[Gone]\nVisible=False\n");
    EXPECT_EQ(names(screen.work), (QStringList{"Charts", "Ticket", "Reports"}));
    EXPECT_EQ(names(screen.help), (QStringList{"Settings"}));
}

TEST(TileControl, AClickThatAssignsADetailOpensItAndLeavingRunsTheHandlersInOrder)
{
    Screen screen;
    // Clears itself when the label is deleted, which is how the end of the test sees that the page
    // is gone.
    QPointer<QLabel> page;
    QObject::connect(screen.reports, &Ui::TileItem::clicked, [&](Ui::TileItem *item) {
        // The tile is disabled inside its own click, and the detail assigned after that must still
        // open.
        item->setEnabled(false);
        page = new QLabel("report page");
        item->setDetail(page);
    });
    QStringList calls;
    bool allow = false;
    QObject::connect(&screen.control, &Ui::TileControl::itemActivateDetail, [&](Ui::TileItem *) { calls << "activate"; });
    QObject::connect(&screen.control, &Ui::TileControl::itemDeactivatingDetail, [&](Ui::TileItem *item, bool *ok) {
        calls << "deactivating";
        *ok = allow;
        if (allow)
            item->setEnabled(true);
    });
    QObject::connect(&screen.control, &Ui::TileControl::itemDeactivateDetail, [&](Ui::TileItem *) { calls << "common leave"; });
    QObject::connect(screen.reports, &Ui::TileItem::deactivateDetail, [&](Ui::TileItem *item) {
        calls << "own leave";
        // Delete first, then reset: once the detail is set to null, the item no longer gives the
        // pointer to delete.
        delete item->detail();
        item->setDetail(nullptr);
    });

    screen.reports->click();
    EXPECT_EQ(screen.control.activeDetailItem(), screen.reports);
    EXPECT_FALSE(screen.control.deactivateDetail()) << "a refusing handler keeps the page";
    EXPECT_EQ(screen.control.activeDetailItem(), screen.reports);
    allow = true;
    EXPECT_TRUE(screen.control.deactivateDetail());
    // The refused attempt adds only the first "deactivating"; the allowed one adds the second and
    // both leave calls, the control's before the tile's.
    EXPECT_EQ(calls, (QStringList{"activate", "deactivating", "deactivating", "common leave", "own leave"}));
    EXPECT_EQ(screen.control.activeDetailItem(), nullptr);
    EXPECT_TRUE(page.isNull());
    EXPECT_TRUE(screen.reports->isEnabled());
}

TEST(TileControl, DisabledTilesIgnoreClicksAndClicksWithoutADetailOpenNothing)
{
    Screen screen;
    int clicks = 0;
    QObject::connect(screen.charts, &Ui::TileItem::clicked, [&] { ++clicks; });
    screen.charts->setEnabled(false);
    screen.charts->click();
    EXPECT_EQ(clicks, 0);
    screen.charts->setEnabled(true);
    screen.charts->click();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(screen.control.activeDetailItem(), nullptr);
}

TEST(TileControl, CheckedTilesShowTheActionBarAndHidingATileUnchecksIt)
{
    Screen screen;
    screen.control.addActionBarItem("Remove", "Remove Tiles");
    screen.reports->setChecked(true);
    EXPECT_TRUE(screen.control.isActionBarVisible());
    EXPECT_EQ(screen.control.checkedItems(), (QList<Ui::TileItem *>{screen.reports}));
    screen.reports->setTileVisible(false);
    EXPECT_TRUE(screen.control.checkedItems().isEmpty());
    EXPECT_FALSE(screen.control.isActionBarVisible());
}

} // namespace

// The "not available" hint in three quarters of the tile's type, in the unit the type is set in
// (a station's font is in pixels, which has no point size to take three quarters of), and never
// below the smallest type the desktop calls readable.
TEST(TileControl, TheUnavailableHintScalesWithTheTilesTypeAndStaysReadable)
{
    const int readable = QFontInfo(QFontDatabase::systemFont(QFontDatabase::SmallestReadableFont)).pixelSize();
    struct Case {
        const char *what;
        QFont font;
        int pixels;
    };
    QFont points;
    points.setPointSizeF(16);
    QFont pixels;
    pixels.setPixelSize(32);
    QFont tiny;
    // Already below the readable size, so three quarters of it would be smaller still and the
    // floor must apply. The max keeps the size above zero, as setPixelSize requires.
    tiny.setPixelSize(std::max(1, readable - 2));
    // The size in points is first resolved to pixels, which depends on the screen; 32 pixels give
    // 32 * 3 / 4 = 24.
    const Case cases[] = {{"points", points, QFontInfo(points).pixelSize() * 3 / 4}, {"pixels", pixels, 24}, {"tiny", tiny, readable}};
    for (const Case &c : cases) {
        Screen screen;
        screen.reports->setFont(c.font);
        screen.reports->setUnavailableHint("Not available in this version");
        const QFont hint = screen.reports->hintFont();
        EXPECT_NEAR(QFontInfo(hint).pixelSize(), c.pixels, 1) << c.what;
        // QFont::pixelSize() is -1 for a font set in points, so its sign tells the unit. A hint
        // expected at the readable size has to be in pixels whatever the tile's own unit.
        EXPECT_EQ(hint.pixelSize() > 0, c.font.pixelSize() > 0 || c.pixels == readable) << c.what << ": the unit it is set in";
    }
}
