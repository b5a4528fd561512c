// The fuel-depot kiosk's pages on the touch screens depots have, 1366 x 768 and 1024 x 600, with
// the longest texts a driver is shown and the on-screen keyboard: nothing is cut off.
#include <QApplication>
#include <QDir>
#include <QTableView>
#include <QLabel>
#include <QScreen>

#include "FuelDepotKioskFixture.h"
#include "Unattended/Common/TouchScreenFit.h"
#include "Platform/Ui/Controls/Gauge.h"
#include "Platform/Ui/Controls/TouchKeyboard.h"
#include "Platform/Ui/Grid/GridLayoutView.h"
#include "Platform/Ui/Grid/GridRecordCards.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Platform/Ui/Layout/LayoutControl.h"

namespace {

class FuelDepotKioskScreens : public FuelDepotKioskFixture {
protected:
    // The longest texts of the Operation page: the tables' names and an open weigh-in of T2 whose
    // every line is long, beside T1's.
    void longestOperationTexts()
    {
        db()->execSQL("UPDATE vndrel30_ticket_number SET description = 'Tickets of the north depot''s weighbridge: ' || table_name");
        DMLookupTables->LoadTicketTables();
        db()->execSQL("UPDATE shipment_ticket SET truck_id = 'T2', station = 'LOAD-2026-000417', ticket_number = 'SHP-2026-00004711', "
                      "customer_id = 'NORTHWEST-FUELS-0042', item = 'ULTRA LOW SULPHUR DIESEL', carrier_id = 'BLUE RIVER HAULAGE', "
                      "trailer_1 = 'TRAILER-4471-B', ticket_unit = 'LB' WHERE serial_number = (SELECT MIN(serial_number) FROM shipment_ticket)");
    }
    void shoot(const QString &name) { TouchScreenFit::Shoot(frame.get(), QStringLiteral("fuel-depot"), name); }
    Ui::GridRecordCards *cardsOf(int wizardPage) const { return frame->CardViewOfPage(wizardPage)->records(); }
    QFrame *frontCard(int wizardPage) const
    {
        Ui::GridRecordCards *cards = cardsOf(wizardPage);
        return cards->card(cards->topRecordIndex());
    }
    // The front card lies whole in its list and its text needs no more height than it has.
    void expectWholeFrontCard(int wizardPage)
    {
        QCoreApplication::processEvents();
        QFrame *front = frontCard(wizardPage);
        ASSERT_NE(front, nullptr);
        EXPECT_TRUE(TouchScreenFit::WholeIn(cardsOf(wizardPage), front)) << TouchScreenFit::PlaceOf(cardsOf(wizardPage), front);
        const auto *text = front->findChild<QLabel *>();
        EXPECT_LE(text->heightForWidth(text->width()), text->height()) << "a line of the front card is cut: " << text->text().toStdString();
    }
    // The rows of the tables list that show whole.
    int wholeTableRows() const
    {
        QTableView *rows = frame->cxGridTicketNumberDBTableView1->table();
        int whole = 0;
        for (int row = 0; row < rows->model()->rowCount(); ++row)
            whole += rows->viewport()->rect().contains(rows->visualRect(rows->model()->index(row, 0))) ? 1 : 0;
        return whole;
    }
    // A tap on each key of the on-screen keyboard, as a driver types.
    void tapKeys(const QStringList &keys)
    {
        for (const QString &key : keys) {
            QPushButton *pressed = frame->TouchKeyboard1->key(key);
            ASSERT_NE(pressed, nullptr) << key.toStdString();
            QTest::mouseClick(pressed, Qt::LeftButton);
        }
    }
    // Find on the Operation page: the keyboard comes up on the screen, the keys tapped reach the
    // find text and mark T2's card only; Find again puts both away.
    void findWithTheKeyboard()
    {
        QPushButton *find = frame->dxWizardControl1->customButton(2);
        QApplication::setActiveWindow(frame.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
        QTest::mouseClick(find, Qt::LeftButton);
        Ui::GridLayoutView *inbound = frame->CardViewOfPage(Page::PageOperation);
        ASSERT_TRUE(inbound->isFindPanelVisible());
        ASSERT_TRUE(WaitFor([&] { return frame->TouchKeyboard1->isVisible(); }));
        expectFits("operation page with the keyboard");
        TouchScreenFit::ExpectFits(frame.get(), {frame->TouchKeyboard1, inbound->findEdit(), frame->cxButtonWeighOut, frame->cxButtonTare});
        shoot("operation-keyboard");
        ASSERT_NO_FATAL_FAILURE(tapKeys({"Shift", "n", "o", "r", "t", "h"}));
        EXPECT_EQ(inbound->findEdit()->text(), "North");
        Ui::GridRecordCards *cards = inbound->records();
        ASSERT_EQ(cards->recordCount(), 2);
        const int t2 = cards->card(0)->property("text").toString().contains("NORTHWEST") ? 0 : 1;
        EXPECT_TRUE(cards->isHighlighted(t2));
        EXPECT_FALSE(cards->isHighlighted(1 - t2));
        QTest::mouseClick(find, Qt::LeftButton);
        EXPECT_FALSE(inbound->isFindPanelVisible());
        EXPECT_TRUE(WaitFor([&] { return !frame->TouchKeyboard1->isVisible(); })) << "the keyboard stays";
        EXPECT_TRUE(WaitFor([&] { return frame->cxGridTicketNumberDBTableView1->isVisible(); })) << "the tables list stays away";
        EXPECT_FALSE(cards->isHighlighted(t2));
    }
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
    longestOperationTexts();
    // The keyboard comes up on a touch screen only.
    QTest::createTouchDevice();
    for (const QSize size : TouchScreenFit::Sizes) {
        SCOPED_TRACE(TouchScreenFit::SizeName(size));
        open();
        TouchScreenFit::AtSize(frame.get(), frame->TimerClearTicketPrinted, size);
        expectFits("zero page");
        shoot("zero");
        weigh(0);
        ASSERT_EQ(page(), Page::PageOperation);
        expectFits("operation page");
        // T2's long weigh-in in front, every line at the cards' font, beside the tables list.
        ASSERT_NO_FATAL_FAILURE(tapCard(Page::PageOperation, "NORTHWEST-FUELS-0042"));
        ASSERT_NO_FATAL_FAILURE(expectWholeFrontCard(Page::PageOperation));
        const double inboundFont = frontCard(Page::PageOperation)->font().pointSizeF();
        TouchScreenFit::ExpectFits(frame.get(), {frame->cxGridTicketNumberDBTableView1, frame->cxButtonWeighOut, frame->cxButtonTare});
        EXPECT_GE(wholeTableRows(), 1);
        // Its rows name the tables.
        QTableView *tables = frame->cxGridTicketNumberDBTableView1->table();
        EXPECT_EQ(tables->model()->index(0, 0).data().toString(), "Tickets of the north depot's weighbridge: shipment_ticket");
        EXPECT_GE(tables->columnWidth(0), tables->viewport()->width() - 2) << "the names are cut short of the list's edge";
        shoot("operation");
        ASSERT_NO_FATAL_FAILURE(findWithTheKeyboard());
        QTest::mouseClick(frame->cxButtonWeighIn, Qt::LeftButton);
        ASSERT_EQ(page(), Page::PageCategory);
        // The font the other lists show their cards at.
        ASSERT_NO_FATAL_FAILURE(expectWholeFrontCard(Page::PageCategory));
        EXPECT_GE(inboundFont, frontCard(Page::PageCategory)->font().pointSizeF()) << "the inbound card is smaller than the other pages' cards";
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

// At a 600 pixel high depot screen one driver finds his weigh-in with the keyboard and
// completes it; the next driver's Operation page shows the open weigh-ins as they are now,
// whole and at the cards' font, and none of the first visit's.
TEST_P(FuelDepotKioskScreens, TheNextDriversOperationPageOnALowScreenShowsNoCardOfTheVisitBefore)
{
    printerRow();
    longestOperationTexts();
    // The thanks of the Print page last a second.
    settings([](TWeighOutSettings &s) { s.OperationCompleteMessageDuration = 1; });
    QTest::createTouchDevice();
    open();
    frame->resize(1024, 600);
    weigh(0);
    ASSERT_EQ(page(), Page::PageOperation);
    const int t2 = count("SELECT serial_number FROM shipment_ticket WHERE truck_id = 'T2' AND parent_serial_number = -1");
    ASSERT_GT(t2, 0);
    ASSERT_NO_FATAL_FAILURE(findWithTheKeyboard());
    ASSERT_NO_FATAL_FAILURE(tapCard(Page::PageOperation, "NORTHWEST-FUELS-0042"));
    const double fullFont = frontCard(Page::PageOperation)->font().pointSizeF();
    QTest::mouseClick(frame->cxButtonWeighOut, Qt::LeftButton);
    ASSERT_EQ(page(), Page::PagePrint);
    EXPECT_EQ(frame->cxLabelTruckID->text(), "T2");
    weigh(31500);
    press(Button::Finish);
    EXPECT_EQ(storedRow("shipment_ticket", t2).value("parent_serial_number").toInt(), -2);
    EXPECT_EQ(storedRow("shipment_ticket", t2).value("gross").toInt(), 31500);
    ASSERT_TRUE(WaitFor([&] { return page() == Page::PageZero; }, 30000)) << "the kiosk stays on page " << page();

    // The next truck, T1.
    weigh(0);
    ASSERT_EQ(page(), Page::PageOperation);
    Ui::GridLayoutView *inbound = frame->CardViewOfPage(Page::PageOperation);
    QCoreApplication::processEvents();
    ASSERT_EQ(inbound->records()->recordCount(), 1);
    const QString front = frontCard(Page::PageOperation)->property("text").toString();
    EXPECT_TRUE(front.contains("Truck ID: T1")) << front.toStdString();
    EXPECT_FALSE(front.contains("NORTHWEST")) << front.toStdString();
    EXPECT_FALSE(inbound->isFindPanelVisible());
    EXPECT_FALSE(inbound->records()->isHighlighted(0));
    EXPECT_FALSE(frame->TouchKeyboard1->isVisible());
    expectFits("the next visit's operation page");
    ASSERT_NO_FATAL_FAILURE(expectWholeFrontCard(Page::PageOperation));
    EXPECT_EQ(frontCard(Page::PageOperation)->font().pointSizeF(), fullFont);
    TouchScreenFit::ExpectFits(frame.get(), {frame->cxGridTicketNumberDBTableView1, frame->cxButtonWeighOut});
    shoot("next-visit");
    ASSERT_NO_FATAL_FAILURE(tapCard(Page::PageOperation, "Truck ID: T1"));
    QTest::mouseClick(frame->cxButtonWeighOut, Qt::LeftButton);
    ASSERT_EQ(page(), Page::PagePrint);
    EXPECT_EQ(frame->cxLabelTruckID->text(), "T1");
}

INSTANTIATE_TEST_SUITE_P(Engines, FuelDepotKioskScreens, testing::Values(TicketEngine::SQLite), ticketEngineName);

} // namespace
