// The live weight of the agricultural screen, read from the indicator simulator over TCP: the
// net and the over/under amount against an allowed weight, the ticket-unit captions, split
// weighing, the scale's silence and the scale and manual-weight items.
#include <QAction>
#include <QPushButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QTimer>
#include <gtest/gtest.h>

#include "AgriScreenFixture.h"
#include "Devices/Scale/DMScaleMessages.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/Controls/Gauge.h"
#include "Platform/Ui/Controls/MarkupLabel.h"
#include "Platform/Ui/Core/SkinController.h"
#include "Shell/TileScreens.h"
#include "Tickets/Screen/Shared/ContainerGrid.h"
#include "Tickets/Screen/Dialogs/FormSplitWeigh.h"
#include "Tickets/Screen/Frame/FrameTicket.h"
#include "Tickets/Screen/Shared/WeightDisplay.h"

namespace {

// Every test gets the TicketEngine as its parameter. The screen, the indicator simulator and the
// database helpers come from the fixture base, and this class adds only the parameter, the reset
// of one setting and a reader for the over/under image.
class AgriScreenWeight : public AgriScreenFixture, public testing::WithParamInterface<TicketEngine> {
protected:
    void SetUp() override
    {
        AgriScreenFixture::SetUp();
        // A skip in the base SetUp returns only from that function, so without this check the
        // database would still be made for a test that is not going to run.
        if (IsSkipped())
            return;
        makeDatabase(GetParam());
    }
    void TearDown() override
    {
        // The setting is turned off here and not at the end of the test that turns it on, because
        // a failed ASSERT leaves the test body early while TearDown still runs.
        changeSettings([](TWeighOutSettings &s) { s.SetAllowSplitWeigh(false); });
        AgriScreenFixture::TearDown();
    }
    int overUnderImage() const
    {
        // An invalid QVariant converts to 0, which could pass for an image index, so a missing
        // property is reported as -1, the value the tests use for no image.
        const QVariant image = screen->dxLayoutItemOverUnder->property("captionImageIndex");
        return image.isValid() ? image.toInt() : -1;
    }
};

TEST_P(AgriScreenWeight, TheOverUnderAmountFollowsTheAllowedWeightAndTheOverloadRule)
{
    ASSERT_NO_FATAL_FAILURE(openOnScale(30000));
    // Each row sets a limit against the constant weight of 30000. The text is the weight less the
    // limit, with a plus sign only when over: 30000 - 30500 gives "-500" and 30000 - 29999 gives
    // "+1". The last two rows differ only in the overload rule, which changes the image and not
    // the text.
    struct Case {
        int allowed;
        bool overloadsAllowed;
        const char *text;
        int image;
    };
    const Case cases[] = {
        {0, false, "", -1},                          // no limit: nothing, whatever the weight
        {30000, false, "0", WithinAllowedImage},     // at the limit
        {30500, false, "-500", WithinAllowedImage},  // under it
        {29999, true, "+1", OverloadAllowedImage},   // over, the truck may leave overloaded
        {29999, false, "+1", OverloadRefusedImage},  // over, it may not
    };
    // The colours show only in the native style; a skin keeps the screen's text colour.
    Ui::SkinController look;
    const bool lookBefore = look.nativeStyle();
    for (const bool nativeStyle : {true, false}) {
        look.setNativeStyle(nativeStyle);
        for (const Case &c : cases) {
            screen->AllowOverloads = c.overloadsAllowed;
            screen->SetAllowedWeight(c.allowed);
            // The next reading from the indicator shows against the new limit.
            screen->CurrentWeight = -1;
            // The weight on the scale does not change between cases, so the wait would end at once
            // on the old value if CurrentWeight had not been set to -1. Only a reading taken in
            // after the new limit can bring 30000 back.
            ASSERT_TRUE(waitUntil([&] { return screen->CurrentWeight == 30000; }, 5000));
            EXPECT_EQ(screen->LabelOverUnderValue->text(), c.text) << c.allowed;
            EXPECT_EQ(overUnderImage(), c.image) << c.allowed;
            EXPECT_EQ(screen->dxLayoutItemOverUnder->image().isNull(), c.image < 0) << "the mark is drawn; " << c.allowed;
            // The number is worked out even without a limit: for an allowed weight of 0 OverUnder
            // is 30000, while both labels stay empty.
            EXPECT_EQ(screen->OverUnder, 30000 - c.allowed);
            EXPECT_EQ(screen->LabelAllowed->text(), c.allowed ? QString::number(c.allowed) : QString());
            // Without a limit the label has no text, so there is no colour to compare.
            if (c.allowed == 0)
                continue;
            const QColor colour = screen->LabelOverUnderValue->palette().color(QPalette::WindowText);
            // Under the native style both over cases are red, whether the overload is allowed or
            // refused; only the image tells them apart.
            const QColor expected = !nativeStyle ? screen->palette().color(QPalette::WindowText)
                                    : c.image == WithinAllowedImage ? QColor(0, 128, 0)
                                                                    : QColor(255, 0, 0);
            EXPECT_EQ(colour, expected) << c.allowed << (nativeStyle ? " native style" : " skin");
        }
    }
    look.setNativeStyle(lookBefore);
}

TEST_P(AgriScreenWeight, TheNetIsTheWeightLessTheTareAndTheOverUnderIsFromTheWeight)
{
    ASSERT_NO_FATAL_FAILURE(openOnScale(11000));
    screen->SetTotalTare(12000);
    screen->SetAllowedWeight(10000);
    // The net is 11000 - 12000 = -1000, shown as a negative number and not cut off at zero. The
    // over/under amount leaves the tare out: 11000 - 10000 = +1000.
    ASSERT_TRUE(waitUntil([&] { return screen->LabelNetWtValue->text() == "-1000"; }, 5000)) << screen->LabelNetWtValue->text().toStdString();
    EXPECT_EQ(screen->NetWeight, -1000);
    EXPECT_EQ(screen->LabelOverUnderValue->text(), "+1000");
}

TEST_P(AgriScreenWeight, ASplitTotalTakesThePlaceOfTheScaleWeightForNetAndOverUnder)
{
    // The setting has to be on before the screen opens its scale, because the split-weigh window
    // is expected to exist as soon as openOnScale returns.
    changeSettings([](TWeighOutSettings &s) { s.SetAllowSplitWeigh(true); });
    ASSERT_NO_FATAL_FAILURE(openOnScale(20000));
    ASSERT_NE(SplitWeighWindow, nullptr) << "the timer opens the split-weigh window";
    screen->SetTotalTare(15000);
    screen->SetAllowedWeight(40000);
    // With no total the scale weight counts.
    ASSERT_TRUE(waitUntil([&] { return screen->NetWeight == 5000; }, 5000)) << screen->NetWeight;
    // 20000 on the scale less the 40000 allowed.
    EXPECT_EQ(screen->OverUnder, -20000);

    // The slot is called by name, so renaming AddWeight or changing its parameter would still
    // compile and fail only when the test runs.
    QMetaObject::invokeMethod(SplitWeighWindow, "AddWeight", Q_ARG(QString, QStringLiteral("45000")));
    ASSERT_EQ(SplitWeighTotal(), 45000);
    // The split total now stands in for the scale weight: 45000 - 15000 = 30000 net, and 45000 -
    // 40000 = 5000 over.
    ASSERT_TRUE(waitUntil([&] { return screen->NetWeight == 30000; }, 5000)) << screen->NetWeight;
    EXPECT_EQ(screen->CurrentWeight, 20000) << "the current weight stays the scale's";
    EXPECT_EQ(screen->OverUnder, 5000);

    // The indicator falls silent: the display shows 0 and the split weighing is dropped; the
    // tare alone is no net.
    Sys::SendMessage(screen.get(), WM_SCALE_NO_DATA);
    // These checks follow the message without a wait in between, because the simulator is still
    // sending and its next reading would replace the 0.
    EXPECT_EQ(screen->CurrentWeight, 0);
    EXPECT_EQ(SplitWeighTotal(), 0);
    // Subtracting the tare from the zero weight would give -15000 here; with no weight the net is
    // 0 and its label is empty.
    EXPECT_EQ(screen->NetWeight, 0);
    EXPECT_EQ(screen->LabelNetWtValue->text(), QString());
    ASSERT_TRUE(waitUntil([&] { return screen->CurrentWeight == 20000; }, 5000)) << "the next reading restores the live weight";
    // The split total is gone, so the net is again taken from the scale: 20000 - 15000.
    EXPECT_EQ(screen->NetWeight, 5000);
}

TEST_P(AgriScreenWeight, TheTicketUnitCaptionsShowOnlyWhileTheirItemsAre)
{
    ASSERT_NO_FATAL_FAILURE(openOnScale(2002));
    const QString untouched = screen->dxLayoutLabeledItemNet3->caption();
    // The factor turns scale units into ticket units: 2002 * 0.5 is the 1001.00 expected for the
    // gross below.
    screen->FieldConversionFactor2->setAsFloat(0.5);
    screen->CurrentWeight = -1;
    ASSERT_TRUE(waitUntil([&] { return screen->CurrentWeight == 2002; }, 5000));
    EXPECT_EQ(screen->dxLayoutLabeledItemNet3->caption(), untouched) << "a hidden caption is not touched";

    screen->dxLayoutLabeledItemNet3->setVisible(true);
    screen->dxLayoutLabeledItemGross3->setVisible(true);
    screen->CurrentWeight = -1;
    ASSERT_TRUE(waitUntil([&] { return screen->CurrentWeight == 2002; }, 5000));
    EXPECT_EQ(screen->dxLayoutLabeledItemNet3->caption(), QString()) << "no tare, no net in the ticket unit either";
    EXPECT_EQ(screen->dxLayoutLabeledItemGross3->caption(), "[B][SIZE=14][FONT=Courier New]1001.00[/FONT][/SIZE][/B]");
    screen->SetTotalTare(1001);
    screen->CurrentWeight = -1;
    ASSERT_TRUE(waitUntil([&] { return screen->CurrentWeight == 2002; }, 5000));
    // The tare comes off before the conversion: (2002 - 1001) * 0.5 = 500.50.
    EXPECT_EQ(screen->dxLayoutLabeledItemNet3->caption(), "[B][SIZE=14][FONT=Courier New]500.50[/FONT][/SIZE][/B]");
    EXPECT_EQ(screen->netInTicketUnitLabel->markup(), screen->dxLayoutLabeledItemNet3->caption());
}

TEST_P(AgriScreenWeight, WeightsThatComeWhileTheScreenIsDisabledAreNotShown)
{
    ASSERT_NO_FATAL_FAILURE(openOnScale(5000));
    screen->SetTotalTare(1000);
    screen->CurrentWeight = -1;
    ASSERT_TRUE(waitUntil([&] { return screen->CurrentWeight == 5000; }, 5000));
    screen->setEnabled(false);
    ASSERT_NO_FATAL_FAILURE(sendWeight(7000));
    // The readings arrive (the scale has them) but the screen keeps what it showed.
    ASSERT_TRUE(waitUntil([&] { return screen->ScaleModule()->GetWeight() == 7000; }, 10000));
    // Runs whatever is still queued for the screen, so that the checks below do not pass merely
    // because the new weight had not been delivered yet.
    QCoreApplication::processEvents();
    EXPECT_EQ(screen->CurrentWeight, 5000);
    // 5000 - 1000; had the new reading been taken in, this would be 6000.
    EXPECT_EQ(screen->LabelNetWtValue->text(), "4000");
    screen->setEnabled(true);
    ASSERT_TRUE(waitUntil([&] { return screen->CurrentWeight == 7000; }, 5000)) << "the first reading after enabling shows";
}

// The chooser shows only where there is a choice; with no scale at all the screen says so in its
// place instead of showing an empty list.
TEST_P(AgriScreenWeight, TheScaleNameShowsOnlyWhereThereIsAChoice)
{
    const QString port = startIndicator(100);
    struct Case {
        QStringList added;
        bool chooserShown;
        bool noScaleTold;
    };
    // The rows build on each other, as scales added in one pass stay for the next: none, then
    // Scale1, then Scale1 and Scale2. Their order therefore matters.
    const Case cases[] = {{{}, false, true}, {{"Scale1"}, false, false}, {{"Scale2"}, true, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.added.join(",").toStdString());
        if (!c.added.isEmpty())
            addTcpScales(c.added, port);
        makeScreen();
        // Shown as it stays before the screen is, the scale connecting only after it.
        EXPECT_EQ(screen->dxLayoutItemScaleName->isVisible(), c.chooserShown) << "as the screen is made";
        EXPECT_EQ(screen->dxLayoutItemNoData->isVisible(), c.noScaleTold) << "as the screen is made";
        // Calls the timer's handler directly, so each case does not have to wait for the interval.
        screen->TimerOpenScaleTimer();
        EXPECT_EQ(screen->dxLayoutItemScaleName->isVisible(), c.chooserShown);
        EXPECT_EQ(screen->dxLayoutItemNoData->isVisible(), c.noScaleTold);
        if (c.noScaleTold) {
            EXPECT_EQ(screen->cxLabelNoData->text(), "No scale is set up");
        }
        screen.reset();
    }
}

TEST_P(AgriScreenWeight, TheManualWeightItemShowsWhileTheFlagIsSet)
{
    makeScreen();
    EXPECT_FALSE(screen->dxLayoutItemImageManualWeightWarning->isVisible());
    screen->SetManualWeight(true);
    EXPECT_TRUE(screen->dxLayoutItemImageManualWeightWarning->isVisible());
    EXPECT_EQ(screen->cxCheckBoxManualScaleWeight->toolTip(), "") << "no scale yet, no weight to name";

    screen->SetManualWeight(false);
    screen.reset();

    // The operator enters a manual weight in the scale's dialog.
    ASSERT_NO_FATAL_FAILURE(openOnScale(5000));
    // The answer is set up before the action is triggered, because the checks right after the
    // trigger already expect the entry to be finished.
    answerManualWeight(QStringLiteral("24680"));
    screen->ActionManualWeightEnter->trigger();
    EXPECT_TRUE(screen->ManualWeight);
    EXPECT_TRUE(screen->cxCheckBoxManualScaleWeight->isChecked());
    EXPECT_EQ(screen->cxCheckBoxManualScaleWeight->toolTip(), "Manual weight: 24680");
    EXPECT_TRUE(screen->dxLayoutItemImageManualWeightWarning->isVisible());
    EXPECT_TRUE(screen->ActionManualWeightClear->isEnabled());
    // The flag, tooltip and actions have changed by the time the trigger returns, but the
    // displayed weight is given time to follow.
    ASSERT_TRUE(waitUntil([&] { return screen->CurrentWeight == 24680; }, 5000)) << "the manual weight is shown";

    screen->ActionManualWeightClear->trigger();
    EXPECT_FALSE(screen->ManualWeight);
    EXPECT_FALSE(screen->cxCheckBoxManualScaleWeight->isChecked());
    EXPECT_EQ(screen->cxCheckBoxManualScaleWeight->toolTip(), "");
    EXPECT_FALSE(screen->ActionManualWeightClear->isEnabled());
    EXPECT_FALSE(screen->dxLayoutItemImageManualWeightWarning->isVisible());
    ASSERT_TRUE(waitUntil([&] { return screen->CurrentWeight == 5000; }, 5000)) << "the scale's weight is back";
}

TEST_P(AgriScreenWeight, TheTileConnectsTheScaleTwoSecondsAfterShowingTheScreen)
{
    const QString port = startIndicator(8200);
    addTcpScales({QStringLiteral("Scale1")}, port);
    RegisterAgriTicketScreen();
    const TTileScreen *tile = TileScreens::Find(QStringLiteral("TFrameTicketAgri"));
    ASSERT_NE(tile, nullptr);
    TTileScreenContext context;
    // The cast gives null if the tile creates some other type of screen, which the next line
    // catches.
    screen.reset(qobject_cast<TFrameTicketAgri *>(tile->create(context)));
    ASSERT_NE(screen, nullptr);
    tile->afterShow(screen.get(), context);
    EXPECT_TRUE(screen->TimerOpenScale->isActive());
    EXPECT_EQ(screen->TimerOpenScale->interval(), 2000);
    EXPECT_EQ(screen->ScaleModule(), nullptr) << "before the timer there is no scale";
    // The time allowed has to cover the two-second delay as well as connecting and the first
    // reading.
    ASSERT_TRUE(waitUntil([&] { return screen->CurrentWeight == 8200; }, 15000));
    EXPECT_FALSE(screen->TimerOpenScale->isActive()) << "once";
    EXPECT_EQ(screen->dxGaugeControl1DigitalScale1->text(), "8200");
    EXPECT_EQ(screen->LabelNetWtValue->text(), QString()) << "no tare, no net";
}

TEST_P(AgriScreenWeight, TheContainerFooterIsTrailerOnesTare)
{
    makeScreen();
    TContainerGrid *containers = screen->cxGridContainer;
    containers->AddLine(QStringLiteral("Tote"), 2.3, 25);
    // 25 * 2.3 is 57.5, expected as 58. In double arithmetic the product falls just below 57.5, so
    // simply rounding it to the nearest whole number would give 57.
    EXPECT_EQ(screen->FieldTrailer1Tare->asInteger(), 58);
    containers->SetQuantity(0, 30);
    // 30 * 2.3 = 69, so changing a quantity updates the field without a new line being added.
    EXPECT_EQ(screen->FieldTrailer1Tare->asInteger(), 69);
    containers->Clear();
    EXPECT_EQ(screen->FieldTrailer1Tare->asInteger(), 0);
}

TEST_P(AgriScreenWeight, KeepCenteredOffsetsTheSidesOfAWideScreenAndUncheckedAtOnceNot)
{
    makeScreen();
    screen->show();
    screen->resize(1920, 1000);
    // Lets the resize reach the screen before the offset is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(screen->SideOffset(), 144);
    screen->ActionLayoutKeepCentered->trigger();
    EXPECT_FALSE(screen->ActionLayoutKeepCentered->isChecked());
    // No events are processed after the trigger, so the offset has to change within the action
    // itself.
    EXPECT_EQ(screen->SideOffset(), 0);
    screen->ActionLayoutKeepCentered->trigger();
    EXPECT_EQ(screen->SideOffset(), 144);
    screen->resize(1366, 768);
    QCoreApplication::processEvents();
    // The action is still checked here; at this width the offset is 0 all the same.
    EXPECT_EQ(screen->SideOffset(), 0);
}

// Runs every test above once for SQLite and once for PostgreSQL, with ticketEngineName supplying
// the suffix that tells the two runs apart.
INSTANTIATE_TEST_SUITE_P(Engines, AgriScreenWeight, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL), ticketEngineName);

} // namespace
