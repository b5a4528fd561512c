// The retail counter on the page a 1024 x 600 monitor leaves it, with a busy yard's open sales:
// the clerk has the live weight with the Loading/Unloading switch, the sale's buttons and both
// lists with their navigators in view, room for three of the sale's lines whole, and sells there
// as on a large monitor; on the page of a 1366 x 768 monitor the lists stand one above the other
// again.
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include "Grids/Screens/FrameQGrid.h"
#include "Platform/Ui/Controls/Gauge.h"
#include "Platform/Ui/Controls/ToggleSwitch.h"
#include "Platform/Ui/DataControls/DBNavigator.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "RetailScreenFixture.h"
#include "Unattended/Common/StationViews.h"

namespace {

// The pages the maximised main window leaves a screen beside its navigation bar and status bar.
const QSize SmallScreensPage(938, 518);
const QSize OfficeScreensPage(1280, 686);

class RetailCounterOnALowPage : public RetailScreenFixture {
protected:
    void showAt(QSize page)
    {
        screen->resize(page);
        screen->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
        settle();
    }
    // The layout's changes handled, each rebuild with the arrangement it asks for.
    static void settle()
    {
        for (int round = 0; round < 5; ++round) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }
    QString partsOutOfView() const
    {
        const QWidget *const parts[] = {screen->dxGaugeControl1, screen->dxToggleSwitchOperation, screen->cxButton4, screen->cxButton5,
                                        screen->cxButtonPrint, screen->cxButtonIncomplete, screen->cxButtonComplete, screen->TicketGrid(),
                                        screen->cxDBNavigatorTicketInbound, screen->cxButtonUpdateGross2, screen->cxButtonUpdateTare2,
                                        screen->TicketItemGrid(), screen->cxDBNavigatorTicketItem, screen->cxButtonUpdateItemGross2,
                                        screen->cxButtonUpdateItemTare2};
        QStringList faults;
        for (const QWidget *part : parts)
            if (!StationViews::WhollyShown(screen.get(), part))
                faults << StationViews::PlaceIn(screen.get(), part);
        // Three of the sale's lines whole in their list, as many as there are or none.
        const QTableView *lines = screen->TicketItemGrid()->cxGridFrameQGridDBTableView1->table();
        if (const int rowHeight = lines->verticalHeader()->defaultSectionSize(); lines->viewport()->height() < 3 * rowHeight)
            faults << QStringLiteral("the lines' list %1 px high, a line %2").arg(lines->viewport()->height()).arg(rowHeight);
        return faults.join(QStringLiteral("; "));
    }
    bool pageScrolls() const { return screen->dxLayoutControlFrameLayout->verticalScrollBar()->isVisible(); }
    bool sideBySide() const { return screen->dxLayoutGroupLists->direction() == Ui::LayoutGroup::Direction::Horizontal; }
};

// A sale rung up on the low page with the counter's own New and Save, clicked where they stand.
TEST_P(RetailCounterOnALowPage, TheClerkSellsWithEverythingInViewAndTheListsStackAgainOnALargerPage)
{
    storeSale(11, -1, QList<QVariant>(20, 12.50));
    for (int serial = 12; serial < 24; ++serial)
        storeSale(serial, -1, {1.00});
    makeScreen();
    ASSERT_NO_FATAL_FAILURE(showAt(SmallScreensPage));
    ASSERT_EQ(headers()->recordCount(), 13);
    ASSERT_EQ(items()->recordCount(), 20);
    EXPECT_TRUE(sideBySide()) << "the lists stand one above the other on a low page";
    EXPECT_FALSE(pageScrolls()) << "the page scrolls its buttons";
    EXPECT_EQ(partsOutOfView().toStdString(), "");

    answerer->setClosesOtherDialogs(true);
    QTest::mouseClick(screen->cxButton4, Qt::LeftButton);
    settle();
    ASSERT_EQ(headers()->recordCount(), 14) << "New started no sale";
    const int sale = headers()->fieldByName("serial_number")->asInteger();
    EXPECT_EQ(items()->recordCount(), 1) << "the new sale's first line";
    headers()->edit();
    headers()->fieldByName("purchase_order")->setAsString("PO-LOW-PAGE");
    QTest::mouseClick(screen->cxButton5, Qt::LeftButton);
    settle();
    EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_a WHERE serial_number = :s AND purchase_order = 'PO-LOW-PAGE' AND parent_serial_number = -1",
                    {sale}),
              1);
    EXPECT_EQ(storedLines(sale), 1);
    EXPECT_FALSE(pageScrolls());
    EXPECT_EQ(partsOutOfView().toStdString(), "") << "after the sale";

    ASSERT_NO_FATAL_FAILURE(showAt(OfficeScreensPage));
    EXPECT_FALSE(sideBySide()) << "the lists stay side by side where the page has room for them one above the other";
    EXPECT_FALSE(screen->dxLayoutGroupTopRow->scrollsContent());
    EXPECT_FALSE(pageScrolls());
    EXPECT_EQ(partsOutOfView().toStdString(), "");
    // And back on the low page, arranged for it again.
    ASSERT_NO_FATAL_FAILURE(showAt(SmallScreensPage));
    EXPECT_TRUE(sideBySide());
    EXPECT_FALSE(pageScrolls());
    EXPECT_EQ(partsOutOfView().toStdString(), "");
}

INSTANTIATE_TEST_SUITE_P(Engines, RetailCounterOnALowPage, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL, TicketEngine::MariaDB),
                         ticketEngineName);

} // namespace
