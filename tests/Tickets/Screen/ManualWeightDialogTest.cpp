/*
 * Drives the manual weight dialog as an operator would and checks what it leaves in a
 * TManualWeight record. Each test fills a record and passes runDialog a lambda, which acts on the
 * open frame and must end by closing the dialog, since the dialog's result is returned only then.
 * The result is 1 for OK and 2 when the window is closed without it. The record is compared after
 * that return, so the checks see what was stored and not what was on display.
 */
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "Devices/Scale/ManualWeight.h"
#include "Platform/Ui/Controls/MarkupLabel.h"
#include "Tickets/Screen/Dialogs/FrameLayoutManualWeight.h"
#include "WindowFixture.h"
#include "support/Operator/LayoutRebuilds.h"
#include "support/WaitFor.h"

namespace {

// Runs the dialog for the record; the operator's part runs on the open frame.
int runDialog(TManualWeight &record, std::function<void(TFrameLayoutManualWeight *)> operatorPart)
{
    // Queued before the dialog opens, because the call below blocks until it closes; the zero
    // timer then fires inside the dialog's own event loop.
    QTimer::singleShot(0, [operatorPart] {
        TFrameLayoutManualWeight *frame = nullptr;
        // The timer may fire before the dialog is the active modal widget, so the lookup repeats
        // until the frame is found.
        WaitFor([&] {
            auto *host = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            frame = host ? host->findChild<TFrameLayoutManualWeight *>() : nullptr;
            return frame != nullptr;
        });
        // A failed assertion here leaves only this lambda, not the test that called runDialog.
        ASSERT_NE(frame, nullptr);
        operatorPart(frame);
    });
    return ShowManualWeightDialog(record);
}

class ManualWeightDialogTest : public WindowFixture {};

struct Typed {
    const char *text;
    const char *stored;
};

class ManualWeightRounding : public ManualWeightDialogTest, public testing::WithParamInterface<Typed> {};

TEST_P(ManualWeightRounding, OkStoresTheWholeNumberHalvesAwayFromZero)
{
    TManualWeight record;
    record.Weight = "0.00";
    const int result = runDialog(record, [](TFrameLayoutManualWeight *frame) {
        // For the "0.00" case this text equals the preset, so nothing changes in the box and OK
        // must already be enabled for the click to work.
        frame->EditWeight->setText(GetParam().text);
        frame->cxButtonOk->click();
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(record.Weight, GetParam().stored);
    EXPECT_TRUE(record.RecordAsManual);
}

// The halves tell this rounding from rounding to even, which would turn 2.5 into 2 and 1234.5 into
// 1234. 2.4999 must not pass through 2.5 on its way and end as 3. Zero counts as a weight and
// loses its decimals.
INSTANTIATE_TEST_SUITE_P(Weights, ManualWeightRounding,
                         testing::Values(Typed{"2.5", "3"}, Typed{"-2.5", "-3"}, Typed{"2.4999", "2"}, Typed{"0.00", "0"},
                                         Typed{"1234.5", "1235"}));

TEST_F(ManualWeightDialogTest, OpensPresetFromTheRecordAndStoresTheManualBox)
{
    TManualWeight record;
    record.Weight = "0.00";
    bool okEnabled = false;
    QString shown;
    const int result = runDialog(record, [&](TFrameLayoutManualWeight *frame) {
        // Read before anything is typed, so these hold the state the dialog opened with.
        shown = frame->EditWeight->text();
        okEnabled = frame->cxButtonOk->isEnabled();
        EXPECT_EQ(frame->window()->windowTitle(), "Manual Weight");
        EXPECT_EQ(frame->window()->width(), 640);
        frame->EditWeight->setText("12000");
        frame->cxCheckBoxManual->setChecked(false);
        frame->cxButtonOk->click();
    });
    EXPECT_EQ(shown, "0.00");
    EXPECT_TRUE(okEnabled);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(record.Weight, "12000");
    EXPECT_FALSE(record.RecordAsManual);

    // A second entry starts from the weight in effect.
    runDialog(record, [&](TFrameLayoutManualWeight *frame) {
        shown = frame->EditWeight->text();
        // The box is preset from the record too: the first entry stored false.
        EXPECT_FALSE(frame->cxCheckBoxManual->isChecked());
        frame->cxButtonCancel->click();
    });
    EXPECT_EQ(shown, "12000");
}

TEST_F(ManualWeightDialogTest, AnEmptyWeightCannotBeConfirmedAndCancelLeavesTheRecord)
{
    TManualWeight record;
    record.Weight = "4500";
    const int result = runDialog(record, [](TFrameLayoutManualWeight *frame) {
        frame->EditWeight->clear();
        EXPECT_FALSE(frame->cxButtonOk->isEnabled());
        // With no weight, Cancel takes over as default button, so Enter cannot confirm an empty
        // box.
        EXPECT_TRUE(frame->cxButtonCancel->isDefault());
        frame->EditWeight->setText("7");
        EXPECT_TRUE(frame->cxButtonOk->isEnabled());
        EXPECT_TRUE(frame->cxButtonOk->isDefault());
        EXPECT_FALSE(frame->cxButtonCancel->isDefault());
        frame->cxCheckBoxManual->setChecked(false);
        // Closing the window counts as a cancel, even with a valid weight typed and OK as the
        // default.
        frame->window()->close();
    });
    EXPECT_EQ(result, 2);
    // Both edits, the "7" and the cleared box, are dropped.
    EXPECT_EQ(record.Weight, "4500");
    EXPECT_TRUE(record.RecordAsManual);
}

// The window is as tall as the monitor's shape makes it, more than its items need: the spare
// room lies below the instructions, and the weight, the line and the buttons stand at its foot.
TEST_F(ManualWeightDialogTest, TheButtonsStandAtTheFootOfTheWindow)
{
    TManualWeight record;
    record.Weight = "0.00";
    runDialog(record, [](TFrameLayoutManualWeight *frame) {
        QWidget *window = frame->window();
        // Positions mean nothing until the layout has run, so measuring waits for a button with a
        // real height.
        ASSERT_TRUE(WaitFor([&] { return frame->cxButtonCancel->isVisible() && frame->cxButtonCancel->height() > 0; }));
        // Maps the lower edge into window coordinates: a widget at y 400 with height 30 gives 430.
        const auto bottomOf = [window](QWidget *widget) { return widget->mapTo(window, QPoint(0, widget->height())).y(); };
        const auto topOf = [window](QWidget *widget) { return widget->mapTo(window, QPoint(0, 0)).y(); };
        EXPECT_GT(window->height(), 300) << "the window is shorter than the monitor's shape makes it";
        EXPECT_LE(window->height() - bottomOf(frame->cxButtonCancel), 16);
        EXPECT_LE(topOf(frame->cxCheckBoxManual) - bottomOf(frame->EditWeight), 16);
        EXPECT_GE(topOf(frame->EditWeight) - bottomOf(frame->dxFormattedLabelInstructions), 0);
        frame->cxButtonCancel->click();
    });
}

// OK is switched on and off by hand as the weight is typed and rubbed out, and keeps that state
// through every rebuild of the dialog's layout after each keystroke: the operator's layout commands
// (the dialog is a layout frame) and its own items hidden and shown again.
TEST_F(ManualWeightDialogTest, OkFollowsTheTypedWeightThroughEveryRebuildOfTheLayout)
{
    TManualWeight record;
    // A null weight opens the box empty, so the first step expects OK disabled.
    record.Weight = QString();
    bool ran = false;
    runDialog(record, [&](TFrameLayoutManualWeight *frame) {
        QList<LayoutRebuild> rebuilds = OperatorLayoutRebuilds();
        rebuilds += DialogLayoutRebuilds(frame->dxLayoutControlFrameLayout);
        QLineEdit *weight = frame->EditWeight;
        // Each step gives a label, the action and whether OK must be enabled afterwards. Keys are
        // sent as events instead of using setText, so the box reacts as it does to typing.
        ExpectStepsThroughRebuilds("OK", frame->cxButtonOk,
                                   {
                                       {"opened with no weight", [] {}, false},
                                       {"12000 typed", [&] { QTest::keyClicks(weight, QStringLiteral("12000")); }, true},
                                       {"the weight rubbed out", [&] { weight->selectAll(); QTest::keyClick(weight, Qt::Key_Backspace); }, false},
                                       {"7 typed", [&] { QTest::keyClicks(weight, QStringLiteral("7")); }, true},
                                   },
                                   rebuilds, frame);
        ran = true;
        frame->cxButtonCancel->click();
    });
    // Shows that the operator's part reached its end; without it, steps that never ran would go
    // unnoticed.
    EXPECT_TRUE(ran);
}

} // namespace
