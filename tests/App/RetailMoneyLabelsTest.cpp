// The money of the retail screen's item lines reads as money on every visit: the sub-total, tax
// and total of the line shown keep their two decimals after the screen is left and opened again,
// as on the first visit, and on a sale chosen from the list.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QTest>
#include <functional>

#include "App/FormMain.h"
#include "Platform/Ui/Navigation/NavBar.h"
#include "Platform/Ui/Navigation/TileControl.h"
#include "ProgramOnANewSite.h"
#include "Retail/Screens/FrameTicketRetail.h"
#include "Grids/Screens/FrameQGrid.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Sql/Query.h"
#include "Retail/Data/DMTicketsRetail.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Tickets/Settings/WeighOutSettings.h"

namespace {

class RetailMoneyLabels : public testing::Test, public ProgramOnANewSite {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startProgram());
        settle();
        // The ticket tile opens the retail screen.
        TWeighOutSettings settings;
        settings.WeighOutViewType = 5;
        settings.Save();
    }
    void TearDown() override { stopProgram(); }

    TFrameTicketRetail *openTheRetailScreen()
    {
        Ui::TileItem *tile = form->dxTileControl1ItemTicket;
        tile->click();
        settle();
        auto *screen = qobject_cast<TFrameTicketRetail *>(tile->detail());
        EXPECT_NE(screen, nullptr);
        return screen;
    }
    // A new sale, its ship-to name typed key by key.
    void startASale(TFrameTicketRetail *screen, const QString &name)
    {
        QTest::mouseClick(screen->cxButton4, Qt::LeftButton);
        settle();
        QLineEdit *box = screen->cxDBTextEditShipToName;
        box->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(box, name);
        settle();
    }
    // The sale of the list's row clicked, as the operator picks one.
    static void chooseFromTheList(TFrameTicketRetail *screen, int row)
    {
        QTableView *table = screen->TicketGrid()->cxGridFrameQGridDBTableView1->table();
        const QModelIndex cell = table->model()->index(row, 0);
        ASSERT_TRUE(cell.isValid()) << "row " << row;
        table->scrollTo(cell);
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(cell).center());
        settle();
    }
    static int saleShown(TFrameTicketRetail *screen)
    {
        return screen->DataModule()->QueryTicketInbound->fieldByName(QStringLiteral("serial_number"))->asInteger();
    }
    // Sub-total | tax | total of the line shown.
    static std::string moneyShown(const TFrameTicketRetail *screen)
    {
        return QStringList{screen->cxDBLabelItemSubTotal->text(), screen->cxDBLabelItemTaxTotal->text(), screen->cxDBLabelItemTotal->text()}
            .join(QStringLiteral(" | "))
            .toStdString();
    }
};

TEST_F(RetailMoneyLabels, TheLineMoneyKeepsItsDecimalsWheneverTheScreenIsOpenedAgain)
{
    const std::string money = "0.00 | 0.00 | 0.00";
    TFrameTicketRetail *screen = openTheRetailScreen();
    ASSERT_NE(screen, nullptr);
    startASale(screen, QStringLiteral("Quarry Gate"));
    ASSERT_EQ(moneyShown(screen), money) << "first visit";

    std::vector<WayOut> ways = waysHome();
    ways.push_back({"another screen", [this] {
                        form->dxTileControl1ItemEditorCustomer->click();
                        settle();
                        clickNavItem(form->dxNavBar1ItemHome);
                    }});
    for (const auto &way : ways) {
        SCOPED_TRACE(way.name);
        answers->setButton(Ui::mbYes);
        way.leave();
        settle();
        ASSERT_EQ(form->dxTileControl1->activeDetailItem(), nullptr) << "left";
        screen = openTheRetailScreen();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(moneyShown(screen), money) << "back on the screen";
        startASale(screen, QStringLiteral("Second Gate"));
        EXPECT_EQ(moneyShown(screen), money) << "a new sale after coming back";
        const int typed = saleShown(screen);
        ASSERT_NO_FATAL_FAILURE(chooseFromTheList(screen, 0));
        ASSERT_NE(saleShown(screen), typed) << "another sale shown";
        EXPECT_EQ(moneyShown(screen), money) << "the first sale chosen from the list";
    }
}

} // namespace
