// The Customize window of the weighing screens: its tree lists every item of the screen, shown
// or hidden, by the words the screen shows, never by a name from the screen's code.
#include <QDialog>
#include <functional>
#include <gtest/gtest.h>

#include "Platform/Ui/Core/Application.h"
#include "Platform/Ui/Core/Component.h"
#include "ScreenFixture.h"
#include "Tickets/Screen/Frame/FrameTicketCompact.h"
#include "support/Operator/CustomizeTreeWords.h"

namespace {

struct WeighingScreenCase {
    const char *name;
    std::function<TFrameTicket *(QWidget *mainWindow)> make;
};

class CustomizeWords : public ScreenFixture, public testing::WithParamInterface<WeighingScreenCase> {
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        prepareDatabase();
    }
    void TearDown() override
    {
        weighing.reset();
        Ui::SetMainForm(nullptr);
        ScreenFixture::TearDown();
    }
    std::unique_ptr<TFrameTicket> weighing;
    QWidget mainWindow;
};

TEST_P(CustomizeWords, EveryEntryOfTheTreeReadsInTheSitesWords)
{
    Ui::SetMainForm(&mainWindow);
    weighing.reset(GetParam().make(&mainWindow));
    mainWindow.resize(1280, 720);
    mainWindow.show();
    QDialog *form = CustomizeTreeWords::openCustomizeWindow(weighing.get());
    ASSERT_TRUE(form && form->isVisible());
    // Among the words, those the screen gave items whose controls show none.
    CustomizeTreeWords::expectSiteWords(form, {"Lock Weight", "Weight Gauge", "Incomplete Tickets List", "Daily Totals List"},
                                        QStringLiteral("customize-weighing-%1.png").arg(QString::fromLatin1(GetParam().name).toLower()));
    form->close();
}

INSTANTIATE_TEST_SUITE_P(
    Screens, CustomizeWords,
    testing::Values(WeighingScreenCase{"Standard", [](QWidget *main) -> TFrameTicket * { return Ui::Create<TFrameTicket>(main); }},
                    WeighingScreenCase{"Compact", [](QWidget *main) -> TFrameTicket * { return Ui::Create<TFrameTicketCompact>(main); }}),
    [](const testing::TestParamInfo<WeighingScreenCase> &info) { return std::string(info.param.name); });

} // namespace
