// Scheduled tickets of the order the user is looking at: the dialog, filled from the current
// order, item, zone and locations, writes them into the ticket table that applies.
#include "MasterData/Modules/DMOrder.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QVBoxLayout>

#include "MasterData/Modules/DMCustomer.h"
#include "Platform/Data/DataSource.h"
#include "Platform/Data/Query.h"
#include "Platform/Ui/Application.h"
#include "Platform/Ui/Component.h"
#include "Tickets/Filter/FrameLayoutOrderScheduleTickets.h"

namespace {

QString textOf(const Data::Dataset *dataset, const char *name)
{
    if (!dataset || !dataset->isActive() || dataset->isEmpty())
        return QString();
    const Data::Field *field = dataset->findField(QLatin1String(name));
    return field ? field->asString() : QString();
}

void setEditText(QComboBox *combo, const QString &text)
{
    const int index = combo->findText(text);
    if (index >= 0 || !combo->isEditable())
        combo->setCurrentIndex(index);
    else
        combo->setCurrentText(text);
}

} // namespace

QSize TDMOrder::ScheduleDialogSize(const QRect &workArea)
{
    // Single steps of a tenth, as the sizes have always been figured, truncated.
    const double tenthWidth = workArea.width() / 10.0;
    const double tenthHeight = workArea.height() / 10.0;
    const int width = int(tenthWidth * (workArea.width() < 1920 ? 7.0 : 5.7));
    const int height = int(tenthHeight * 7.5);
    return {width, height};
}

QString TDMOrder::ScheduleTicketTableName() const
{
    QString table = textOf(QueryItems, "ticket_table");
    if (table.isEmpty())
        table = textOf(QueryOrder, "ticket_table");
    if (table.isEmpty())
        table = textOf(DataSourceCustomer->dataSet(), "ticket_table");
    return table;
}

void TDMOrder::ActionScheduleExecute()
{
    try {
        schedule();
    } catch (const std::exception &error) {
        Ui::ShowException(error);
    }
}

void TDMOrder::schedule()
{
    // An empty name is the dialog's to refuse.
    const QString ticketTable = ScheduleTicketTableName();

    QWidget *main = Ui::MainForm();
    QDialog window(main);
    window.setWindowTitle(QStringLiteral("Create Scheduled Tickets"));
    window.setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    window.setSizeGripEnabled(true);
    const QScreen *screen = main && main->screen() ? main->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    window.resize(ScheduleDialogSize(area));
    const QRect around = main ? main->frameGeometry() : area;
    window.move(around.center() - window.rect().center());

    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    std::unique_ptr<TFrameLayoutOrderScheduleTickets> page(Ui::Create<TFrameLayoutOrderScheduleTickets>(&window, ticketTable));
    layout->addWidget(page.get());
    page->SetCustomerId(textOf(QueryOrder, "customer_id"));
    page->SetContractId(textOf(QueryOrder, "contract_id"));
    // As a user picks them, so the dialog's lists follow to the order's items and zones.
    setEditText(page->cxLookupComboBoxCustomerID, textOf(QueryOrder, "customer_id"));
    setEditText(page->cxLookupComboBoxContractID, textOf(QueryOrder, "contract_id"));
    page->cxDateEditTicketDate->setDate(QDate::currentDate());
    page->cxDateEditTicketDate->setTime(QTime(0, 0));
    page->cxTextEditPurchaseOrder->setText(textOf(QueryOrder, "purchase_order"));
    const std::pair<QComboBox *, QString> fills[] = {
        {page->cxLookupComboBoxItem, textOf(QueryItems, "item")},
        {page->cxLookupComboBoxMaterialCode, textOf(QueryItems, "material_code")},
        {page->cxLookupComboBoxZone, textOf(QueryHaulRate, "zone")},
        {page->cxLookupComboBoxVehicleType, textOf(QueryHaulRate, "vehicle_type")},
        {page->cxLookupComboBoxPlacedAt, textOf(QueryPlacedAt, "description")},
        {page->cxLookupComboBoxStation, textOf(QueryStation, "description")},
    };
    for (const auto &[combo, value] : fills)
        setEditText(combo, value);
    window.exec();
    // The page goes before the window that holds it.
    page.reset();
}
