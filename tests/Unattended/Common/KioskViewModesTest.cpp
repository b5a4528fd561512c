// The view modes of a station's card lists: which scroll bars each mode asks for, the mode that
// stands checked at the start and the menu that offers them.
#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QWidget>
#include <gtest/gtest.h>

#include "Platform/Ui/Grid/GridLayoutView.h"
#include "Unattended/Common/Screens/KioskNamedParts.h"

namespace {

using Mode = Ui::GridLayoutView::ViewMode;

// Builds the modes' actions through ViewModes, then triggers each in turn and compares what the
// callback receives with a table. The two column modes are expected to report 2, the other four,
// the carousel among them, 1.
TEST(KioskViewModes, TheColumnModesScrollDownTheOthersSidewaysAndCarouselStandsChecked)
{
    QWidget owner;
    QMenu menu;
    // ViewModes fills these through the addresses passed to it, so the checks below can reach each
    // action directly instead of searching the menu for it.
    QAction *singleRecord = nullptr, *singleRow = nullptr, *multiRow = nullptr, *singleColumn = nullptr, *multiColumn = nullptr,
            *carousel = nullptr;
    QList<QPair<int, int>> chosen;
    // Each entry gives where to store the action, its object name, its caption and its mode as an
    // int. The trailing true on Single Column asks for the separator ahead of it.
    QActionGroup *group = TKioskNamedParts::ViewModes(&owner, &menu,
                                                      {{&singleRecord, "ActionlvvmSingleRecord", QStringLiteral("Single Record"), int(Mode::SingleRecord)},
                                                       {&singleRow, "ActionlvvmSingleRow", QStringLiteral("Single Row"), int(Mode::SingleRow)},
                                                       {&multiRow, "ActionlvvmMultiRow", QStringLiteral("Multi Row"), int(Mode::MultiRow)},
                                                       {&singleColumn, "ActionlvvmSingleColumn", QStringLiteral("Single Column"), int(Mode::SingleColumn), true},
                                                       {&multiColumn, "ActionlvvmMultiColumn", QStringLiteral("Multi Column"), int(Mode::MultiColumn)},
                                                       {&carousel, "ActionlvvmCarousel", QStringLiteral("Carousel"), int(Mode::Carousel)}},
                                                      [&chosen](int mode, int scrollBars) { chosen.append({mode, scrollBars}); });
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(group->isExclusive());
    EXPECT_TRUE(carousel->isChecked()) << "the lists start as carousels, whatever the menu's order";
    EXPECT_EQ(group->checkedAction(), carousel);

    const struct {
        QAction *action;
        Mode mode;
        int scrollBars;
    } cases[] = {{singleRecord, Mode::SingleRecord, 1}, {singleRow, Mode::SingleRow, 1},       {multiRow, Mode::MultiRow, 1},
                 {singleColumn, Mode::SingleColumn, 2}, {multiColumn, Mode::MultiColumn, 2}, {carousel, Mode::Carousel, 1}};
    for (const auto &c : cases) {
        // Emptied for each case, so that the size check counts this trigger's call alone; exactly
        // one entry must be there before first() is read.
        chosen.clear();
        c.action->trigger();
        ASSERT_EQ(chosen.size(), 1) << c.action->objectName().toStdString();
        EXPECT_EQ(chosen.first(), qMakePair(int(c.mode), c.scrollBars)) << c.action->objectName().toStdString();
        EXPECT_EQ(group->checkedAction(), c.action);
        EXPECT_TRUE(owner.actions().contains(c.action)) << "listed among the station's actions";
    }

    // The menu: the six modes in the order given, a separator where one was asked for.
    const QList<QAction *> entries = menu.actions();
    // Six modes and one separator make seven entries: three modes at 0 to 2, the separator at 3,
    // and the remaining modes at 4 to 6.
    ASSERT_EQ(entries.size(), 7);
    EXPECT_TRUE(entries.at(3)->isSeparator());
    EXPECT_EQ(entries.at(0), singleRecord);
    EXPECT_EQ(entries.at(4), singleColumn);
    EXPECT_EQ(entries.at(6), carousel);
}

} // namespace
