// The retail screen as it is made: the open sales of the default table, the layout the settings
// ask for, and the hooks the module is given.
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>

#include "Database/Lookups/DMLookupTables.h"
#include "Grids/Screens/FrameQGrid.h"
#include "MasterData/Modules/DMTruck.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Platform/Ui/Controls/Gauge.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "RetailScreenFixture.h"
#include "Settings/Folders/DMFolderUtils.h"
#include "Settings/Store/AppSettings.h"
#include "Retail/Data/DMTicketsRetail.h"
#include "support/Operator/CustomizeTreeWords.h"

using RetailScreen = RetailScreenFixture;

TEST_P(RetailScreen, OpensTheOpenSalesOfTheDefaultTableWithTheFirstCurrent)
{
    storeSale(11, -1, {10.25, 2.50});
    storeSale(12, -1, {1.00});
    storeSale(13, -2, {99.00});
    const qsizetype before = answerer->texts().size();
    makeScreen();
    EXPECT_EQ(answerer->texts().mid(before), QStringList{}) << answerer->texts().mid(before).join('\n').toStdString();
    ASSERT_TRUE(headers()->isActive());
    EXPECT_EQ(headers()->recordCount(), 2) << "only parent_serial_number -1";
    EXPECT_EQ(headers()->fieldByName("serial_number")->asInteger(), 11);
    EXPECT_EQ(screen->TicketItemGrid()->cxGridFrameQGridDBTableView1->dataSet()->recordCount(), 2) << "the first sale's lines";
    EXPECT_EQ(screen->cxLabelTicketInboundTotal->text(), "$12.75");
    EXPECT_TRUE(screen->ActionIncompleteTickets->isChecked());
    EXPECT_EQ(screen->dxLayoutGroupTop->caption(), "Incomplete Tickets");
    EXPECT_EQ(screen->cxLookupComboBoxTicketTable->currentData().toString(), "tickets_a");
    // The module runs the screen's actions.
    TDMTicketsRetail *module = screen->DataModule();
    EXPECT_EQ(module->ItemTotalsAction, screen->ActionUpdateUITicketItemTotals);
    EXPECT_EQ(module->CaptureScaleWeightAction, screen->ActionCaptureScaleWeight);
    EXPECT_EQ(module->AfterRefreshInboundAction, screen->ActionAfterRefreshInbound);
    EXPECT_EQ(screen->ScaleModule(), nullptr) << "the scale opens after the screen shows";
    EXPECT_TRUE(screen->ActionNewTicket->isEnabled());
    EXPECT_TRUE(screen->ActionSaveTicket->isEnabled());
}

struct LayoutCase {
    const char *name;
    bool trailer1;
    bool trailer2;
    int weighers;
    int companies;
};

class RetailScreenSettings : public RetailScreenFixture {};

TEST_P(RetailScreenSettings, TheLayoutFollowsTheSettings)
{
    const LayoutCase cases[] = {
        {"no trailers, one weigher, one company", false, false, 1, 1},
        {"both trailers, no weigher, two companies", true, true, 0, 2},
        {"trailer 1 only, two weighers", true, false, 2, 1},
    };
    for (const LayoutCase &c : cases) {
        SCOPED_TRACE(c.name);
        screen.reset();
        db()->execSQL("DELETE FROM tickets_a");
        db()->execSQL("DELETE FROM tickets_a_deleted");
        changeSettings([&](TWeighOutSettings &s) {
            s.SetAllowTrailer1(c.trailer1);
            s.SetAllowTrailer2(c.trailer2);
        });
        const int sale = storeSale(21, -1, {1.00});
        for (int w = 0; w < c.weighers; ++w)
            db()->execSQL("INSERT INTO tickets_a (ml_uuid, ticket_date, ticket_date_date, parent_serial_number, weighed_by) "
                          "VALUES ({ fn CONVERT(:u, uuid) }, :d, :dd, -2, :w)",
                          {QUuid::createUuid().toString(QUuid::WithoutBraces), QDateTime::currentDateTime(), QDate::currentDate(),
                           QStringLiteral("Weigher %1").arg(w + 1)});
        ASSERT_TRUE(module->CreateTableIfMissing("DMCompanyInfo", "vndrel30_company_info"));
        db()->execSQL("DELETE FROM vndrel30_company_info");
        for (int k = 0; k < c.companies; ++k)
            db()->execSQL("INSERT INTO vndrel30_company_info (company_id, name) VALUES (:c, 'Yard')", {QStringLiteral("C%1").arg(k + 1)});
        DMLookupTables->LoadCompanyInfo();
        makeScreen();
        EXPECT_EQ(screen->dxLayoutItemTrailer1->isVisible(), c.trailer1);
        EXPECT_EQ(screen->dxLayoutItemCarrierTrailer1->isVisible(), c.trailer1);
        EXPECT_EQ(screen->dxLayoutItemTrailer2->isVisible(), c.trailer2);
        TDMTruck *trucks = screen->DataModule()->DMTruck.get();
        EXPECT_EQ(trucks->DataSourceTrailer1->dataSet()->isActive(), c.trailer1);
        EXPECT_EQ(trucks->DataSourceTrailer2->dataSet()->isActive(), c.trailer2);
        EXPECT_EQ(screen->dxLayoutItemWeighedBy->isVisible(), c.weighers >= 1);
        EXPECT_EQ(screen->dxLayoutItemCompanyID->isVisible(), c.companies > 1);
        goToSale(sale);
        if (c.weighers == 1)
            EXPECT_EQ(headers()->fieldByName("weighed_by")->asString(), "Weigher 1") << "the one weigher is written into the sale";
        else
            EXPECT_TRUE(headers()->fieldByName("weighed_by")->isNull());
    }
}

// The Customize window the options menu opens lists every item of the screen, shown or hidden,
// by the words of the screen, never by a name from its code.
TEST_P(RetailScreenSettings, TheCustomizeTreeNamesEveryItemInTheSitesWords)
{
    makeScreen();
    screen->resize(1280, 720);
    screen->show();
    QDialog *form = CustomizeTreeWords::openCustomizeWindow(screen.get());
    ASSERT_TRUE(form && form->isVisible());
    // Among the words, those the screen gave items whose controls show none.
    CustomizeTreeWords::expectSiteWords(form, {"Lock Weight", "New", "Weight Gauge", "Ticket Navigator", "Ticket Item List"},
                                        QStringLiteral("customize-retail.png"));
    form->close();
}

// A layout a site saved before the truck and the scale shared a group (made by the screen of
// then, with Email hidden and Last Tared placed in the truck's group): it loads with the site's
// choices, the truck and the scale where it put them, and the new group empty in its place;
// Reset brings the designed arrangement back.
TEST_P(RetailScreenSettings, ALayoutSavedBeforeTheTruckAndScaleGroupLoadsWithTheSitesChoices)
{
    makeScreen();
    QStringList designed;
    for (const Ui::LayoutItemBase *item : screen->dxLayoutControlFrameLayout->absoluteItems())
        designed << item->objectName();
    screen.reset();
    {
        // Reset is offered where the site may customise its layouts.
        TAppSettings settings;
        settings.SetLayoutAllowCustomization(true);
        settings.Save();
    }
    const QString folder = QDir(TDMFolderUtils().GetLayoutFolder()).filePath(QStringLiteral("FrameTicketRetail"));
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QFile::copy(QStringLiteral(VENDREL_TEST_SOURCE_DIR "/Retail/Screens/fixtures/FrameTicketRetail_layout-before-truck-and-scale.ini"),
                            QDir(folder).filePath(QStringLiteral("FrameTicketRetail_layout.ini"))));
    makeScreen();
    Ui::LayoutControl *layout = screen->dxLayoutControlFrameLayout;
    QStringList loaded;
    for (const Ui::LayoutItemBase *item : layout->absoluteItems())
        loaded << item->objectName();
    designed.sort();
    loaded.sort();
    EXPECT_EQ(loaded, designed) << "an item of the screen was lost or doubled by the old file";
    const auto item = [layout](const char *name) { return layout->findItem(QLatin1String(name)); };
    EXPECT_FALSE(item("dxLayoutItemEmail")->isVisible()) << "the site's hidden Email came back";
    EXPECT_TRUE(item("dxLayoutItemTareDate")->isVisible());
    EXPECT_EQ(item("dxLayoutItemTareDate")->parentGroup(), screen->dxLayoutGroupTruck) << "Last Tared left the truck's group";
    EXPECT_EQ(screen->dxLayoutGroupTruck->parentGroup(), screen->dxLayoutGroupTopRow);
    EXPECT_EQ(screen->dxLayoutGroupScale->parentGroup(), screen->dxLayoutGroupTopRow);
    EXPECT_EQ(screen->dxLayoutGroupTruckAndScale->parentGroup(), screen->dxLayoutGroupTopRow) << "the new group is not in its place";
    EXPECT_EQ(screen->dxLayoutGroupTruckAndScale->count(), 0);
    // Nor had the two lists a group of their own: they stay in the root, one above the other.
    EXPECT_EQ(screen->dxLayoutGroupLists->count(), 0);
    EXPECT_EQ(screen->dxLayoutGroupTop->parentGroup(), screen->dxLayoutControlFrameLayoutGroup_Root);
    EXPECT_EQ(screen->dxLayoutGroupTicketItems->parentGroup(), screen->dxLayoutControlFrameLayoutGroup_Root);
    // Shown on a narrow, low counter, the old arrangement works as it did: the scale and the
    // truck in view, the page scrolling down to the lists.
    screen->resize(1000, 560);
    screen->show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(screen->dxGaugeControl1->isVisible());
    EXPECT_TRUE(screen->cxDBLookupComboBoxTruckID->isVisible());
    EXPECT_EQ(screen->dxLayoutGroupLists->direction(), Ui::LayoutGroup::Direction::Vertical);
    screen->ActionLayoutReset->trigger();
    EXPECT_EQ(screen->dxLayoutGroupTruck->parentGroup(), screen->dxLayoutGroupTruckAndScale);
    EXPECT_EQ(screen->dxLayoutGroupScale->parentGroup(), screen->dxLayoutGroupTruckAndScale);
    EXPECT_TRUE(item("dxLayoutItemEmail")->isVisible()) << "Reset kept the site's choice";
    // Reset puts the lists in their group, and on this low page side by side.
    EXPECT_EQ(screen->dxLayoutGroupTop->parentGroup(), screen->dxLayoutGroupLists);
    EXPECT_EQ(screen->dxLayoutGroupTicketItems->parentGroup(), screen->dxLayoutGroupLists);
    for (int round = 0; round < 5; ++round)
        QCoreApplication::processEvents();
    EXPECT_EQ(screen->dxLayoutGroupLists->direction(), Ui::LayoutGroup::Direction::Horizontal);
}

INSTANTIATE_TEST_SUITE_P(Engines, RetailScreen, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL), ticketEngineName);
INSTANTIATE_TEST_SUITE_P(Engines, RetailScreenSettings, testing::Values(TicketEngine::SQLite), ticketEngineName);
