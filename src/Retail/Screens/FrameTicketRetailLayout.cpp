// The retail screen's layout: its groups and items as made at design, with the items kept out of
// view for the operator to place; its spacing on the monitor it is shown on; and its own additions
// put back after the operator resets the layout.
#include <QComboBox>
#include <QDateEdit>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <tuple>

#include "Helper/Ui/LayoutControlHelpers.h"
#include "MasterData/Editors/Base/DBCheckComboBox.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Ui/Controls/Gauge.h"
#include "Platform/Ui/Controls/ToggleSwitch.h"
#include "Platform/Ui/Core/Application.h"
#include "Platform/Ui/DataControls/DBNavigator.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Retail/Screens/CounterOnALowPage.h"
#include "Retail/Screens/FrameTicketRetail.h"
#include "Retail/Screens/FrameTicketRetailPrivate.h"
#include "Tickets/Screen/Shared/WeightDisplay.h"
#include "Tickets/Screen/Shared/WeightPanel.h"

using namespace TicketRetailScreen;

namespace {

Ui::LayoutGroup *plainGroup(Ui::LayoutGroup *parent, const char *name, const QString &caption,
                            Ui::LayoutGroup::Direction direction = Ui::LayoutGroup::Direction::Vertical)
{
    Ui::LayoutGroup *group = parent->addGroup(QLatin1String(name), caption);
    group->setDirection(direction);
    return group;
}

} // namespace

TRetailMonitorLayout RetailMonitorLayout(qreal dotsPerInch, int widthPixels)
{
    const int spacing = dotsPerInch <= 96 && widthPixels >= 1920 ? 12 : 0;
    // Captioned buttons only where the monitor has room for them at the standard density.
    const bool captions = qFuzzyCompare(dotsPerInch, 96.0) && widthPixels > 1919;
    return {spacing, captions ? 200 : 50, captions};
}

void TFrameTicketRetail::ApplyMonitorLayout(qreal dotsPerInch, int widthPixels)
{
    const TRetailMonitorLayout layout = RetailMonitorLayout(dotsPerInch, widthPixels);
    SetLayoutControlMargins(dxLayoutControlFrameLayout, layout.Spacing);
    // There are no picture glyphs: the narrow buttons keep their short word as the glyph.
    const std::pair<QPushButton *, QAction *> buttons[] = {
        {cxButtonUpdateGross2, ActionReadGross},
        {cxButtonUpdateTare2, ActionReadTare},
        {cxButtonUpdateItemGross2, ActionReadItemGross},
        {cxButtonUpdateItemTare2, ActionReadItemTare},
    };
    static const char *const shortCaptions[] = {"Gross", "Tare", "Gross", "Tare"};
    int i = 0;
    for (const auto &[button, action] : buttons) {
        button->setText(layout.ButtonCaptions ? action->text().remove(QLatin1Char('&')) : QLatin1String(shortCaptions[i]));
        button->setFixedWidth(layout.ButtonWidth);
        ++i;
    }
}

void TFrameTicketRetail::ApplyWidthLayout(int widthPixels)
{
    if (!dxLayoutGroupButtonRows)
        return; // resized before its layout was made
    using Direction = Ui::LayoutGroup::Direction;
    const bool narrow = widthPixels < RetailPairedRowsWidth;
    const bool low = lowPage().low();
    const auto pairs = [](Ui::LayoutGroup *group, bool stacked) {
        // Only a change rebuilds the layout.
        if (const Direction direction = stacked ? Direction::Vertical : Direction::Horizontal; group->direction() != direction)
            group->setDirection(direction);
    };
    // On a low page the sale's buttons keep to the left of the list's choices, which go on in a
    // further line: a line more for the sale's lines.
    pairs(dxLayoutGroupButtonRows, narrow && !low);
    // Beside each other on a low page the lists have half the width each.
    pairs(dxLayoutGroupSalePricing, narrow || low);
    pairs(dxLayoutGroupItemMoney, narrow || low);
    // On a low page the scale stands beside or above the truck, as the page's width leaves room
    // (TCounterOnALowPage), its weight in view at the top of the sale's fields.
    if (!low)
        pairs(dxLayoutGroupTruckAndScale, narrow);
    // On a narrow counter the sale's customer, ship-to, contact and truck fields have their
    // captions above them and the group's whole width below: beside their captions the top row
    // was wider than a 1024-pixel screen, and the long ids, names and addresses were cut.
    for (Ui::LayoutGroup *fields : {dxLayoutGroupCustomerVendor, dxLayoutGroupShipTo, dxLayoutGroupContact, dxLayoutGroupTruck})
        for (Ui::LayoutItemBase *shown : fields->items())
            if (auto *item = qobject_cast<Ui::LayoutItem *>(shown); item && item->isCaptionAbove() != narrow)
                item->setCaptionAbove(narrow);
    // There too the customer's pages and the truck with its scale go on in a further line where
    // they are wider together than the counter (a layout that keeps the scale beside the truck):
    // a ship-to or contact name as long as its column holds (60 characters) is read whole
    // instead of squeezing the scale and the totals. On a low page they keep to one line in
    // their box.
    if (const bool wraps = narrow && !low; dxLayoutGroupTopRow->wrapsItems() != wraps)
        dxLayoutGroupTopRow->setWrapItems(wraps);
    lowPage().arrange(low);
}

TCounterOnALowPage &TFrameTicketRetail::lowPage()
{
    if (!FLowPage) {
        Ui::LayoutControl *layout = dxLayoutControlFrameLayout;
        const auto rows = [layout](std::initializer_list<const char *> names) {
            QList<Ui::LayoutGroup *> groups;
            for (const char *name : names)
                if (auto *group = qobject_cast<Ui::LayoutGroup *>(layout->findItem(QLatin1String(name))))
                    groups << group;
            return groups;
        };
        FLowPage = new TCounterOnALowPage(
            layout, TCounterOnALowPage::Groups{dxLayoutGroupTopRow, dxLayoutGroupCustomer, dxLayoutGroupTruckAndScale, dxLayoutGroupTruck,
                                               dxLayoutGroupScale, dxLayoutGroupButtonRows, dxLayoutGroupLists, dxLayoutGroupTop,
                                               dxLayoutGroupTicketItems, dxLayoutSplitterItem1,
                                               rows({"dxLayoutGroupTicketBar", "dxLayoutGroupSaleTotals", "dxLayoutGroupSaleCash",
                                                     "dxLayoutGroupItemBar", "dxLayoutGroupItemPricing", "dxLayoutGroupItemAmounts"}),
                                               rows({"dxLayoutGroupScale", "dxLayoutGroupOperation"}), dxGaugeControl1,
                                               rows({"dxLayoutGroupScaleRow"}).value(0)});
        // The room is known once the layout is built: the box of the sale's fields is fitted then.
        connect(layout, &Ui::LayoutControl::layoutChanged, this, [this] { ApplyWidthLayout(width()); });
    }
    return *FLowPage;
}

void TFrameTicketRetail::FrameResize()
{
    if (Ui::IsTerminating())
        return;
    QWidget *host = parentWidget() && parentWidget()->isWindow() ? parentWidget() : Ui::MainForm();
    QScreen *monitor = host && host->screen() ? host->screen() : QGuiApplication::primaryScreen();
    if (!monitor)
        return;
    ApplyMonitorLayout(monitor->logicalDotsPerInch(), monitor->size().width());
}

void TFrameTicketRetail::resizeEvent(QResizeEvent *event)
{
    TFrameLayout::resizeEvent(event);
    FrameResize();
    ApplyWidthLayout(event->size().width());
}

void TFrameTicketRetail::ActionLayoutKeepCenteredExecute()
{
    FrameResize();
}

void TFrameTicketRetail::ActionLayoutResetExecute()
{
    const QSize ticketNavigator = cxDBNavigatorTicketInbound->size();
    const QSize itemNavigator = cxDBNavigatorTicketItem->size();
    TFrameLayout::ActionLayoutResetExecute();
    HideLayoutGroupBorders(dxLayoutControlFrameLayout);
    if (Data::Dataset *customers = _DataSourceCustomer->dataSet()) {
        dxLayoutItemShipToProvince->setCaption(customers->fieldByName(QStringLiteral("shipto_province"))->displayLabel() + QLatin1Char(':'));
        dxLayoutItemShipToPostalCode->setCaption(customers->fieldByName(QStringLiteral("shipto_postal_code"))->displayLabel() + QLatin1Char(':'));
    }
    cxDBNavigatorTicketInbound->resize(ticketNavigator);
    cxDBNavigatorTicketItem->resize(itemNavigator);
}

void TFrameTicketRetail::createLayout()
{
    Ui::LayoutGroup *root = dxLayoutControlFrameLayoutGroup_Root;
    layoutTopRow(root);
    layoutButtonRow(root);
    Ui::LayoutGroup *lists = dxLayoutGroupLists = AddPlainColumn(root, "dxLayoutGroupLists");
    layoutTickets(lists);
    dxLayoutSplitterItem1 = lists->addSplitter(QStringLiteral("dxLayoutSplitterItem1"));
    layoutItems(lists);
    layoutAvailableItems(root);
}

void TFrameTicketRetail::layoutTopRow(Ui::LayoutGroup *root)
{
    using Direction = Ui::LayoutGroup::Direction;
    Ui::LayoutGroup *top = dxLayoutGroupTopRow = AddPlainRow(root, "dxLayoutGroupTopRow");
    dxLayoutGroupCustomer = plainGroup(top, "dxLayoutGroupCustomer", QStringLiteral("Customer"));
    dxLayoutGroupCustomer->setTabbed(true);
    // The counter's clerk sees every page of the customer at once, on the smallest screen too.
    dxLayoutGroupCustomer->setShowsTabsWhole(true);
    // The pages scroll their fields where the counter is short of height (a 1366 x 768 monitor):
    // the top row is then no higher than the truck and the scale ask, and the lists below keep
    // their rows. Where there is room the pages stand whole.
    dxLayoutGroupCustomer->setScrollsPages(true);
    Ui::LayoutGroup *customer = dxLayoutGroupCustomerVendor = plainGroup(dxLayoutGroupCustomer, "dxLayoutGroupCustomerVendor", QStringLiteral("Customer/Vendor"));
    customer->addItem(QStringLiteral("dxLayoutItemCustomerID"), QStringLiteral("Customer:"), cxDBLookupComboBoxCustomerID);
    customer->addItem(QStringLiteral("dxLayoutItemCustomerName"), QStringLiteral("Name:"), cxDBLabelCustomerName);
    customer->addItem(QStringLiteral("dxLayoutItemContractID"), QStringLiteral("Order:"), cxDBLookupComboBoxContractID);
    customer->addItem(QStringLiteral("dxLayoutItemPurchaseOrder"), QStringLiteral("Purchase Order:"), cxDBTextEditPurchaseOrder);
    Ui::LayoutGroup *shipTo = dxLayoutGroupShipTo = plainGroup(dxLayoutGroupCustomer, "dxLayoutGroupShipTo", QStringLiteral("Ship to/Received from"));
    shipTo->addItem(QStringLiteral("dxLayoutItemShipToName"), QStringLiteral("Name:"), cxDBTextEditShipToName);
    shipTo->addItem(QStringLiteral("dxLayoutItemShipToAddr1"), QStringLiteral("Address 1:"), cxDBTextEditShipToAddr1);
    shipTo->addItem(QStringLiteral("dxLayoutItemShipToAddr2"), QStringLiteral("Address 2:"), cxDBTextEditShipToAddr2);
    // One field a line: side by side they made the top row wider than a 1024-pixel screen.
    shipTo->addItem(QStringLiteral("dxLayoutItemShipToCity"), QStringLiteral("City:"), cxDBLookupComboBoxShipToCity);
    dxLayoutItemShipToProvince = shipTo->addItem(QStringLiteral("dxLayoutItemShipToProvince"), QStringLiteral("Province:"), cxDBComboBoxShipToProvince);
    dxLayoutItemShipToPostalCode = shipTo->addItem(QStringLiteral("dxLayoutItemShipToPostalCode"), QStringLiteral("Postal code:"), cxDBTextEditShipToPostalCode);
    shipTo->addItem(QStringLiteral("dxLayoutItemShipToEmail"), QStringLiteral("Email:"), cxDBTextEditShipToEmail);
    Ui::LayoutGroup *contact = dxLayoutGroupContact = plainGroup(dxLayoutGroupCustomer, "dxLayoutGroupContact", QStringLiteral("Contact"));
    // One field a line, as on the ship-to page.
    contact->addItem(QStringLiteral("dxLayoutItemPhone1Description"), QStringLiteral("Phone 1:"), cxDBTextEditPhone1Description);
    contact->addItem(QStringLiteral("dxLayoutItemPhone1"), QStringLiteral("Number:"), cxDBTextEditPhone1);
    contact->addItem(QStringLiteral("dxLayoutItemPhone2Description"), QStringLiteral("Phone 2:"), cxDBTextEditPhone2Description);
    contact->addItem(QStringLiteral("dxLayoutItemPhone2"), QStringLiteral("Number:"), cxDBTextEditPhone2);
    contact->addItem(QStringLiteral("dxLayoutItemContactName"), QStringLiteral("Name:"), cxDBTextEditContactName);
    contact->addItem(QStringLiteral("dxLayoutItemContactEmail"), QStringLiteral("Email:"), cxDBTextEditContactEmail);
    contact->addItem(QStringLiteral("dxLayoutItemContactOther"), QStringLiteral("Other:"), cxDBTextEditContactOther);

    // On a narrow counter the scale stands under the truck: beside it, it went on in a line of
    // its own below the customer's pages, and the buttons and lists below went off the screen.
    Ui::LayoutGroup *truckAndScale = dxLayoutGroupTruckAndScale = AddPlainRow(top, "dxLayoutGroupTruckAndScale");
    dxLayoutGroupTruck = plainGroup(truckAndScale, "dxLayoutGroupTruck", QStringLiteral("Truck"));
    // One field a line, so that the top row fits a 1024-pixel screen.
    dxLayoutGroupTruck->addItem(QStringLiteral("dxLayoutItemTruckID"), QStringLiteral("Truck ID:"), cxDBLookupComboBoxTruckID);
    dxLayoutGroupTruck->addItem(QStringLiteral("dxLayoutItemCarrierID"), QStringLiteral("Carrier/Owner:"), cxDBLookupComboBoxCarrierID);
    dxLayoutGroupTruck->addItem(QStringLiteral("dxLayoutItemDriver"), QStringLiteral("Driver:"), cxDBLookupComboBoxDriver);
    Ui::LayoutGroup *trailer1 = dxLayoutGroupTrailer1Row = AddPlainRow(dxLayoutGroupTruck, "dxLayoutGroupTrailer1Row");
    dxLayoutItemTrailer1 = trailer1->addItem(QStringLiteral("dxLayoutItemTrailer1"), QStringLiteral("Trailer 1:"), cxDBLookupComboBoxTrailer1);
    dxLayoutItemCarrierTrailer1 = trailer1->addItem(QStringLiteral("dxLayoutItemCarrierTrailer1"), QStringLiteral("Carrier/Owner:"), cxDBLookupComboBoxCarrierTrailer1);
    Ui::LayoutGroup *trailer2 = dxLayoutGroupTrailer2Row = AddPlainRow(dxLayoutGroupTruck, "dxLayoutGroupTrailer2Row");
    dxLayoutItemTrailer2 = trailer2->addItem(QStringLiteral("dxLayoutItemTrailer2"), QStringLiteral("Trailer 2:"), cxDBLookupComboBoxTrailer2);
    dxLayoutItemCarrierTrailer2 = trailer2->addItem(QStringLiteral("dxLayoutItemCarrierTrailer2"), QStringLiteral("Carrier/Owner:"), cxDBLookupComboBoxCarrierTrailer2);

    dxLayoutGroupScale = plainGroup(truckAndScale, "dxLayoutGroupScale", QStringLiteral("Scale"));
    // The scale's name above its lock button, no wider than the gauge below them: side by side they
    // made the top row wider than a 1024-pixel screen.
    Ui::LayoutGroup *scaleRow = AddPlainColumn(dxLayoutGroupScale, "dxLayoutGroupScaleRow");
    dxLayoutItemScaleName = scaleRow->addItem(QStringLiteral("dxLayoutItemScaleName"), QStringLiteral("Scale:"), cxLookupComboBoxScaleName);
    dxLayoutItemScaleName->setVisible(false);
    cxLabelNoData = MakeScaleNoteLabel(this);
    dxLayoutItemNoData = scaleRow->addItem(QStringLiteral("dxLayoutItemNoData"), QStringLiteral("No Data"), cxLabelNoData);
    dxLayoutItemNoData->setCaptionVisible(false);
    dxLayoutItemNoData->setVisible(false);
    scaleRow->addItem(QStringLiteral("dxLayoutItemScaleLockWeight"), QStringLiteral("Lock Weight"), cxButtonScaleLockWeight)->setCaptionVisible(false);
    dxLayoutGroupScale->addItem(QStringLiteral("dxLayoutItemGauge"), QStringLiteral("Weight Gauge"), dxGaugeControl1)->setCaptionVisible(false);
    Ui::LayoutGroup *operation = plainGroup(dxLayoutGroupScale, "dxLayoutGroupOperation", QStringLiteral("Operation"), Direction::Horizontal);
    // The switch's item shows its caption once the screen is set up, and that caption stays empty:
    // the switch is named where the layout is customised by its own words.
    dxToggleSwitchOperation->setAccessibleName(QStringLiteral("Loading/Unloading Switch"));
    dxLayoutItemOperation1 = operation->addItem(QStringLiteral("dxLayoutItemOperation1"), QString(), dxToggleSwitchOperation);
    dxLayoutItemOperation1->setCaptionVisible(false);
    operation->addItem(QStringLiteral("dxLayoutItemOperationCaption"), QStringLiteral("Loading/Unloading"), dxToggleSwitchOperationCaption)->setCaptionVisible(false);
}

void TFrameTicketRetail::layoutButtonRow(Ui::LayoutGroup *root)
{
    // The sale's buttons, then the list's choices: on one row they are wider than a 1024-pixel
    // screen, so they stand one above the other there (see ApplyWidthLayout).
    Ui::LayoutGroup *rows = dxLayoutGroupButtonRows = AddPlainColumn(root, "dxLayoutGroupButtonRows");
    Ui::LayoutGroup *buttons = AddPlainRow(rows, "dxLayoutGroupButtons");
    const std::tuple<const char *, const char *, QPushButton *> actions[] = {
        {"dxLayoutItemNew", "New", cxButton4}, {"dxLayoutItemSave", "Save", cxButton5},
        {"dxLayoutItemPrint", "Print", cxButtonPrint}, {"dxLayoutItemEmail", "Email", cxButtonEmail}};
    for (auto [name, caption, button] : actions)
        buttons->addItem(QLatin1String(name), QLatin1String(caption), button)->setCaptionVisible(false);
    dxLayoutItemCompanyID = buttons->addItem(QStringLiteral("dxLayoutItemCompanyID"), QStringLiteral("Company ID:"), cxDBLookupComboBoxCompanyID);
    dxLayoutItemCompanyID->setVisible(false);
    Ui::LayoutGroup *list = AddPlainRow(rows, "dxLayoutGroupListChoice");
    // The weigher's name as long as the site gave it: the choices go on in a further line
    // rather than squeeze the ticket table's name or widen the counter.
    list->setWrapItems(true);
    buttons = list;
    buttons->addItem(QStringLiteral("dxLayoutItemTicketTable"), QStringLiteral("Ticket table:"), cxLookupComboBoxTicketTable);
    buttons->addItem(QStringLiteral("dxLayoutItemIncomplete"), QStringLiteral("Incomplete Tickets"), cxButtonIncomplete)->setCaptionVisible(false);
    buttons->addItem(QStringLiteral("dxLayoutItemComplete"), QStringLiteral("Complete Tickets"), cxButtonComplete)->setCaptionVisible(false);
    buttons->addItem(QStringLiteral("dxLayoutItemDate"), QStringLiteral("Date"), cxDateEdit1)->setCaptionVisible(false);
    buttons->addItem(QStringLiteral("dxLayoutItemDateEllipsis"), QStringLiteral("Select Date"), cxButtonSelectDate)->setCaptionVisible(false);
    dxLayoutItemWeighedBy = buttons->addItem(QStringLiteral("dxLayoutItemWeighedBy"), QStringLiteral("Weighed by:"), cxDBLookupComboBoxWeighedBy);
}

void TFrameTicketRetail::layoutTickets(Ui::LayoutGroup *lists)
{
    dxLayoutGroupTop = plainGroup(lists, "dxLayoutGroupTop", QStringLiteral("Tickets"));
    Ui::LayoutGroup *bar = AddPlainRow(dxLayoutGroupTop, "dxLayoutGroupTicketBar");
    bar->addItem(QStringLiteral("dxLayoutItemTicketNavigator"), QStringLiteral("Ticket Navigator"), cxDBNavigatorTicketInbound)->setCaptionVisible(false);
    bar->addItem(QStringLiteral("dxLayoutItemUpdateGross"), QStringLiteral("Update Ticket Gross"), cxButtonUpdateGross2)->setCaptionVisible(false);
    bar->addItem(QStringLiteral("dxLayoutItemUpdateTare"), QStringLiteral("Update Ticket Tare"), cxButtonUpdateTare2)->setCaptionVisible(false);
    // The payment and the sale's money on a row of their own: beside the navigator they pushed
    // the screen past a laptop's width once the side bar was open or the amounts grew.
    // The sale's totals, and how it is paid: on one row they are wider than a 1024-pixel screen.
    dxLayoutGroupSalePricing = AddPlainColumn(dxLayoutGroupTop, "dxLayoutGroupSalePricing");
    Ui::LayoutGroup *totals = AddPlainRow(dxLayoutGroupSalePricing, "dxLayoutGroupSaleTotals");
    totals->addItem(QStringLiteral("dxLayoutItemTicketSubTotal"), QStringLiteral("Sub-total:"), cxLabelTicketInboundSubTotal);
    totals->addItem(QStringLiteral("dxLayoutItemTicketTaxTotal"), QStringLiteral("Tax:"), cxLabelTicketInboundTaxTotal);
    totals->addItem(QStringLiteral("dxLayoutItemTicketTotal"), QStringLiteral("Total:"), cxLabelTicketInboundTotal);
    Ui::LayoutGroup *cash = AddPlainRow(dxLayoutGroupSalePricing, "dxLayoutGroupSaleCash");
    cash->addItem(QStringLiteral("dxLayoutItemPaymentMethod"), QStringLiteral("Payment method:"), cxDBLookupComboBoxPaymentMethod);
    // The cash taken at the counter follows the total it pays.
    dxLayoutItemAmountTendered = cash->addItem(QStringLiteral("dxLayoutItemAmountTendered"), QStringLiteral("Amount tendered:"), AmountTendered);
    dxLayoutItemChangeDue = cash->addItem(QStringLiteral("dxLayoutItemChangeDue"), QStringLiteral("Change due:"), ChangeDue);
    dxLayoutItemTicketInboundGrid = dxLayoutGroupTop->addItem(QStringLiteral("dxLayoutItemTicketInboundGrid"), QStringLiteral("Ticket List"), cxLabel2);
    dxLayoutItemTicketInboundGrid->setCaptionVisible(false);
}

void TFrameTicketRetail::layoutItems(Ui::LayoutGroup *lists)
{
    dxLayoutGroupTicketItems = plainGroup(lists, "dxLayoutGroupTicketItems", QStringLiteral("Ticket Items"));
    Ui::LayoutGroup *bar = AddPlainRow(dxLayoutGroupTicketItems, "dxLayoutGroupItemBar");
    bar->addItem(QStringLiteral("dxLayoutItemItemNavigator"), QStringLiteral("Item Navigator"), cxDBNavigatorTicketItem)->setCaptionVisible(false);
    const std::tuple<const char *, const char *, QPushButton *> itemActions[] = {
        {"dxLayoutItemUpdateItemGross", "Update Ticket Item Gross", cxButtonUpdateItemGross2},
        {"dxLayoutItemUpdateItemTare", "Update Ticket Item Tare", cxButtonUpdateItemTare2},
        {"dxLayoutItemCaptureItemImage", "Capture Item Image", cxButtonCaptureItemImage},
        {"dxLayoutItemViewImage", "View Image", cxButtonViewImage}};
    for (auto [name, caption, button] : itemActions)
        bar->addItem(QLatin1String(name), QLatin1String(caption), button)->setCaptionVisible(false);
    // The navigator and the buttons share the row with an empty end, where a tool window such
    // as the cameras' may sit on a narrow monitor.
    auto *space = named(new QWidget(this), "dxLayoutEmptySpaceItemBar");
    space->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    bar->addItem(QStringLiteral("dxLayoutItemItemBarSpace"), QStringLiteral("Empty Space"), space)->setCaptionVisible(false);
    // The line's price, and what the line comes to: on one row they are wider than a 1024-pixel
    // screen.
    dxLayoutGroupItemMoney = AddPlainColumn(dxLayoutGroupTicketItems, "dxLayoutGroupItemMoney");
    Ui::LayoutGroup *pricing = AddPlainRow(dxLayoutGroupItemMoney, "dxLayoutGroupItemPricing");
    pricing->addItem(QStringLiteral("dxLayoutItemItemRate"), QStringLiteral("Rate:"), cxDBTextEditItemRate);
    pricing->addItem(QStringLiteral("dxLayoutItemItemDiscount"), QStringLiteral("Discount (%):"), cxDBTextEditItemDiscount);
    pricing->addItem(QStringLiteral("dxLayoutItemItemDiscountUnitPrice"), QStringLiteral("Discount ($):"), cxDBTextEditItemDiscountUnitPrice);
    pricing->addItem(QStringLiteral("dxLayoutItemItemTaxes"), QStringLiteral("Taxes:"), cxDBCheckComboBoxItemTaxes);
    pricing = AddPlainRow(dxLayoutGroupItemMoney, "dxLayoutGroupItemAmounts");
    pricing->addItem(QStringLiteral("dxLayoutItemItemSubTotal"), QStringLiteral("Sub-total:"), cxDBLabelItemSubTotal);
    pricing->addItem(QStringLiteral("dxLayoutItemItemTaxTotal"), QStringLiteral("Tax:"), cxDBLabelItemTaxTotal);
    pricing->addItem(QStringLiteral("dxLayoutItemItemTotal"), QStringLiteral("Total:"), cxDBLabelItemTotal);
    pricing->addItem(QStringLiteral("dxLayoutItemItemNet"), QStringLiteral("Net:"), cxDBLabelItemNet);
    pricing->addItem(QStringLiteral("dxLayoutItemItemUom"), QStringLiteral("Unit:"), cxDBLabelItemUom);
    dxLayoutItemTicketItemGrid = dxLayoutGroupTicketItems->addItem(QStringLiteral("dxLayoutItemTicketItemGrid"), QStringLiteral("Ticket Item List"), cxLabel1);
    dxLayoutItemTicketItemGrid->setCaptionVisible(false);
}

// Placed but not shown: the operator brings them in by customising the layout.
void TFrameTicketRetail::layoutAvailableItems(Ui::LayoutGroup *root)
{
    Ui::LayoutGroup *available = plainGroup(root, "dxLayoutGroupAvailable", QStringLiteral("New Group"));
    available->setCaptionVisible(false);
    // No frame of its own, so that a group of items none of which shows takes no room.
    available->setHidden(true);
    const auto hidden = [available](const char *name, const char *caption, QWidget *control) {
        Ui::LayoutItem *item = available->addItem(QLatin1String(name), QLatin1String(caption), control);
        item->setVisible(false);
        return item;
    };
    hidden("dxLayoutItemOwner", "Owner:", cxDBLabelOwner);
    hidden("dxLayoutItemDescription", "Description:", cxDBLabelDescription);
    hidden("dxLayoutItemTareDate", "Last Tared:", cxDBLabelTareDate);
    hidden("dxLayoutItemPrinters", "Printer:", cxComboBoxPrinters);
    dxLayoutItemTextEditTare = hidden("dxLayoutItemTextEditTare", "Tare:", cxDBTextEditTare);
    hidden("dxLayoutItemTableName", "Table name:", cxDBLabelTableName);
    dxLayoutItemTrailer1Tare = hidden("dxLayoutItemTrailer1Tare", "Trailer 1 tare:", cxDBTextEditTrailer1Tare);
    dxLayoutItemTrailer2Tare = hidden("dxLayoutItemTrailer2Tare", "Trailer 2 tare:", cxDBTextEditTrailer2Tare);
    hidden("dxLayoutItemAllowed", "Allowed:", LabelAllowed);
    dxLayoutItemOverUnder = hidden("dxLayoutItemOverUnder", "Over/Under:", LabelOverUnderValue);
    dxLayoutItemTotalTare = hidden("dxLayoutItemTotalTare", "Tare:", LabelTareValue);
    dxLayoutItemNetWt = hidden("dxLayoutItemNetWt", "Net:", LabelNetWtValue);
    hidden("dxLayoutItemPaymentReference", "Payment reference:", cxDBTextEditPaymentReference);
    hidden("dxLayoutItemZone", "Zone:", cxDBLookupComboBoxZone);
    hidden("dxLayoutItemOrderPaymentTerms", "Terms:", cxDBLookupComboBoxOrderPaymentTerms);
    hidden("dxLayoutItemPlacedAt", "Location 1:", cxDBTextEditPlacedAt);
    hidden("dxLayoutItemStation", "Location 2:", cxDBTextEditStation);
    hidden("dxLayoutItemShipToNote", "Note:", cxDBTextEditShipToNote);
    dxLayoutGroupNote = plainGroup(available, "dxLayoutGroupNote", QStringLiteral("Note"));
    dxLayoutGroupNote->addItem(QStringLiteral("dxLayoutItemNote"), QStringLiteral("Note:"), cxDBMemoNote);
    dxLayoutGroupNote->setVisible(false);
}
