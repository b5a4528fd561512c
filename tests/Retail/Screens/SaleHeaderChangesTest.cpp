// How the retail screen follows the sale header: the customer's ship-to address and the order's
// details, the tare marks and the total tare, storing a vehicle's tare, and the layout for the
// monitor.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <algorithm>

#include "MasterData/Modules/DMOrder.h"
#include "MasterData/Modules/Support/MasterDataSchema.h"
#include "Platform/Ui/DataControls/DBNavigator.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "RetailScreenFixture.h"
#include "Tickets/Screen/Dialogs/FormSplitWeigh.h"

namespace {

// The position in this list is part of the test data, because shipToValue builds each expected
// value from it. SetUp uses the names as customer columns and the tests use them as fields of the
// sale header, so a name added here must exist in both.
const char *const shipTo[] = {
    "shipto_name", "shipto_addr1", "shipto_addr2", "shipto_city", "shipto_province", "shipto_postal_code", "shipto_phone1_description",
    "shipto_phone1", "shipto_phone2_description", "shipto_phone2", "shipto_contact_name", "shipto_contact_email", "shipto_contact_other",
};

// C1's value of a ship-to column, short enough for every one of them.
QString shipToValue(const char *column)
{
    // The search compares pointers, not text, so the argument must be an element taken from shipTo
    // itself, as the loops do. "shipto_city" stands at index 3 and gives "C1-3".
    return QStringLiteral("C1-%1").arg(int(std::find(std::begin(shipTo), std::end(shipTo), column) - std::begin(shipTo)));
}

} // namespace

// Customers: "C1" with a full ship-to address and one order "O1" (PO "PO-1", company "CO1", unit
// "T3"), "C2" with nothing to ship to and no order. Trucks: "T1" at 9500 and the trailer "TR2" at
// 7400, both weighed on the scale.
class SaleHeaderChanges : public RetailScreenFixture {
protected:
    void SetUp() override
    {
        RetailScreenFixture::SetUp();
        // A skip in the fixture's SetUp only leaves that function, so it is asked for here before
        // the database is used.
        if (IsSkipped())
            return;
        UpdateMasterDataSchemas();
        TDMOrder::UpdateSchema();
        // Rows already in these tables would disturb the lookups by truck and customer, so the
        // tests start from the rows stored below and no others.
        for (const char *table : {"vndrel30_truck", "vndrel30_contract", "vndrel30_customer"})
            db()->execSQL(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        QStringList columns, values;
        // Name and value are appended in the same pass, so the nth value stands under the nth
        // column in the INSERT. The values go into the SQL as quoted text, which holds as long as
        // shipToValue returns no quote character.
        for (const char *column : shipTo)
            columns << QLatin1String(column), values << QStringLiteral("'%1'").arg(shipToValue(column));
        db()->execSQL(QStringLiteral("INSERT INTO vndrel30_customer (row_id, customer_id, name, %1) VALUES (1, 'C1', 'Ship Here', %2)")
                          .arg(columns.join(','), values.join(',')));
        // The ship-to columns are left out here, so choosing C2 after C1 shows whether the sale's
        // old address is really cleared.
        db()->execSQL("INSERT INTO vndrel30_customer (row_id, customer_id, name) VALUES (2, 'C2', 'Nowhere')");
        db()->execSQL("INSERT INTO vndrel30_contract (contract_id, customer_id, customer_row_id, purchase_order, company_id, ticket_unit) "
                      "VALUES ('O1', 'C1', 1, 'PO-1', 'CO1', 'T3')");
        db()->execSQL("INSERT INTO vndrel30_truck (truck_id, description, vehicle_type, tare, manual_tare) VALUES ('T1', 'Truck', 'TRUCK', 9500, 0)");
        db()->execSQL("INSERT INTO vndrel30_truck (truck_id, description, vehicle_type, tare, manual_tare) VALUES ('TR2', 'Trailer', 'TRAILER', 7400, 0)");
        storeSale(5, -1, {1.00});
    }

    Data::Field *header(const char *name) { return headers()->fieldByName(QLatin1String(name)); }
    // Types into the sale as the operator would: the sale goes into edit first.
    void write(const char *name, const char *value)
    {
        // Edit is called only from Browse, so several writes in a row belong to one edit and the
        // earlier values stay pending beside the later ones.
        if (headers()->state() == Data::DatasetState::Browse)
            headers()->edit();
        header(name)->setAsString(QLatin1String(value));
    }
    void chooseCustomer(const char *customer)
    {
        if (headers()->state() == Data::DatasetState::Browse)
            headers()->edit();
        // A null pointer clears the field to null, which is the operator emptying the customer,
        // and not the same as writing an empty string.
        if (customer)
            header("customer_id")->setAsString(QLatin1String(customer));
        else
            header("customer_id")->clear();
    }
    // Whether the focus reaches the control (or the line inside it) in good time.
    static bool focusIn(QWidget *control)
    {
        // Focus may arrive only after events have run, so it is polled. An editable combo box can
        // give the focus to its inner line edit, hence the ancestor check.
        return waitUntil([control] {
            QWidget *focus = QApplication::focusWidget();
            return focus && (focus == control || control->isAncestorOf(focus));
        });
    }
    // Both helpers read the truck table itself and not the screen's truck list, so a tare that was
    // changed only in the list does not count as stored.
    int storedTare(const char *truck) { return count("SELECT tare FROM vndrel30_truck WHERE truck_id = :t", {QLatin1String(truck)}); }
    int storedManual(const char *truck) { return count("SELECT manual_tare FROM vndrel30_truck WHERE truck_id = :t", {QLatin1String(truck)}); }
};

TEST_P(SaleHeaderChanges, AChosenCustomerBringsItsAddressAndItsOrder)
{
    makeScreen();
    chooseCustomer("C1");
    for (const char *column : shipTo)
        EXPECT_EQ(header(column)->asString(), shipToValue(column)) << column;
    EXPECT_EQ(header("contract_id")->asString(), "O1");
    EXPECT_EQ(screen->cxDBLabelCustomerName->text(), "Ship Here");

    // Same order: its details replace what differs.
    write("purchase_order", "typed PO");
    // The sale still carries order O1 at this point, so the action is expected to put back both
    // PO-1 and CO1.
    write("company_id", "OTHER");
    screen->ActionUpdateCustomer->trigger();
    EXPECT_EQ(header("purchase_order")->asString(), "PO-1");
    EXPECT_EQ(header("company_id")->asString(), "CO1");
    EXPECT_EQ(header("ticket_unit")->asString(), "T3");

    // Another order than the list's: only the order follows (its purchase order is the
    // module's rule for a chosen order).
    write("contract_id", "ELSE");
    write("company_id", "KEPT");
    // Company and unit are written after the order number, so nothing that the change of order
    // brings can overwrite them before the action runs. They differ from the order's CO1 and T3,
    // so a copy of the details would show.
    write("ticket_unit", "EA");
    screen->ActionUpdateCustomer->trigger();
    EXPECT_EQ(header("contract_id")->asString(), "O1");
    EXPECT_EQ(header("company_id")->asString(), "KEPT");
    EXPECT_EQ(header("ticket_unit")->asString(), "EA");
}

TEST_P(SaleHeaderChanges, ACustomerWithoutAddressOrOrderAndAClearedOneLeaveNulls)
{
    makeScreen();
    chooseCustomer("C1");
    // C1 was chosen first so that the address and order fields are filled. The nulls below then
    // prove a clearing and not merely fields that were never written.
    chooseCustomer("C2");
    for (const char *column : shipTo)
        EXPECT_TRUE(header(column)->isNull()) << column;
    EXPECT_TRUE(header("contract_id")->isNull());
    EXPECT_EQ(screen->cxDBLabelCustomerName->text(), "Nowhere");

    chooseCustomer("C1");
    chooseCustomer(nullptr);
    for (const char *column : shipTo)
        EXPECT_TRUE(header(column)->isNull()) << column;
    EXPECT_TRUE(header("contract_id")->isNull());
    EXPECT_EQ(screen->cxDBLabelCustomerName->text(), QString());
}

TEST_P(SaleHeaderChanges, AViewedSaleOnlyShowsItsCustomersName)
{
    // The customer is written straight into the table before the screen exists, so no choice on
    // the screen has copied an address. If the action copied one now, shipto_name would become
    // "C1-0".
    db()->execSQL("UPDATE tickets_a SET customer_id = 'C1' WHERE serial_number = 5");
    makeScreen();
    goToSale(5);
    ASSERT_EQ(headers()->state(), Data::DatasetState::Browse);
    screen->ActionUpdateCustomer->trigger();
    EXPECT_EQ(headers()->state(), Data::DatasetState::Browse);
    EXPECT_TRUE(header("shipto_name")->isNull());
    EXPECT_EQ(screen->cxDBLabelCustomerName->text(), "Ship Here");
}

TEST_P(SaleHeaderChanges, TheTareMarksFollowTheManualMarkAndTheTrailers)
{
    db()->execSQL("UPDATE tickets_a SET tare = NULL, total_tare = NULL WHERE serial_number = 5");
    makeScreen();
    goToSale(5);
    EXPECT_EQ(screen->LabelTareValue->text(), "0");
    headers()->edit();
    header("manual_tare")->setAsInteger(1);
    // In this test 260 is the image expected with the manual mark set and 259 the one without it.
    // Going to 1 and back to 0 shows that the image follows in both directions.
    EXPECT_EQ(TareImageIndex(screen->dxLayoutItemTotalTare), 260);
    header("manual_tare")->setAsInteger(0);
    EXPECT_EQ(TareImageIndex(screen->dxLayoutItemTotalTare), 259);
    header("tare")->setAsInteger(7000);
    EXPECT_EQ(screen->LabelTareValue->text(), "7000");
    // While the controls are off (a completion writing the header) nothing follows.
    headers()->disableControls();
    // The fields do take 1 and 100, but the image and the label must keep what they showed for 0
    // and 7000.
    header("manual_tare")->setAsInteger(1);
    header("tare")->setAsInteger(100);
    EXPECT_EQ(TareImageIndex(screen->dxLayoutItemTotalTare), 259);
    EXPECT_EQ(screen->LabelTareValue->text(), "7000");
    // This pairs with disableControls above. Without it the screen would go on ignoring the
    // header, and the check of the trailer mark further down would fail.
    headers()->enableControls();
    headers()->cancel();

    // A typed trailer tare marks the total tare when the sale is shown again.
    db()->execSQL("UPDATE tickets_a SET trailer_1 = 'TR2', trailer_1_tare = 7100, tare = 0 WHERE serial_number = 5");
    // The row was changed by SQL behind the screen, so the list is asked for again before going to
    // the sale. TR2 has 7400 stored and the sale says 7100, and that difference marks both the
    // trailer's tare and the total.
    screen->ActionIncompleteTickets->trigger();
    goToSale(5);
    EXPECT_EQ(TareImageIndex(screen->dxLayoutItemTrailer1Tare), 260);
    EXPECT_EQ(TareImageIndex(screen->dxLayoutItemTotalTare), 260);
}

TEST_P(SaleHeaderChanges, ATareMarkTellsAStoredTareFromATypedOne)
{
    makeScreen();
    Ui::LayoutItem *item = screen->dxLayoutItemTextEditTare;
    Data::DataSource *trucks = screen->TruckList;
    // The weight is compared with the row the list stands on, so the list must be on T1, with 9500
    // stored and no manual mark, before the cases run.
    ASSERT_TRUE(trucks && trucks->dataSet()->locate("truck_id", "T1"));
    goToSale(5);
    headers()->edit();
    Data::Field *tare = header("tare");
    // No editor is passed in these cases. An empty tare, a zero and the stored 9500 all give the
    // plain image, and the last case leaves 259 in place for the check that follows.
    const struct {
        QVariant value;
        int image;
    } unfocused[] = {{QVariant(), 259}, {0, 259}, {9500, 259}};
    for (const auto &c : unfocused) {
        tare->setValue(c.value);
        ShowTareStateImage(item, nullptr, tare, trucks);
        EXPECT_EQ(TareImageIndex(item), c.image) << c.value.toString().toStdString();
    }
    // Not focused, another weight: the mark stays as it was.
    tare->setValue(9800);
    ShowTareStateImage(item, nullptr, tare, trucks);
    EXPECT_EQ(TareImageIndex(item), 259);
    ShowTareStateImage(item, nullptr, tare, nullptr);
    EXPECT_EQ(TareImageIndex(item), 260) << "no list";
    // The mark is changed only in the list's edit buffer and cancelled afterwards, so T1 stays as
    // stored. The weight equals the stored 9500 again, so only the manual mark can explain the
    // 260.
    trucks->dataSet()->edit();
    trucks->dataSet()->fieldByName("manual_tare")->setAsInteger(1);
    tare->setValue(9500);
    ShowTareStateImage(item, nullptr, tare, trucks);
    EXPECT_EQ(TareImageIndex(item), 260) << "the stored tare was typed";
    trucks->dataSet()->cancel();
    headers()->cancel();
}

TEST_P(SaleHeaderChanges, TareInStoresTheTareOfTheVehicleInFocus)
{
    db()->execSQL("UPDATE tickets_a SET truck_id = 'T1', tare = 9800, trailer_2 = 'TR2', trailer_2_tare = 7400 WHERE serial_number = 5");
    // The settings are changed before makeScreen so that the screen is built with both trailers
    // allowed; the test needs to put the focus in their editors.
    changeSettings([](TWeighOutSettings &settings) {
        settings.SetAllowTrailer1(true);
        settings.SetAllowTrailer2(true);
    });
    makeScreen();
    screen->show();
    // A widget gets the application's focus only inside the active window, so without this the
    // focusIn waits below could run out.
    QApplication::setActiveWindow(screen.get());
    goToSale(5);
    ASSERT_TRUE(screen->TruckList->dataSet()->locate("truck_id", "T1"));
    ASSERT_TRUE(screen->Trailer2List->dataSet()->locate("truck_id", "TR2"));
    screen->CurrentScaleWeight = 7460;
    // The trailer's editor shows its stored tare: the scale's weight is stored, weighed.
    screen->cxDBLookupComboBoxTrailer2->setFocus();
    ASSERT_TRUE(focusIn(screen->cxDBLookupComboBoxTrailer2));
    screen->ActionTareIn->trigger();
    // The sale shows 7400 for TR2, equal to its stored tare, so the scale's 7460 replaces it and
    // the manual mark stays 0.
    EXPECT_EQ(storedTare("TR2"), 7460);
    EXPECT_EQ(storedManual("TR2"), 0);
    // The truck's editor shows another weight than its stored one: that one is stored, typed.
    screen->cxDBLookupComboBoxCustomerID->setFocus();
    // The customer's editor belongs to no trailer, so the action applies to the truck. The sale
    // shows 9800 against the stored 9500, so 9800 is stored as typed and the scale's 7460 is
    // ignored.
    ASSERT_TRUE(focusIn(screen->cxDBLookupComboBoxCustomerID));
    screen->ActionTareIn->trigger();
    EXPECT_EQ(storedTare("T1"), 9800);
    EXPECT_EQ(storedManual("T1"), 1);
    // No trailer 1 on the sale: nothing is stored even with a truck.
    screen->cxDBLookupComboBoxTrailer1->setFocus();
    ASSERT_TRUE(focusIn(screen->cxDBLookupComboBoxTrailer1));
    // No vehicle has 1111 as its tare, so one count over the whole table shows whether the weight
    // was stored on the truck or on a trailer by mistake.
    screen->CurrentScaleWeight = 1111;
    screen->ActionTareIn->trigger();
    EXPECT_EQ(count("SELECT COUNT(*) FROM vndrel30_truck WHERE tare = 1111"), 0);
}

TEST_P(SaleHeaderChanges, AnEmptyTareIsNeverStoredAndAnUnknownTruckIsAdded)
{
    db()->execSQL("UPDATE tickets_a SET truck_id = 'T1', tare = NULL WHERE serial_number = 5");
    makeScreen();
    goToSale(5);
    ASSERT_TRUE(screen->TruckList->dataSet()->locate("truck_id", "T1"));
    screen->CurrentScaleWeight = 8000;
    screen->ActionTareIn->trigger();
    // The scale reads 8000, yet the stored 9500 must stay: an empty tare on the sale is not filled
    // from the scale.
    EXPECT_EQ(storedTare("T1"), 9500);
    EXPECT_TRUE(answerer->texts().contains("There is no tare weight to store for T1.")) << answerer->texts().join('|').toStdString();

    db()->execSQL("UPDATE tickets_a SET truck_id = 'NEW7', tare = 6100 WHERE serial_number = 5");
    screen->ActionIncompleteTickets->trigger();
    goToSale(5);
    screen->ActionTareIn->trigger();
    EXPECT_EQ(storedTare("NEW7"), 6100);
    // Its editor's weight is not the stored one of the list's row: a typed tare.
    EXPECT_EQ(count("SELECT manual_tare FROM vndrel30_truck WHERE truck_id = 'NEW7'"), 1);
}

TEST_P(SaleHeaderChanges, TheNavigatorsRunTheScreensActions)
{
    // A second sale gives Next a record to move to.
    storeSale(6, -1, {2.00});
    makeScreen();
    goToSale(5);
    int deletes = 0;
    // This counter runs beside the screen's own handler, so it shows that the navigator's Delete
    // goes through the action, once, and that Next does not trigger it.
    QObject::connect(screen->ActionDeleteTicket, &QAction::triggered, [&] { ++deletes; });
    const int before = headers()->recNo();
    screen->cxDBNavigatorTicketInbound->clickButton(Ui::DBNavigator::Button::Next);
    EXPECT_EQ(headers()->recNo(), before + 1);
    EXPECT_EQ(deletes, 0);
    bool done = false;
    screen->TicketNavigatorButtonClick(Ui::DBNavigator::indexOf(Ui::DBNavigator::Button::Delete), &done);
    EXPECT_TRUE(done);
    EXPECT_EQ(deletes, 1);
}

TEST_P(SaleHeaderChanges, TheMonitorDecidesSpacingAndButtons)
{
    // Each later case changes one input of the first. At 72 dpi the spacing stays 12 while the
    // buttons shrink to 50 without captions, so spacing and buttons follow different conditions.
    const struct {
        qreal dpi;
        int width;
        TRetailMonitorLayout layout;
    } cases[] = {
        {96, 1920, {12, 200, true}},
        {120, 1920, {0, 50, false}},
        {96, 1600, {0, 50, false}},
        {72, 1920, {12, 50, false}},
    };
    for (const auto &c : cases) {
        const TRetailMonitorLayout got = RetailMonitorLayout(c.dpi, c.width);
        EXPECT_EQ(got.Spacing, c.layout.Spacing) << c.dpi << " " << c.width;
        EXPECT_EQ(got.ButtonWidth, c.layout.ButtonWidth) << c.dpi << " " << c.width;
        EXPECT_EQ(got.ButtonCaptions, c.layout.ButtonCaptions) << c.dpi << " " << c.width;
    }
    makeScreen();
    screen->resize(1294, 690);
    screen->show();
    QApplication::processEvents();
    // Where the screen's controls stand once it is shown and the style has polished it: inside
    // the margin, the right side keeping at least the room of the main window's splitter.
    QWidget *content = screen->dxLayoutControlFrameLayout->widget();
    ASSERT_TRUE(content && content->layout() && content->layout()->count() > 0);
    const auto controlsPlace = [&] {
        // A pending layout is computed now, since the geometry read next would otherwise still be
        // that of the previous monitor.
        content->layout()->activate();
        const QRect place = content->layout()->itemAt(0)->geometry();
        // QRect::right() is left + width - 1, hence the extra 1. In a content 100 wide, a place at
        // 12 with width 76 has right 87, and 100 - 87 - 1 leaves 12. The bottom is not measured
        // and stays 0.
        return QMargins(place.left(), place.top(), content->width() - place.right() - 1, 0);
    };
    // The splitter's width depends on the style in use, so it is asked for and not written as a
    // number.
    const int splitter = screen->style()->pixelMetric(QStyle::PM_SplitterWidth, nullptr, screen.get());
    screen->ApplyMonitorLayout(96, 1920);
    EXPECT_EQ(screen->cxButtonUpdateGross2->width(), 200);
    EXPECT_EQ(screen->cxButtonUpdateGross2->text(), "Update Ticket Gross");
    EXPECT_EQ(controlsPlace(), QMargins(12, 12, std::max(12, splitter), 0)) << "the large monitor's margin";
    // The same screen goes from the large layout to the small one, so this also checks that the
    // wide buttons and the margin are taken back.
    screen->ApplyMonitorLayout(96, 1366);
    EXPECT_EQ(screen->cxButtonUpdateItemTare2->width(), 50);
    EXPECT_EQ(controlsPlace(), QMargins(0, 0, splitter, 0)) << "no margin but the splitter's room at the right";
}

TEST_P(SaleHeaderChanges, ALayoutResetKeepsTheScreensOwnAdditions)
{
    makeScreen();
    // The sizes are set by hand before the reset, so finding them unchanged shows that the reset
    // leaves the navigators alone.
    screen->cxDBNavigatorTicketInbound->resize(240, 26);
    screen->cxDBNavigatorTicketItem->resize(130, 24);
    screen->ActionLayoutReset->trigger();
    EXPECT_EQ(screen->cxDBNavigatorTicketInbound->size(), QSize(240, 26));
    EXPECT_EQ(screen->cxDBNavigatorTicketItem->size(), QSize(130, 24));
    EXPECT_TRUE(screen->dxLayoutItemShipToProvince->caption().endsWith(':'));
    EXPECT_TRUE(screen->dxLayoutItemShipToPostalCode->caption().endsWith(':'));
    // A caption that lost its text would still end with a colon, so the bare ":" is ruled out
    // separately.
    EXPECT_NE(screen->dxLayoutItemShipToProvince->caption(), ":");
}

TEST_P(SaleHeaderChanges, CaptureWeightWithoutASplitWeighWindowDoesNothing)
{
    makeScreen();
    screen->CurrentScaleWeight = 4321;
    // A weight is ready on the scale, but with no window to take it the action must neither open
    // one nor put the sale into edit.
    screen->ActionSplitWeighAdd->trigger();
    EXPECT_EQ(screen->SplitWeighWindow(), nullptr);
    EXPECT_EQ(headers()->state(), Data::DatasetState::Browse);
}

// Each test above runs once per engine listed here, and ticketEngineName puts the engine into the
// test's name.
INSTANTIATE_TEST_SUITE_P(Engines, SaleHeaderChanges, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL), ticketEngineName);
