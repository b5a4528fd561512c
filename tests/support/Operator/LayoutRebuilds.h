#pragma once

#include <QList>
#include <QString>
#include <functional>

class QWidget;
class TFrameLayout;
namespace Ui {
class LayoutControl;
}

// The rebuilds of a screen's layout an operator makes with the layout commands every screen
// offers, each laid out before it returns: the control's own item hidden and shown again (as the
// Customize window does), another item of the screen hidden and shown again, and Reset Layout.
struct LayoutRebuild {
    QString name;
    std::function<void(TFrameLayout *screen, QWidget *control)> run;
};
QList<LayoutRebuild> OperatorLayoutRebuilds();

// Lays out what the screen's items changed since the last build.
void LayOutPending(TFrameLayout *screen);

// A control the screen switches on and off by hand, and the state it should show.
struct HandSwitchedControl {
    const char *what;
    QWidget *widget;
    std::function<bool()> enabled;
};

// Each control shows its state as the screen opens and after each rebuild, run in turn.
void ExpectStateThroughRebuilds(TFrameLayout *screen, const QList<HandSwitchedControl> &controls, const QList<LayoutRebuild> &rebuilds);

// The rebuilds of a dialog's own layout (one the operator does not customise): the control's item
// hidden and shown again, another shown item hidden and shown again, the whole layout built again.
// Their screen argument is not used.
QList<LayoutRebuild> DialogLayoutRebuilds(Ui::LayoutControl *layout);

// A step of the operator's in a dialog, and whether the control is on after it.
struct OperatorStep {
    const char *what;
    std::function<void()> act;
    bool enabled;
};

// Each step in turn; after it the control shows the step's state, and again after each rebuild.
void ExpectStepsThroughRebuilds(const char *control, QWidget *widget, const QList<OperatorStep> &steps, const QList<LayoutRebuild> &rebuilds,
                                TFrameLayout *frame = nullptr);
