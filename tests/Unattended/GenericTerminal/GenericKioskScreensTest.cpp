// The Generic terminal's pages on the touch screens sites have, 1366 x 768 and 1024 x 600, with
// the longest texts a driver is shown, the on-screen keyboard and the process log: nothing is cut
// off or off the screen.
#include <QDir>

#include "GenericKioskFixture.h"
#include "Unattended/Common/TouchScreenFit.h"
#include "Platform/Ui/Controls/Gauge.h"
#include "Platform/Ui/Controls/TouchKeyboard.h"
#include "Platform/Ui/Layout/LayoutControl.h"

namespace {

// Adds printing to the Generic terminal's set-up, because the road below ends on the Print page,
// and gives the test one call that both checks and pictures a page.
class GenericKioskScreens : public GenericKioskFixture {
protected:
    void SetUp() override
    {
        GenericKioskFixture::SetUp();
        // A skip in the base set-up only returns from that function, so it has to be asked for
        // again before the database is touched.
        if (IsSkipped())
            return;
        db()->execSQL("UPDATE vndrel30_truck SET tare_date = :d WHERE truck_id = 'T2'", {QDateTime::currentDateTime()});
        ASSERT_NO_FATAL_FAILURE(usePrinting());
    }
    void expectFits(const char *where)
    {
        // The trace adds the page's name to a failure, which would otherwise only point into this
        // shared helper.
        SCOPED_TRACE(where);
        TouchScreenFit::ExpectFits(frame.get(), {button(Button::Cancel), frame->dxWizardControl1});
        // The gauge is checked only on pages that show it. isVisibleTo also takes hidden parents
        // between the gauge and the frame into account.
        if (frame->dxGaugeControl1->isVisibleTo(frame.get()))
            TouchScreenFit::ExpectFits(frame.get(), {frame->dxGaugeControl1});
    }
    void look(const char *where, const QString &name)
    {
        expectFits(where);
        TouchScreenFit::Shoot(frame.get(), QStringLiteral("generic"), name);
    }
};

TEST_P(GenericKioskScreens, EachPageFitsTheTouchScreensWithItsLongestTextsTheKeyboardAndTheLog)
{
    for (const QSize size : TouchScreenFit::Sizes) {
        SCOPED_TRACE(TouchScreenFit::SizeName(size));
        // Each size gets a terminal of its own, starting from the first page.
        open();
        TouchScreenFit::AtSize(frame.get(), frame->TimerClearTicketPrinted, size);
        look("zero page", "zero");
        // From the second size on the indicator still shows the 30000 of the previous round, so
        // this zero is what lets the new terminal leave the Zero page.
        weigh(0);
        ASSERT_TRUE(WaitFor([&] { return page() == Kiosk::PageVehicleType; }, 5000));
        look("vehicle type page", "vehicle-type");
        // The search with its keyboard.
        QTest::mouseClick(frame->dxWizardControl1->customButton(Kiosk::ButtonKeyboard), Qt::LeftButton);
        look("vehicle type page with the keyboard", "vehicle-type-keyboard");
        TouchScreenFit::ExpectFits(frame.get(), {frame->TouchKeyboard1});
        // The second click folds the keyboard away, so the following pages are measured without
        // it.
        QTest::mouseClick(frame->dxWizardControl1->customButton(Kiosk::ButtonKeyboard), Qt::LeftButton);
        // Each page of a weigh-out looked at, then its card tapped and Next.
        const struct {
            // A null where marks a page already looked at above; a null card marks the Operation
            // page, which is left by its Weigh Out button.
            int page;
            const char *card;
            const char *where;
            const char *name;
        } road[] = {{Kiosk::PageVehicleType, "TT", nullptr, nullptr},       {Kiosk::PageOwner, "ACME", "owner page", "owner"},
                    {Kiosk::PageTruck, "T2", "truck page", "truck"},         {Kiosk::PageOperation, nullptr, "operation page", "operation"},
                    {Kiosk::PageCustomer, "C1", "customer page", "customer"}, {Kiosk::PageOrder, "O1", "order page", "order"},
                    {Kiosk::PageOrderItem, "M1", "lot page", "lot"}};
        for (const auto &step : road) {
            // Checked at each step, so a page that is passed over or does not move on is reported
            // where it happens.
            ASSERT_EQ(page(), step.page);
            if (step.where)
                look(step.where, QString::fromLatin1(step.name));
            if (!step.card) {
                QTest::mouseClick(frame->cxButtonWeighOut, Qt::LeftButton);
                // Weigh Out turns the page itself; pressing Next as well would go one page too
                // far.
                continue;
            }
            tapCard(step.page, step.card);
            press(Button::Next);
        }
        ASSERT_EQ(page(), Kiosk::PagePrint);
        weigh(30000);
        look("print page", "print");
        // The longest status text: stored, not printed, with its reason.
        frame->dxWizardControl1->setInfoPanelCaption(QStringLiteral(
            "Ticket was not printed: the ticket layout /var/lib/vendrel/Report/Weighbridge/default_ticket-2025.fr3 is missing, "
            "the ticket is stored. Please see the scale office."));
        look("print page with its longest message", "print-failed");
        frame->ActionProcessLogVisible->trigger();
        look("the process log", "process-log");
        TouchScreenFit::ExpectFits(frame.get(), {frame->cxMemoProcessLog});
        // The action toggles, so the second trigger hides the log again.
        frame->ActionProcessLogVisible->trigger();
        // The old terminal must go before the next open(): make_unique builds the new one before
        // the assignment destroys the old, and two terminals would then share one scale line.
        frame.reset();
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, GenericKioskScreens, testing::Values(TicketEngine::SQLite), ticketEngineName);

} // namespace
