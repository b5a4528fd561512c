// Controls the weighing screens switch off by hand (the "M" box that only shows whether the weight
// was typed, the Complete Ticket button that follows its action) keep that state through every
// rebuild of the screen's layout: the operator's layout commands and the screen's own item changes.
#include <QAction>
#include <QCheckBox>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

#include "Platform/Ui/Core/Application.h"
#include "Platform/Ui/Core/Component.h"
#include "ScreenFixture.h"
#include "Tickets/Screen/Frame/FrameTicketCompact.h"
#include "support/Operator/LayoutRebuilds.h"

namespace {

struct WeighingScreen {
    const char *name;
    std::function<TFrameTicket *()> make;
};

class HandSwitchedControls : public ScreenFixture, public testing::WithParamInterface<WeighingScreen> {
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        prepareDatabase();
    }
};

TEST_P(HandSwitchedControls, KeepTheirStateThroughEveryRebuildOfTheLayout)
{
    screen.reset(GetParam().make());
    screen->resize(1280, 720);
    screen->show();
    LayOutPending(screen.get());
    const QList<HandSwitchedControl> controls = {
        {"the M box", screen->cxCheckBoxManualScaleWeight, [] { return false; }},
        {"Complete Ticket", screen->cxButtonWeighOut, [this] { return screen->ActionCompleteInboundTicket->isEnabled(); }},
    };
    QList<LayoutRebuild> rebuilds = OperatorLayoutRebuilds();
    rebuilds.append({QStringLiteral("Enable Tare Editing on and off (the tare items' enabling)"), [](TFrameLayout *frame, QWidget *) {
                         auto *weighing = static_cast<TFrameTicket *>(frame);
                         for (int i = 0; i < 2; ++i) {
                             weighing->ActionEnableTareEditing->trigger();
                             LayOutPending(frame);
                         }
                     }});
    ExpectStateThroughRebuilds(screen.get(), controls, rebuilds);
}

INSTANTIATE_TEST_SUITE_P(Screens, HandSwitchedControls,
                         testing::Values(WeighingScreen{"Standard", [] { return Ui::Create<TFrameTicket>(nullptr); }},
                                         WeighingScreen{"Compact", [] { return Ui::Create<TFrameTicketCompact>(nullptr); }}),
                         [](const testing::TestParamInfo<WeighingScreen> &info) { return std::string(info.param.name); });

} // namespace
