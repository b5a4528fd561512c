/*
 * Runs layout rebuilds against a control and checks after each one that its enabled state is still
 * the expected one. Two factories return the rebuilds as named functions, one set for a screen and
 * one for a dialog's layout, and two checkers run whichever list they are given. Rebuilds act on
 * the live layout one after another, so each starts from what the one before left.
 */
#include "LayoutRebuilds.h"

#include <QAction>
#include <QCoreApplication>
#include <QWidget>
#include <gtest/gtest.h>

#include "Platform/Ui/Layout/LayoutControl.h"
#include "Shell/FrameLayout.h"

namespace {

// Null when no item holds the control; the hide and show helpers then fail the test.
Ui::LayoutItem *itemOf(Ui::LayoutControl *layout, const QWidget *control)
{
    for (Ui::LayoutItemBase *item : layout->absoluteItems())
        if (auto *held = qobject_cast<Ui::LayoutItem *>(item); held && held->control() == control)
            return held;
    return nullptr;
}

// An item shown on the screen that holds a control other than this one.
Ui::LayoutItem *anotherShownItem(Ui::LayoutControl *layout, const QWidget *control)
{
    for (Ui::LayoutItemBase *item : layout->absoluteItems())
        if (auto *held = qobject_cast<Ui::LayoutItem *>(item); held && held->control() && held->control() != control && held->isVisible())
            return held;
    return nullptr;
}

// Builds after each switch, so that the layout goes through a build without the item; a single
// build at the end would find it visible as before. A null item ends this helper only, and the
// caller's remaining rebuilds still run.
void hideAndShowIn(Ui::LayoutControl *layout, Ui::LayoutItem *item)
{
    ASSERT_NE(item, nullptr);
    layout->setItemVisible(item, false);
    layout->rebuildIfPending();
    layout->setItemVisible(item, true);
    layout->rebuildIfPending();
}

void hideAndShow(TFrameLayout *screen, Ui::LayoutItem *item)
{
    ASSERT_NE(item, nullptr);
    Ui::LayoutControl *layout = screen->dxLayoutControlFrameLayout;
    layout->setItemVisible(item, false);
    LayOutPending(screen);
    layout->setItemVisible(item, true);
    LayOutPending(screen);
}

} // namespace

// Events go first, so that a build requested by a handler they run is done here too.
void LayOutPending(TFrameLayout *screen)
{
    QCoreApplication::processEvents();
    screen->dxLayoutControlFrameLayout->rebuildIfPending();
}

QList<LayoutRebuild> OperatorLayoutRebuilds()
{
    return {
        {QStringLiteral("its item hidden and shown again"),
         [](TFrameLayout *screen, QWidget *control) { hideAndShow(screen, itemOf(screen->dxLayoutControlFrameLayout, control)); }},
        {QStringLiteral("another item hidden and shown again"),
         [](TFrameLayout *screen, QWidget *control) { hideAndShow(screen, anotherShownItem(screen->dxLayoutControlFrameLayout, control)); }},
        {QStringLiteral("Reset Layout"),
         [](TFrameLayout *screen, QWidget *) {
             screen->ActionLayoutReset->trigger();
             LayOutPending(screen);
             // Reset Layout also loads the layout as designed when nothing is left to undo.
             screen->ActionLayoutReset->trigger();
             LayOutPending(screen);
         }},
    };
}

// The expected state is asked for anew at each check, so it may change with what a rebuild does.
void ExpectStateThroughRebuilds(TFrameLayout *screen, const QList<HandSwitchedControl> &controls, const QList<LayoutRebuild> &rebuilds)
{
    for (const HandSwitchedControl &control : controls) {
        EXPECT_EQ(control.widget->isEnabled(), control.enabled()) << control.what << " as the screen opens";
        for (const LayoutRebuild &rebuild : rebuilds) {
            rebuild.run(screen, control.widget);
            EXPECT_EQ(control.widget->isEnabled(), control.enabled()) << control.what << " after " << rebuild.name.toStdString();
        }
    }
}

// The functions keep the layout's pointer, so the layout must outlive the list.
QList<LayoutRebuild> DialogLayoutRebuilds(Ui::LayoutControl *layout)
{
    return {
        {QStringLiteral("its item hidden and shown again"), [layout](TFrameLayout *, QWidget *control) { hideAndShowIn(layout, itemOf(layout, control)); }},
        {QStringLiteral("another item hidden and shown again"),
         [layout](TFrameLayout *, QWidget *control) { hideAndShowIn(layout, anotherShownItem(layout, control)); }},
        {QStringLiteral("built again"), [layout](TFrameLayout *, QWidget *) { layout->rebuild(); }},
    };
}

// With the default null frame, pass rebuilds that ignore their screen, as the dialog ones do;
// those of OperatorLayoutRebuilds dereference it. Two steps with three rebuilds make eight checks:
// one after each step and one after each rebuild.
void ExpectStepsThroughRebuilds(const char *control, QWidget *widget, const QList<OperatorStep> &steps, const QList<LayoutRebuild> &rebuilds,
                                TFrameLayout *frame)
{
    for (const OperatorStep &step : steps) {
        step.act();
        // Lets what the step queued take effect before the state is read.
        QCoreApplication::processEvents();
        EXPECT_EQ(widget->isEnabled(), step.enabled) << control << ", " << step.what;
        for (const LayoutRebuild &rebuild : rebuilds) {
            rebuild.run(frame, widget);
            EXPECT_EQ(widget->isEnabled(), step.enabled) << control << ", " << step.what << ", then " << rebuild.name.toStdString();
        }
    }
}
