// The fuel-depot kiosk's pages on the touch screens depots have, 1366 x 768 and 1024 x 600, with
// the longest texts a driver is shown and the on-screen keyboard: nothing is cut off.
#include <QDir>
#include <QLabel>
#include <QScreen>

#include "FuelDepotKioskFixture.h"
#include "Unattended/Common/TouchScreenFit.h"
#include "Platform/Ui/Controls/Gauge.h"
#include "Platform/Ui/Controls/TouchKeyboard.h"
#include "Platform/Ui/Grid/GridLayoutView.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Platform/Ui/Layout/LayoutControl.h"

namespace {

class FuelDepotKioskScreens : public FuelDepotKioskFixture {
protected:
    void shoot(const QString &name) { TouchScreenFit::Shoot(frame.get(), QStringLiteral("fuel-depot"), name); }
    void expectFits(const char *where)
    {
        SCOPED_TRACE(where);
        TouchScreenFit::ExpectFits(frame.get(), {button(Button::Cancel), frame->dxWizardControl1});
        if (frame->dxGaugeControl1->isVisibleTo(frame.get()))
            TouchScreenFit::ExpectFits(frame.get(), {frame->dxGaugeControl1});
    }
};

TEST_P(FuelDepotKioskScreens, EachPageFitsTheTouchScreensWithItsLongestTextsAndTheKeyboard)
{
    printerRow();
    // The keyboard comes up on a touch screen only.
    QTest::createTouchDevice();
    for (const QSize size : {QSize(1366, 768), QSize(1024, 600)}) {
        SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
        open();
        frame->resize(size);
        frame->TimerClearTicketPrinted->setInterval(600000);
        QCoreApplication::processEvents();
        expectFits("zero page");
        shoot("zero");
        weigh(0);
        ASSERT_EQ(page(), Page::PageOperation);
        expectFits("operation page");
        shoot("operation");
        QTest::mouseClick(frame->cxButtonWeighIn, Qt::LeftButton);
        ASSERT_EQ(page(), Page::PageCategory);
        // The search with its keyboard.
        QTest::mouseClick(frame->dxWizardControl1->customButton(2), Qt::LeftButton);
        ASSERT_TRUE(frame->dxLayoutGroupKeyboard->isVisible());
        expectFits("category page with the keyboard");
        TouchScreenFit::ExpectFits(frame.get(), {frame->TouchKeyboard1});
        shoot("category-keyboard");
        frame->CardViewOfPage(Page::PageCategory)->hideFindPanel();
        frame->dxWizardControl1->endTapGuard();
        ASSERT_NO_FATAL_FAILURE(tapToThePrintPage([&](int shown) {
            expectFits("a selection page");
            shoot(QStringLiteral("page%1").arg(shown));
        }));
        // The longest text of the Print page: stored, not printed, with its reasons.
        weigh(30000);
        frame->dxWizardControl1->setInfoPanelCaption(QStringLiteral(
            "Your Ticket was not printed: the printer Depot_Printer_At_The_Weighbridge is not available; its layout "
            "default_ticket-2025.fr3 is missing, the ticket is stored. Please see the scale office."));
        expectFits("print page with its longest message");
        shoot("print-failed");
        frame->ActionProcessLogVisible->trigger();
        QCoreApplication::processEvents();
        expectFits("the process log");
        TouchScreenFit::ExpectFits(frame.get(), {frame->cxGridLogDBTableView1});
        shoot("process-log");
        frame.reset();
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, FuelDepotKioskScreens, testing::Values(TicketEngine::SQLite), ticketEngineName);

} // namespace
