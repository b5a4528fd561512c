/*
 * Checks how weights travel from a scale to the screen and what is worked out from them: net, over
 * or under the allowed weight, and the overload mark. Some tests run an indicator simulator that
 * sends weight strings over TCP, register it as a scale and call ActivateScale; since those
 * weights arrive later, the tests wait for them. Others hand weights straight to SetScaleWeight
 * and need no device. The rest cover which scale is selected, by a command line switch or by the
 * current record.
 */
#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QLabel>
#include <gtest/gtest.h>
#include <memory>

#include "Devices/Scale/DMScale.h"
#include "Devices/Scale/DMScaleSettings.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Sys/Program/CommandLine.h"
#include "Platform/Ui/Core/Component.h"
#include "Platform/Ui/Controls/Gauge.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Tickets/Screen/Frame/FrameTicket.h"
#include "Tickets/Screen/Frame/FrameTicketParts.h"
#include "TicketScreenFixture.h"

namespace {

class WeighingScreen : public TicketScreenFixture {
protected:
    void SetUp() override
    {
        TicketScreenFixture::SetUp();
        makeScreen();
    }
    // Read as text and not as a number, since an empty label means there is no net, which is
    // different from a net of 0.
    QString net() const { return screen->LabelNetWtValue->text(); }
};

TEST_F(WeighingScreen, LiveWeightOverTheAllowedShowsTheExcessAndTheOverloadMark)
{
    // No scale yet: no unit beside the weight, nor a word standing in for one.
    EXPECT_EQ(screen->cxLabelUnits->text(), QString());
    IndicatorSimulator indicator(IndicatorSimulator::tcpArguments(QStringLiteral("\\x02 40001 kg\\r"), 100));
    // The simulator reports its own port after the word LISTEN, and the scale can be set up only
    // once that is known.
    const QString port = indicator.announced(QStringLiteral("LISTEN "));
    ASSERT_FALSE(port.isEmpty());
    addTcpScale(QStringLiteral("Scale1"), QStringLiteral("Gate"), port);
    // The limit is in place before the scale starts, so the first weight is already judged against
    // it: 40001 is 1 over 40000, shown as +1.
    screen->SetAllowedWeight(40000);
    screen->ActivateScale();

    ASSERT_TRUE(waitUntil([&] { return screen->GrossWeight == 40001; }, 5000)) << "no weight reached the screen";
    EXPECT_EQ(net(), QString()) << "no tare, no net";
    EXPECT_EQ(screen->LabelOverUnderValue->text(), QStringLiteral("+1"));
    EXPECT_EQ(screen->LabelAllowed->text(), QStringLiteral("40000"));
    EXPECT_TRUE(screen->Overloaded);
    // No truck is chosen, so the overload may be confirmed: the allowed-overload picture.
    EXPECT_EQ(screen->ItemImageIndex(screen->dxLayoutItemOverUnder), 67);
    // The scale names no unit of its own: the installation's (imperial, US) is shown.
    EXPECT_EQ(screen->cxLabelUnits->text(), QStringLiteral("lb"));
    EXPECT_EQ(screen->dxGaugeControl1DigitalScale1->text(), QStringLiteral("40001")) << "the gauge shows the live weight";
    // The picture is saved only if the variable names a folder; when it is unset the string is
    // empty and the block is skipped.
    const QString folder = qEnvironmentVariable("VENDREL_SCREENSHOT_DIR");
    if (!folder.isEmpty()) {
        screen->resize(1366, 720);
        screen->show();
        // The condition never holds, so this waits out its full time and lets the shown window
        // paint before it is grabbed.
        waitUntil([] { return false; }, 500);
        screen->grab().save(QDir(folder).filePath(QStringLiteral("weighing-screen-gauge.png")));
    }
}

TEST_F(WeighingScreen, AnIndicatorThatStopsSendingShowsZero)
{
    IndicatorSimulator indicator(IndicatorSimulator::tcpArguments(QStringLiteral("\\x02 25000 kg\\r"), 50, 3));
    const QString port = indicator.announced(QStringLiteral("LISTEN "));
    ASSERT_FALSE(port.isEmpty());
    addTcpScale(QStringLiteral("Scale1"), QStringLiteral("Gate"), port);
    screen->TotalTare = 10000;
    screen->ActivateScale();
    // 25000 less the tare of 10000. This must be seen first, because waiting for a gross of 0
    // alone could succeed before any weight had come in.
    ASSERT_TRUE(waitUntil([&] { return net() == QStringLiteral("15000"); }, 5000));
    // The simulator has sent its three strings; the data time-out follows: no weight, no net.
    EXPECT_TRUE(waitUntil([&] { return screen->GrossWeight == 0; }, 20000));
    EXPECT_EQ(net(), QString());
    EXPECT_EQ(screen->GrossWeight, 0);
    // The scale module has to drop to 0 as well, not just the screen.
    EXPECT_EQ(scale->GetWeight(), 0);
}

TEST_F(WeighingScreen, TareAndAllowedWeightFollowTheGross)
{
    struct Case {
        int gross, tare, allowed;
        const char *net, *overUnder;
        bool overloaded;
        int image;
    };
    // Over or under is gross less allowed, with a plus sign when positive: 38000 against 40000
    // gives -2000, and 40000 gives a plain 0. An image of -1 goes with the rows that have no
    // allowed weight.
    const Case cases[] = {
        {12000, 15000, 0, "3000", "", false, -1},     // net is the absolute difference; no allowed weight
        {40000, 0, 40000, "", "0", false, 261},       // at the limit is within it; no tare, no net
        {38000, 14000, 40000, "24000", "-2000", false, 261},
        {40001, 0, -5, "", "", false, -1},            // an allowed weight below 1 is none
    };
    for (const Case &c : cases) {
        screen->TotalTare = c.tare;
        screen->SetAllowedWeight(c.allowed);
        // The gross goes in last, so the texts checked below reflect all three values of the row.
        screen->SetScaleWeight(c.gross);
        SCOPED_TRACE(c.gross);
        EXPECT_EQ(net(), QLatin1String(c.net));
        EXPECT_EQ(screen->LabelOverUnderValue->text(), QLatin1String(c.overUnder));
        EXPECT_EQ(screen->Overloaded, c.overloaded);
        EXPECT_EQ(screen->ItemImageIndex(screen->dxLayoutItemOverUnder), c.image);
    }
    // A disabled screen keeps its last values.
    screen->setEnabled(false);
    screen->SetScaleWeight(1);
    // 40001 is the gross of the last row above; the 1 was not taken over.
    EXPECT_EQ(screen->GrossWeight, 40001);
}

class ScaleNameSwitch : public WeighingScreen, public testing::WithParamInterface<QStringList> {};

TEST_P(ScaleNameSwitch, SelectsTheNamedScale)
{
    // The two indicators send different weights, so the gross alone tells which one the screen is
    // reading.
    IndicatorSimulator first(IndicatorSimulator::tcpArguments(QStringLiteral("\\x02 1000 kg\\r"), 100));
    IndicatorSimulator second(IndicatorSimulator::tcpArguments(QStringLiteral("\\x02 2000 kg\\r"), 100));
    const QString firstPort = first.announced(QStringLiteral("LISTEN "));
    const QString secondPort = second.announced(QStringLiteral("LISTEN "));
    addTcpScale(QStringLiteral("Scale1"), QStringLiteral("North gate"), firstPort);
    addTcpScale(QStringLiteral("Scale2"), QStringLiteral("South gate"), secondPort);
    // The current record is put on Scale1, so ending up on Scale2 can only come from the switch.
    scale->Settings->QueryScaleGeneral->first();
    // The switch must be set before ActivateScale, which acts on it. The first entry stands for
    // the program name, as in argv.
    Sys::SetCommandLineArguments(QStringList{QStringLiteral("vendrel")} + GetParam());

    screen->ActivateScale();
    EXPECT_EQ(screen->cxLookupComboBoxScaleName->currentText(), QStringLiteral("South gate"));
    ASSERT_TRUE(waitUntil([&] { return screen->GrossWeight == 2000; }, 5000)) << "the screen reads the second scale";
    EXPECT_EQ(scale->ScaleName, QStringLiteral("Scale2"));
}

// The switch may have one or two dashes and any case, with its value as the next argument or after
// an equals sign or colon. The value ignores case too: scale2 selects Scale2.
INSTANTIATE_TEST_SUITE_P(Spellings, ScaleNameSwitch,
                         testing::Values(QStringList{QStringLiteral("-scale-name"), QStringLiteral("Scale2")},
                                         QStringList{QStringLiteral("--SCALE-NAME=scale2")},
                                         QStringList{QStringLiteral("-scale-name:Scale2")}),
                         [](const testing::TestParamInfo<QStringList> &info) { return std::to_string(info.index); });

TEST_F(WeighingScreen, WithoutTheSwitchTheCurrentScaleIsShown)
{
    // No indicator listens for this test; only the name shown is checked, so no weight has to
    // arrive.
    addTcpScale(QStringLiteral("Scale1"), QStringLiteral("North gate"), QStringLiteral("1"));
    addTcpScale(QStringLiteral("Scale2"), QStringLiteral("South gate"), QStringLiteral("1"));
    scale->Settings->QueryScaleGeneral->first();
    screen->ActivateScale();
    EXPECT_EQ(screen->cxLookupComboBoxScaleName->currentText(), QStringLiteral("North gate"));

    QString value;
    // The result tells that the switch is present, and the value is reported separately, so true
    // with an empty value is a valid outcome.
    EXPECT_TRUE(FindScaleNameSwitch({QStringLiteral("vendrel"), QStringLiteral("-scale-name"), QStringLiteral("-x")}, value));
    EXPECT_EQ(value, QString()) << "a following switch is no value";
}

} // namespace
