/*
 * Feeds readings as text to the split weigh window and checks what it lists, adds up and writes on
 * its captions. The fixture makes the windows; one that is to start in Axle Weigh gets there by a
 * click, with a scripted answer to the axle-scale question. Mode and answer are kept in a settings
 * file that outlives the window, so the order in which windows end, start and lose that file
 * matters. The reading rules run as a table of cases; the other tests go through one operator
 * sequence each.
 */
#include <QAction>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <memory>

#include "Tickets/Screen/Dialogs/FormSplitWeigh.h"
#include "WindowFixture.h"
#include "support/Operator/Dialogs.h"
#include "support/Operator/LayoutRebuilds.h"

namespace {

class FormSplitWeighTest : public WindowFixture {
protected:
    std::unique_ptr<TFormSplitWeigh> makeWindow() { return std::make_unique<TFormSplitWeigh>(); }
    // Axle Weigh with the axle-scale question answered.
    std::unique_ptr<TFormSplitWeigh> axleWindow(Ui::MsgDlgBtn answer)
    {
        auto window = makeWindow();
        // In place before the click, because the question comes up during it. It ends with this
        // function, so its texts are copied out first.
        DialogAnswerer answerer(answer);
        window->dxLayoutRadioButtonAxleWeigh->click();
        questions += answerer.texts();
        return window;
    }
    static QStringList lines(const TFormSplitWeigh &window)
    {
        QStringList shown;
        for (int row = 0; row < window.cxListBox1->count(); ++row)
            shown << window.cxListBox1->item(row)->text();
        return shown;
    }
    // Adds up over every axleWindow call of a test and starts empty in the next one, as each test
    // gets a fixture of its own.
    QStringList questions;
};

struct Readings {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char *name;
    bool axleWeigh;
    // Read only when axleWeigh is set: true answers Yes (each reading is an axle or group by
    // itself), false answers No (readings build up).
    bool axleScale;
    QStringList readings;
    QStringList weights;
    int total;
};

class SplitWeighReadings : public FormSplitWeighTest, public testing::WithParamInterface<Readings> {};

TEST_P(SplitWeighReadings, ListTheWeightsAndKeepTheTotal)
{
    const Readings &c = GetParam();
    // Split Weigh needs no click: without stored settings a new window opens in it.
    auto window = c.axleWeigh ? axleWindow(c.axleScale ? Ui::mbYes : Ui::mbNo) : makeWindow();
    for (const QString &reading : c.readings)
        window->AddWeight(reading);
    EXPECT_EQ(lines(*window), c.weights);
    EXPECT_EQ(window->FWeightList, c.weights);
    // Cumulative: 9000, then 21000 - 9000 = 12000, so the total equals the last reading. Split:
    // 15000 + 0 - 20 + 13000 = 27980, with "x1" adding nothing.
    EXPECT_EQ(window->Total(), c.total);
    // Counts entries, not numbers: "x1" is one of the five in the Split row.
    EXPECT_EQ(window->WeightCount(), c.weights.size());
}

INSTANTIATE_TEST_SUITE_P(
    Modes, SplitWeighReadings,
    testing::Values(
        // The scale shows all that is on it: only what came on since counts, a repeat is ignored.
        Readings{"CumulativeAxles", true, false, {"9000", "9000", "21000"}, {"9000", "12000"}, 21000},
        Readings{"FirstCumulativeReadingIsTheTotal", true, false, {"0", "7300"}, {"7300"}, 7300},
        Readings{"SingleAxles", true, true, {"12000", "0", "-50", "8500"}, {"12000", "8500"}, 20500},
        Readings{"NotANumberIsRefusedInAxleWeigh", true, true, {"abc", "6100"}, {"6100"}, 6100},
        // Split Weigh lists every reading as given and adds up what is a number.
        Readings{"SplitListsEveryReading", false, false, {"15000", "0", "-20", "x1", "13000"}, {"15000", "0", "-20", "x1", "13000"}, 27980}),
    [](const testing::TestParamInfo<Readings> &info) { return std::string(info.param.name); });

TEST_F(FormSplitWeighTest, TheWeightTableNamesTheScaleUnitAndWidensForWideWeights)
{
    auto window = axleWindow(Ui::mbYes);
    EXPECT_EQ(window->GetWeightTableText(), QString());
    window->SetWeightUnitFunction([] { return QStringLiteral("lb"); });
    window->AddWeight("12000");
    window->AddWeight("8500");
    EXPECT_EQ(window->GetWeightTableText(), "Axle   1   12000 lb\n"
                                            "Axle   2    8500 lb\n"
                                            "\n"
                                            "Total      20500 lb");
    window->dxLayoutRadioButtonSplitWeigh->click();
    window->AddWeight("123456789");
    // The label fills 8 characters and the weight is right-aligned in at least 8. Nine digits take
    // 9, so they touch the "1" before them and no digit is lost.
    EXPECT_EQ(window->GetWeightTableText(), "Weight 1123456789 lb\n\nTotal   123456789 lb");
}

TEST_F(FormSplitWeighTest, TheAxleQuestionIsAskedOnceAndRememberedAcrossWindows)
{
    auto first = axleWindow(Ui::mbYes);
    ASSERT_EQ(questions, QStringList{"Are you using a scale that weighs single axles and/or groups of axles?"});
    EXPECT_TRUE(first->ActionScaleWeightIsAxleWeight->isChecked());
    EXPECT_EQ(first->windowTitle(), "Axle Weigh");
    first->dxLayoutRadioButtonSplitWeigh->click();
    EXPECT_EQ(first->windowTitle(), "Split Weigh");
    // Back to Axle Weigh, so that this is the mode the next window has to open in.
    first->dxLayoutRadioButtonAxleWeigh->click();
    first.reset();

    // The opposite answer to the stored one: a repeated question would also uncheck the action
    // tested below.
    DialogAnswerer answerer(Ui::mbNo);
    auto second = makeWindow();
    EXPECT_TRUE(second->dxLayoutRadioButtonAxleWeigh->isChecked());
    EXPECT_EQ(second->windowTitle(), "Axle Weigh");
    EXPECT_TRUE(second->ActionScaleWeightIsAxleWeight->isChecked());
    second.reset();
    EXPECT_TRUE(answerer.texts().isEmpty());

    // Takes away both the mode and the answer, so the next window starts in Split Weigh and has to
    // ask again.
    ASSERT_TRUE(QFile::remove(settingsFolder + "/TFormSplitWeigh_settings.ini"));
    auto fresh = makeWindow();
    EXPECT_TRUE(fresh->dxLayoutRadioButtonSplitWeigh->isChecked());
    fresh->dxLayoutRadioButtonAxleWeigh->click();
    EXPECT_EQ(answerer.texts().size(), 1);
    EXPECT_FALSE(fresh->ActionScaleWeightIsAxleWeight->isChecked());
}

TEST_F(FormSplitWeighTest, SwitchingModesClearsAndTheWeighCaptionCountsAxles)
{
    // Declared before the window, so it outlives the window that is given its address.
    QAction getWeight("Get Weight");
    auto window = axleWindow(Ui::mbYes);
    window->SetGetWeightAction(&getWeight);
    for (const char *reading : {"5000", "6000", "7000"})
        window->AddWeight(reading);
    // Three axles are taken, so the caption names the next one, 3 + 1.
    EXPECT_EQ(getWeight.text(), "Get Axle 4");
    EXPECT_EQ(window->cxButton1->text(), "Get Axle 4");
    // A click on the mode that is already chosen keeps the weights.
    window->dxLayoutRadioButtonAxleWeigh->click();
    EXPECT_EQ(window->WeightCount(), 3);

    window->dxLayoutRadioButtonSplitWeigh->click();
    EXPECT_EQ(window->WeightCount(), 0);
    EXPECT_EQ(window->cxLabelTotal->text(), "0");
    EXPECT_EQ(getWeight.text(), "Get Weight");

    int weighed = 0;
    QObject::connect(&getWeight, &QAction::triggered, [&] { ++weighed; });
    // The button triggers the action it was given; the test then supplies the weight itself.
    window->cxButton1->click();
    EXPECT_EQ(weighed, 1);
    window->AddWeight("4000");
    window->cxButton2->click();
    EXPECT_EQ(window->WeightCount(), 0);
    EXPECT_EQ(window->Total(), 0);
}

// The list of weights is display only: switched off by the window, it stays off as weights are
// taken, the mode is switched and the list cleared, and through every rebuild of the window's
// layout after each of those.
TEST_F(FormSplitWeighTest, TheListOfWeightsStaysDisplayOnlyThroughEveryRebuild)
{
    auto window = makeWindow();
    window->show();
    // Lives for the whole test, since choosing Axle Weigh in a later step raises the question.
    DialogAnswerer answerer(Ui::mbNo);
    ExpectStepsThroughRebuilds("the list of weights", window->cxListBox1,
                               {
                                   {"opened", [] {}, false},
                                   {"a weight taken", [&] { window->AddWeight(QStringLiteral("12000")); }, false},
                                   {"Axle Weigh chosen", [&] { window->dxLayoutRadioButtonAxleWeigh->click(); }, false},
                                   {"Split Weigh chosen, a weight taken",
                                    [&] {
                                        window->dxLayoutRadioButtonSplitWeigh->click();
                                        window->AddWeight(QStringLiteral("9000"));
                                    },
                                    false},
                                   {"cleared", [&] { window->cxButton2->click(); }, false},
                               },
                               DialogLayoutRebuilds(window->dxLayoutControl1));
    EXPECT_EQ(window->WeightCount(), 0) << "Clear empties the list";
}

} // namespace
