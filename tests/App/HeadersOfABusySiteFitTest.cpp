// The weighing screens' headers over the values of a site some years on: a truck's ticket chosen
// in the screen's list, as the operator chooses it, brings its long customer, order, material,
// truck, carrier and driver into the header, and the retail counter's sale its ship-to and contact
// pages. Each screen is opened from its tile and looked at whole at both screen sizes.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QUuid>
#include <utility>

#include "Agri/Data/DMTicketsAgri.h"
#include "Agri/Editors/FrameEditorTicketAgri.h"
#include "Agri/Screens/FrameTicketAgri.h"
#include "BusySite.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Ui/Navigation/TileControl.h"
#include "MasterData/TicketEditors/FrameEditorTicket.h"
#include "Platform/Data/Sql/Query.h"
#include "Retail/Editors/FrameEditorTicketRetail.h"
#include "Grids/Screens/FrameQGrid.h"
#include "Platform/Ui/DataControls/DBNavigator.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Unattended/Common/StationViews.h"
#include "Tickets/Filter/FrameTicketDateFilter.h"
#include "Retail/Screens/FrameTicketRetail.h"
#include "Tickets/Screen/Frame/FrameTicket.h"

namespace {

class HeadersOfABusySite : public BusySite {
protected:
    // The list's first row clicked where it shows a value, as the operator chooses a ticket.
    static void clickTheFirstRow(TFrameQGrid *grid)
    {
        ASSERT_NE(grid, nullptr);
        Ui::GridTableView *view = grid->cxGridFrameQGridDBTableView1;
        QTableView *table = view->table();
        const QModelIndex cell = table->model()->index(0, view->firstVisibleColumn());
        const QRect place = table->visualRect(cell);
        ASSERT_FALSE(place.isEmpty()) << "the list shows no row to click";
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, place.center());
        settle();
    }
    // The Tickets tile's editor of the site's kind, opened from the home screen.
    template <typename Editor>
    Editor *openTheTicketEditor()
    {
        home();
        form->dxTileControl1ItemEditorTickets->click();
        settle();
        return form->findChild<Editor *>();
    }
    // The sale's ship-to and contact, the names and the first address line as long as their
    // columns hold (60 characters).
    void shipASaleWithItsContact()
    {
        db()->execSQL(QStringLiteral(
            "UPDATE shipment_ticket SET shipto_name = 'Saint-Jean-sur-Richelieu Landscaping and Garden Supply Co-op', "
            "shipto_addr1 = '1048 Chemin du Grand-Bernier Nord, Unit 7, Saint-Jean-sur-R.', shipto_addr2 = 'Loading dock behind the north warehouse', "
            "shipto_city = 'Saint-Jean-sur-Richelieu', shipto_province = 'Quebec', shipto_postal_code = 'J3B 8H9', "
            "shipto_phone1_description = 'Dispatch office, north gate', shipto_phone1 = '+1 (450) 555-0147 ext. 2231', "
            "shipto_phone2_description = 'Site foreman after hours', shipto_phone2 = '+1 (514) 555-0199 ext. 18', "
            "shipto_contact_name = 'Marie-Christine Beauchemin-Tremblay of the north gate office', shipto_contact_email = 'm.beauchemin@sjlandscaping.example', "
            "shipto_contact_other = 'Call ahead: the gate closes at 16:30'"));
    }
};

// The retail counter's sale, chosen in its Incomplete list: the header, the Ship to and Contact
// pages and the sales list with the long driver, each value whole.
TEST_P(HeadersOfABusySite, TheRetailCountersSaleWithItsShipToAndContact)
{
    if (ranOnAScreenOfItsSize())
        return;
    fillTheSitesLists();
    auto *counter = openTheWeighingScreen<TFrameTicketRetail>(5, [this] {
        weighInATruck();
        shipASaleWithItsContact();
    });
    ASSERT_NE(counter, nullptr) << "the tile opened no retail screen";
    counter->cxButtonIncomplete->click();
    settle();
    ASSERT_TRUE(shows(counter->TicketGrid(), 1)) << "the counter's Incomplete list does not show the sale";
    clickTheFirstRow(counter->TicketGrid());
    EXPECT_EQ(counter->cxDBTextEditShipToName->text(), "Saint-Jean-sur-Richelieu Landscaping and Garden Supply Co-op")
        << "the sale's ship-to is not in its page";
    EXPECT_EQ(counter->cxDBTextEditContactName->text(), "Marie-Christine Beauchemin-Tremblay of the north gate office")
        << "the sale's contact is not in its page";
    EXPECT_EQ(counter->cxDBLookupComboBoxDriver->currentText(), "Maximilian Bartholomew-Fitzgerald") << "the sale's driver is not in the header";
    QStringList faults = counterPartsOutOfView(counter);
    faults << lookAtEachTab(QStringLiteral("Print Tickets (retail), a sale to ship"), form);
    home();
    useView(1);
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

// The retail sales' editor, as the Tickets tile opens it on a retail site: the sale with its long
// driver, customer, order, ship-to and contact in the sales list and its inspector, and its line
// of the long material in the items list below, each value whole.
TEST_P(HeadersOfABusySite, TheRetailTicketEditorsSaleAndItsLine)
{
    if (ranOnAScreenOfItsSize())
        return;
    fillTheSitesLists();
    useView(5);
    // The counter makes the site's sale tables; the sale is then stored, weighed out, with a line.
    openTheWeighingScreen<TFrameTicketRetail>(5, [this] {
        weighInATruck();
        shipASaleWithItsContact();
        db()->execSQL(QStringLiteral("UPDATE shipment_ticket SET parent_serial_number = 0, contract_id = 'NORTH-PIT-2027-ANNUAL-SUPPLY'"));
        db()->execSQL(QStringLiteral("INSERT INTO shipment_ticket_item (parent_serial_number, ml_uuid, item, material_code, item_description, "
                                     "item_qty, gross, tare, item_net) SELECT serial_number, :u, 'WASHEDCONCRETESAND01', 'WASHEDCONCRETESAND01', "
                                     "'Washed concrete sand, three-eighths minus, screened twice and stockpiled', 41.76, 118640, 35120, 83520 "
                                     "FROM shipment_ticket"),
                      {QUuid::createUuid().toString()});
    });
    auto *sales = openTheTicketEditor<TFrameEditorTicketRetail>();
    ASSERT_NE(sales, nullptr) << "the Tickets tile opened no retail sales editor";
    ASSERT_TRUE(shows(sales->GetFrameQGridTicketInbound(), 1)) << "the editor does not list the sale";
    ASSERT_TRUE(shows(sales->GetFrameQGridTicketItem(), 1)) << "the editor does not list the sale's line";
    settle();
    QStringList faults = look(QStringLiteral("Tickets (retail), a sale of the long names"));
    // Both lists' navigators and the date filter's Refresh stand in view: where the screen is
    // low, the lists and the filter's choices give up room, never the buttons below them.
    QList<const QWidget *> buttons;
    for (const TFrameQGrid *grid : {sales->GetFrameQGridTicketInbound(), sales->GetFrameQGridTicketItem()})
        buttons << grid->cxGridFrameQGridDBTableView1->navigator();
    const QPushButton *refresh = nullptr;
    for (const QPushButton *shown : form->findChildren<QPushButton *>(QStringLiteral("cxButtonRefresh1")))
        if (shown->isVisible())
            refresh = shown;
    buttons << refresh;
    for (const QWidget *button : buttons)
        if (!button || !StationViews::WhollyShown(form, button))
            faults << QStringLiteral("not wholly in view: ") + (button ? StationViews::PlaceIn(form, button) : QStringLiteral("no such button"));
    home();
    useView(1);
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

// The Tickets tile's editor on a standard site: the truck's stored ticket with its long driver,
// customer, order, material, ship-to and contact in the list, each value whole.
TEST_P(HeadersOfABusySite, TheTicketEditorsStoredTicket)
{
    if (ranOnAScreenOfItsSize())
        return;
    fillTheSitesLists();
    openTheWeighingScreen<TFrameTicket>(1, [this] {
        weighInATruck();
        shipASaleWithItsContact();
        db()->execSQL(QStringLiteral("UPDATE shipment_ticket SET parent_serial_number = 0, contract_id = 'NORTH-PIT-2027-ANNUAL-SUPPLY'"));
    });
    auto *tickets = openTheTicketEditor<TFrameEditorTicket>();
    ASSERT_NE(tickets, nullptr) << "the Tickets tile opened no ticket editor";
    ASSERT_TRUE(QTest::qWaitFor([tickets] { return tickets->GetDMTickets()->QueryTicket->recordCount() == 1; }, 10000))
        << "the editor does not list the ticket";
    settle();
    const QStringList faults = look(QStringLiteral("Tickets, a ticket of the long names"));
    home();
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

// The Tickets tile's editor on a grain site: the load's stored ticket with its long customer,
// order, purchase order, material, places, zone, driver, ship-to and contact in the list and its
// inspector, each value whole.
TEST_P(HeadersOfABusySite, TheGrainTicketEditorsStoredTicket)
{
    if (ranOnAScreenOfItsSize())
        return;
    fillTheSitesLists();
    // The agricultural screen makes the site's ticket tables; the ticket is then stored, weighed out.
    openTheWeighingScreen<TFrameTicketAgri>(2, [this] {
        weighInATruck();
        shipASaleWithItsContact();
        db()->execSQL(QStringLiteral("UPDATE shipment_ticket SET parent_serial_number = 0, contract_id = 'NORTH-PIT-2027-ANNUAL-SUPPLY', "
                                     "zone = 'ZONE 12 BEYOND RIVER', placed_at = 'Saint-Jean-sur-Richelieu east yard, gate 3', "
                                     "station = 'Silo 14 of the co-operative'"));
    });
    auto *tickets = openTheTicketEditor<TFrameEditorTicketAgri>();
    ASSERT_NE(tickets, nullptr) << "the Tickets tile opened no agricultural ticket editor";
    ASSERT_TRUE(QTest::qWaitFor([tickets] { return tickets->GetDMTicketsAgri()->QueryTicket->recordCount() == 1; }, 10000))
        << "the editor does not list the ticket";
    settle();
    const QStringList faults = look(QStringLiteral("Tickets (agricultural), a ticket of the long names"));
    home();
    useView(1);
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

// The standard and the compact weighing screens: the truck waiting chosen in the list of
// incomplete tickets brings its customer, order, material and source into the header, with its
// carrier and driver shown.
TEST_P(HeadersOfABusySite, TheStandardScreensHeaderWithTheTruckChosen)
{
    if (ranOnAScreenOfItsSize())
        return;
    fillTheSitesLists();
    const struct {
        int viewType;
        const char *place;
    } screens[] = {{1, "Print Tickets, the truck waiting chosen"}, {6, "Print Tickets (compact), the truck waiting chosen"}};
    bool weighedIn = false;
    for (const auto &kind : screens) {
        SCOPED_TRACE(kind.place);
        auto *screen = openTheWeighingScreen<TFrameTicket>(kind.viewType, [this, &weighedIn] {
            if (!std::exchange(weighedIn, true))
                weighInATruck();
        });
        ASSERT_NE(screen, nullptr) << "the tile opened no weighing screen";
        ASSERT_TRUE(QTest::qWaitFor([screen] { return screen->ScaleModule() != nullptr; }, 10000));
        ASSERT_TRUE(listsTheWaiting(screen, 1)) << "the incomplete list does not show the truck";
        // The carrier and the driver, which a site shows through the screen's Controls menu.
        for (QAction *shown : {screen->ActionControlVisibleOwner, screen->ActionControlVisibleDriver})
            if (!shown->isChecked())
                shown->trigger();
        settle();
        clickTheFirstRow(screen->IncompleteGrid);
        EXPECT_EQ(screen->cxDBLookupComboBoxTruckID->currentText(), "TANDEMDUMPTRUCK40577") << "the truck chosen is not in the header";
        EXPECT_EQ(screen->cxDBLookupComboBoxCustomerID->currentText(), "NORTHWESTAGGREGATE01");
        EXPECT_EQ(screen->cxDBLookupComboBoxDriver->currentText(), "Maximilian Bartholomew-Fitzgerald");
        EXPECT_EQ(screen->cxDBLabelMaterialDescription->text(), "Washed concrete sand, three-eighths minus, screened twice and stockpiled");
        const QStringList faults = look(QString::fromLatin1(kind.place));
        for (QAction *shown : {screen->ActionControlVisibleOwner, screen->ActionControlVisibleDriver})
            if (shown->isChecked())
                shown->trigger();
        home();
        EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
    }
    useView(1);
}

// The agricultural screen: the load weighed in chosen in its list brings its customer, order,
// purchase order, material, source, locations and zone into the header.
TEST_P(HeadersOfABusySite, TheAgriculturalScreensHeaderWithTheLoadChosen)
{
    if (ranOnAScreenOfItsSize())
        return;
    fillTheSitesLists();
    auto *agri = openTheWeighingScreen<TFrameTicketAgri>(2, [this] { weighInALoad(); });
    ASSERT_NE(agri, nullptr) << "the tile opened no agricultural screen";
    ASSERT_TRUE(shows(agri->WeighedInGrid, 1)) << "the screen does not list the load weighed in";
    clickTheFirstRow(agri->WeighedInGrid);
    EXPECT_EQ(agri->cxDBLookupComboBoxCustomerID->currentText(), "NORTHWESTAGGREGATE01") << "the load chosen is not in the header";
    EXPECT_EQ(agri->cxDBLookupComboBoxPlacedAt->currentText(), "Saint-Jean-sur-Richelieu east yard, gate 3");
    const QStringList faults = look(QStringLiteral("Print Tickets (agricultural), the load chosen"));
    home();
    useView(1);
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Screens, HeadersOfABusySite, testing::Values(SmallScreen, OfficeScreen),
                         [](const testing::TestParamInfo<QSize> &info) { return QStringLiteral("%1x%2").arg(info.param.width()).arg(info.param.height()).toStdString(); });

} // namespace
