// Controls the retail counter switches off by hand (the order's payment terms, which only show
// them; the day while the open sales are listed) keep that state through every rebuild of the
// counter's layout: the operator's layout commands and the groups the sale list switches.
#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <functional>
#include <gtest/gtest.h>

#include "Platform/Ui/Layout/LayoutControl.h"
#include "RetailScreenFixture.h"
#include "support/Operator/LayoutRebuilds.h"

namespace {

using RetailHandSwitchedControls = RetailScreenFixture;

TEST_P(RetailHandSwitchedControls, KeepTheirStateThroughEveryRebuildOfTheLayout)
{
    storeSale(71, -1, {1.00});
    makeScreen();
    screen->resize(1280, 720);
    screen->show();
    LayOutPending(screen.get());
    ASSERT_EQ(headers()->recordCount(), 1);
    // The site shows the order's terms beside the sale's pricing.
    Ui::LayoutControl *layout = screen->dxLayoutControlFrameLayout;
    Ui::LayoutItemBase *terms = layout->findItem(QStringLiteral("dxLayoutItemOrderPaymentTerms"));
    ASSERT_NE(terms, nullptr);
    layout->moveItem(terms, screen->dxLayoutGroupSalePricing, 0);
    layout->setItemVisible(terms, true);
    LayOutPending(screen.get());
    ASSERT_TRUE(screen->cxDBLookupComboBoxOrderPaymentTerms->isVisible());

    const QList<HandSwitchedControl> controls = {
        {"the order's payment terms", screen->cxDBLookupComboBoxOrderPaymentTerms, [] { return false; }},
        {"the day", screen->cxDateEdit1, [this] { return screen->ActionCompleteTickets->isChecked(); }},
    };
    QList<LayoutRebuild> rebuilds = OperatorLayoutRebuilds();
    // Reset Layout puts the terms back among the hidden items: the site's change is made again.
    rebuilds.last().run = [run = rebuilds.last().run, terms, this](TFrameLayout *frame, QWidget *control) {
        run(frame, control);
        screen->dxLayoutControlFrameLayout->moveItem(terms, screen->dxLayoutGroupSalePricing, 0);
        screen->dxLayoutControlFrameLayout->setItemVisible(terms, true);
        LayOutPending(frame);
    };
    rebuilds.append({QStringLiteral("the complete sales listed (none: the sale's groups off)"), [this](TFrameLayout *frame, QWidget *) {
                         screen->ActionCompleteTickets->trigger();
                         LayOutPending(frame);
                         ASSERT_FALSE(screen->dxLayoutGroupSalePricing->isEnabled());
                     }});
    rebuilds.append(OperatorLayoutRebuilds().mid(0, 2));
    rebuilds.append({QStringLiteral("the open sales listed again (the groups on)"), [this](TFrameLayout *frame, QWidget *) {
                         screen->ActionIncompleteTickets->trigger();
                         LayOutPending(frame);
                         ASSERT_TRUE(screen->dxLayoutGroupSalePricing->isEnabled());
                     }});
    ExpectStateThroughRebuilds(screen.get(), controls, rebuilds);
}

INSTANTIATE_TEST_SUITE_P(Engines, RetailHandSwitchedControls, testing::Values(TicketEngine::SQLite), ticketEngineName);

} // namespace
