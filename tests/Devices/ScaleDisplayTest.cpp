/*
 * Checks what an attached gauge shows as the display row, the weight, the motion marker and
 * silence change. Frames written to the pseudo-terminal are read by the scale module, which passes
 * them to the gauge scale given to SetGaugeScale(), and the tests read that object's properties.
 * The lit colour depends on two things together, the row's background_visible and the motion
 * marker of the latest frame. SetUp() only stores the port; each test connects when it is ready,
 * so display settings can be checked before a weight arrives.
 */
#include <gtest/gtest.h>

#include "Platform/Ui/Controls/Gauge.h"
#include "ScaleFixture.h"

namespace {

// A scale module on a pseudo-terminal with a gauge attached.
class GaugeScale : public ScaleFixture {
protected:
    void SetUp() override
    {
        ScaleFixture::SetUp();
        makeFramedScale(QStringLiteral("Pit"));
        addCondition(QStringLiteral("Motion"), QStringLiteral("M"));
        // The short time-out lets the tests see a weight age out in 300 ms; it also means that a
        // displayed weight lasts only briefly unless frames keep coming.
        setPort({{QStringLiteral("port_name"), indicator.slavePath()}, {QStringLiteral("time_out"), 300}});
    }
    void writeDisplay(const QVariantMap &values)
    {
        Data::Dataset *display = scale->Settings->QueryScaleDisplay;
        display->edit();
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            display->fieldByName(it.key())->setValue(it.value());
        display->post();
    }
    // Returns once a weight message newer than the call has come, so earlier messages do not
    // count. It needs an open port and an unlocked weight. A failed ASSERT leaves only this
    // helper, and the calling test goes on.
    void weigh(const QByteArray &frame)
    {
        const int before = screen.count(WM_SCALE_WEIGHT);
        ASSERT_TRUE(indicator.streamUntil(frame, [&] { return screen.count(WM_SCALE_WEIGHT) > before; }, 10000));
    }
    // TearDown() releases the module before these members are destroyed, so the module does not
    // outlive the gauge it draws on.
    PseudoTerminal indicator;
    Ui::GaugeControl gauge;
};

TEST_F(GaugeScale, DigitalScaleTakesTheDisplayRowAndTheWeight)
{
    Ui::GaugeScale *digital = gauge.addScale(Ui::GaugeScaleKind::Digital);
    scale->SetGaugeScale(digital);
    EXPECT_EQ(digital->digitCount(), 6);
    // The expected digits are the format's length less one for a point: 7 characters give 6, 5
    // characters give 4 although they hold two points, and an empty format gives 0.
    for (const auto &[format, digits] : {std::pair{"00000.0", 6}, std::pair{"0.0.0", 4}, std::pair{"", 0}}) {
        writeDisplay({{QStringLiteral("caption_format"), QString::fromLatin1(format)}});
        EXPECT_EQ(digital->digitCount(), digits) << format;
    }
    writeDisplay({{QStringLiteral("background_visible"), 0}, {QStringLiteral("display_mode"), 4}});
    EXPECT_EQ(digital->displayMode(), Ui::DigitalDisplayMode::Matrix8x14Dots);
    EXPECT_EQ(digital->segmentColorOff(), QColor(0, 51, 0));
    EXPECT_FALSE(gauge.transparent());

    scale->PortConnect->trigger();
    weigh("\x02 4500 kgM\r");
    EXPECT_EQ(digital->text(), QStringLiteral("4500"));
    EXPECT_EQ(digital->segmentColorOn(), QColor(255, 255, 255)) << "motion colour";
    const int silent = screen.count(WM_SCALE_NO_DATA);
    weigh("\x02 4510 kg\r");
    EXPECT_EQ(digital->segmentColorOn(), QColor(0, 255, 0)) << "stable colour";
    ASSERT_TRUE(screen.waitFor(WM_SCALE_NO_DATA, silent + 1, 3000));
    EXPECT_TRUE(digital->text().isEmpty()) << "a time-out blanks the display";

    writeDisplay({{QStringLiteral("background_visible"), 1}});
    // An invalid QColor stands for no colour of the display's own, which leaves the choice to the
    // gauge's style.
    EXPECT_FALSE(digital->segmentColorOn().isValid()) << "the style's colours";
    EXPECT_TRUE(gauge.transparent());
}

// The dial takes tonnes while the caption keeps the weight as sent: 12340 kg sets the value to
// 12.34 and the caption to "12340".
TEST_F(GaugeScale, DialsShowTonnesAndTheCaption)
{
    Ui::GaugeScale *linear = gauge.addScale(Ui::GaugeScaleKind::Linear);
    linear->addCaption();
    scale->SetGaugeScale(linear);
    scale->PortConnect->trigger();
    // Lets the messages of the connect arrive before the count below, so that its own no-data
    // message is not taken for the later time-out.
    Pump(100);
    const int silentBefore = screen.count(WM_SCALE_NO_DATA);
    weigh("\x02 12340 kg\r");
    // The gauge helpers take the dial's value in single precision.
    EXPECT_FLOAT_EQ(float(linear->value()), 12.34f);
    EXPECT_EQ(linear->captions().first().text, QStringLiteral("12340"));
    ASSERT_TRUE(screen.waitFor(WM_SCALE_NO_DATA, silentBefore + 1, 3000));
    EXPECT_DOUBLE_EQ(linear->value(), 0) << "a linear scale falls to 0";

    Ui::GaugeScale *half = gauge.addScale(Ui::GaugeScaleKind::CircularHalf);
    scale->SetGaugeScale(half);
    weigh("\x02 8000 kg\r");
    const int silent = screen.count(WM_SCALE_NO_DATA);
    ASSERT_TRUE(screen.waitFor(WM_SCALE_NO_DATA, silent + 1, 3000));
    EXPECT_DOUBLE_EQ(half->value(), 8.0) << "a half dial keeps its value";
}

// The motion colour belongs to a display in its own colours: one that draws its style's
// background keeps the style's lit colour while the scale moves, locked or not, and takes the
// motion colour again once its background is hidden.
TEST_F(GaugeScale, TheMotionColourIsOnlyForADisplayWithoutItsStylesBackground)
{
    Ui::GaugeScale *digital = gauge.addScale(Ui::GaugeScaleKind::Digital);
    scale->SetGaugeScale(digital);
    writeDisplay({{QStringLiteral("background_visible"), 1}});
    scale->PortConnect->trigger();
    struct Step {
        const char *frame;
        bool locked;
        QColor lit; // invalid: the style's own colour
    };
    // An invalid colour is expected each time, whether the frame carries the motion marker or not
    // and whether the weight is locked or not. The weights differ so that each frame can be told
    // from the one before.
    for (const Step &step : {Step{"\x02 4500 kgM\r", false, QColor()}, Step{"\x02 4520 kg\r", false, QColor()},
                             Step{"\x02 4540 kgM\r", true, QColor()}}) {
        scale->WeightLocked = step.locked;
        if (step.locked) { // a locked weight reaches no screen: the module's own reading tells
            indicator.write(step.frame);
            // Waits at least 3 seconds in all (150 rounds of 20 ms) before the assertion below
            // decides.
            for (int i = 0; i < 150 && scale->RawString != QString::fromLatin1(step.frame); ++i)
                Pump(20);
            ASSERT_EQ(scale->RawString, QString::fromLatin1(step.frame));
        } else {
            weigh(step.frame);
        }
        EXPECT_EQ(digital->segmentColorOn(), step.lit) << step.frame;
    }
    // Unlocked first, because weigh() waits for a weight message and a locked weight sends none.
    scale->WeightLocked = false;
    writeDisplay({{QStringLiteral("background_visible"), 0}});
    weigh("\x02 4560 kgM\r");
    EXPECT_EQ(digital->segmentColorOn(), QColor(255, 255, 255)) << "motion colour without the background";
}

} // namespace
