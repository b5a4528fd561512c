// Controls the agricultural screen switches off by hand (the "M" box, the tare edit while tare
// editing is off, the Weigh Out button that follows its action) keep that state through every
// rebuild of the screen's layout: the operator's layout commands and the daily totals' groupings.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <gtest/gtest.h>

#include "AgriScreenFixture.h"
#include "support/Operator/LayoutRebuilds.h"

namespace {

class AgriScreenHandSwitchedControls : public AgriScreenFixture {};

TEST_F(AgriScreenHandSwitchedControls, KeepTheirStateThroughEveryRebuildOfTheLayout)
{
    makeDatabase(TicketEngine::SQLite);
    changeSettings([](TWeighOutSettings &s) { s.TareEditingEnabled = QStringLiteral("False"); });
    makeScreen();
    screen->resize(1280, 720);
    screen->show();
    LayOutPending(screen.get());
    // Tare editing on and off again: the tare edits are off.
    screen->ActionEnableTareEditing->trigger();
    screen->ActionEnableTareEditing->trigger();
    ASSERT_FALSE(screen->ActionEnableTareEditing->isChecked());
    const QList<HandSwitchedControl> controls = {
        {"the M box", screen->cxCheckBoxManualScaleWeight, [] { return false; }},
        {"the tare while tare editing is off", screen->cxDBTextEditTare, [] { return false; }},
        {"Weigh Out", screen->cxButtonWeighOut, [this] { return screen->ActionPrintWeighedInTicket->isEnabled(); }},
    };
    QList<LayoutRebuild> rebuilds = OperatorLayoutRebuilds();
    QComboBox *groupings = screen->cxComboBoxDailyTotalsGroupByName;
    for (int grouping = 0; grouping < groupings->count(); ++grouping)
        rebuilds.append({QStringLiteral("the daily totals grouped by ") + groupings->itemText(grouping), [groupings, grouping](TFrameLayout *frame, QWidget *) {
                             groupings->setCurrentIndex(grouping);
                             LayOutPending(frame);
                         }});
    ASSERT_GT(groupings->count(), 1);
    ExpectStateThroughRebuilds(screen.get(), controls, rebuilds);
    // Switched on again, the tare edit is offered.
    screen->ActionEnableTareEditing->trigger();
    OperatorLayoutRebuilds().front().run(screen.get(), screen->cxDBTextEditTare);
    EXPECT_TRUE(screen->cxDBTextEditTare->isEnabled());
}

} // namespace
