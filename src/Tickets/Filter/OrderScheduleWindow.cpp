/*
 * Builds the modal window in which tickets are scheduled for the order module's current order.
 * InstallOrderScheduleWindow registers showOrderSchedule, which sizes and centres a dialog, puts
 * the tickets page in it and copies values from the current order, item, haul rate and location
 * rows into the page's editors. The page stores the tickets itself, so nothing is read back when
 * the window closes.
 */
#include "Tickets/Filter/OrderScheduleWindow.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QVBoxLayout>
#include <memory>

#include "MasterData/Modules/DMOrder.h"
#include "MasterData/Modules/Support/FieldHelpers.h"
#include "MasterData/Modules/OrderScheduleDialog.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Ui/Core/Application.h"
#include "Platform/Ui/Core/Component.h"
#include "Platform/Ui/Core/WindowPlacement.h"
#include "Tickets/Filter/FrameLayoutOrderScheduleTickets.h"

namespace {

// A text found in the list is selected by index, because setCurrentText on an editable combo
// changes only the text and leaves the current index where it was. A text not in the list is
// entered as typed; a combo that is not editable is cleared instead (index -1).
void setEditText(QComboBox *combo, const QString &text)
{
    const int index = combo->findText(text);
    if (index >= 0 || !combo->isEditable())
        combo->setCurrentIndex(index);
    else
        combo->setCurrentText(text);
}

// The dialog filled from the order module's current rows.
void showOrderSchedule(TDMOrder &order, const QString &ticketTable)
{
    QWidget *main = Ui::MainForm();
    QDialog window(main);
    window.setWindowTitle(QStringLiteral("Create Scheduled Tickets"));
    window.setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    window.setSizeGripEnabled(true);
    // With no main window the primary screen is used, and with no screen at all a fixed area, so
    // the size never depends on a null screen.
    const QScreen *screen = main && main->screen() ? main->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    window.resize(TDMOrder::ScheduleDialogSize(area));
    Ui::CentreOnOwner(&window);

    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    std::unique_ptr<TFrameLayoutOrderScheduleTickets> page(Ui::Create<TFrameLayoutOrderScheduleTickets>(&window, ticketTable));
    layout->addWidget(page.get());
    page->SetCustomerId(CurrentRowText(order.QueryOrder, "customer_id"));
    page->SetContractId(CurrentRowText(order.QueryOrder, "contract_id"));
    // As a user picks them, so the dialog's lists follow to the order's items and zones.
    setEditText(page->cxLookupComboBoxCustomerID, CurrentRowText(order.QueryOrder, "customer_id"));
    setEditText(page->cxLookupComboBoxContractID, CurrentRowText(order.QueryOrder, "contract_id"));
    // The page's date editor starts at the current time; midnight replaces it, so tickets carry no
    // time of day unless the user enters one.
    page->cxDateEditTicketDate->setDate(QDate::currentDate());
    page->cxDateEditTicketDate->setTime(QTime(0, 0));
    page->cxTextEditPurchaseOrder->setText(CurrentRowText(order.QueryOrder, "purchase_order"));
    // The two locations are filled with their descriptions, and that text is what the page stores
    // in placed_at and station.
    const std::pair<QComboBox *, QString> fills[] = {
        {page->cxLookupComboBoxItem, CurrentRowText(order.QueryItems, "item")},
        {page->cxLookupComboBoxMaterialCode, CurrentRowText(order.QueryItems, "material_code")},
        {page->cxLookupComboBoxZone, CurrentRowText(order.QueryHaulRate, "zone")},
        {page->cxLookupComboBoxVehicleType, CurrentRowText(order.QueryHaulRate, "vehicle_type")},
        {page->cxLookupComboBoxPlacedAt, CurrentRowText(order.QueryPlacedAt, "description")},
        {page->cxLookupComboBoxStation, CurrentRowText(order.QueryStation, "description")},
    };
    for (const auto &[combo, value] : fills)
        setEditText(combo, value);
    window.exec();
    // The page goes before the window that holds it.
    page.reset();
}

} // namespace

void InstallOrderScheduleWindow()
{
    TOrderScheduleDialog::install(showOrderSchedule);
}
