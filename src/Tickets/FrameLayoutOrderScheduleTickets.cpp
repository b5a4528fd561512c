/*
 * Creates a batch of equal tickets for an order from one set of editors. The constructor builds
 * the query and editors, and AfterConstruction opens the ticket table without rows and appends a
 * pending row that some editors write to as they change. Applying cancels that row, then appends,
 * fills and posts one row per ticket, and the query's afterPost handler commits each one before
 * the next begins. Afterwards a new pending row is appended and the count returns to zero, which
 * disables ActionApply until a count is entered again. The count editor therefore decides whether
 * OK stores anything or just closes.
 */
#include "Tickets/FrameLayoutOrderScheduleTickets.h"

#include <QAction>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialog>
#include <QHBoxLayout>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

#include "Database/DMDatabase.h"
#include "Database/DMLookupTables.h"
#include "Database/Fdhelpers.h"
#include "Helper/FormHelpers.h"
#include "Platform/Data/DataSource.h"
#include "Platform/Data/Field.h"
#include "Platform/Data/Params.h"
#include "Platform/Data/Query.h"
#include "Platform/Ui/ActionList.h"
#include "Platform/Ui/EditRepository.h"
#include "Platform/Ui/LayoutControl.h"
#include "Platform/Sys/VdError.h"
#include "Platform/Ui/MarkupLabel.h"
#include "Tickets/DMTicketSettings.h"
#include "Tickets/TicketTableFamily.h"

namespace {

// The upper limit of the count editor, and so of the rows one run can post.
constexpr int MaximumTickets = 25;

// Uses the repository item's editor when there is an item and it makes a combo box, else a plain
// combo box, so callers never get null. Either way it is editable, so a value missing from the
// list can still be entered.
QComboBox *lookupEditor(Ui::EditRepositoryItem *item, QWidget *parent)
{
    auto *combo = item ? qobject_cast<QComboBox *>(item->createEditor(parent)) : nullptr;
    if (!combo)
        combo = new QComboBox(parent);
    combo->setEditable(true);
    return combo;
}

} // namespace

TFrameLayoutOrderScheduleTickets::TFrameLayoutOrderScheduleTickets(QWidget *owner, const QString &ticketTableName)
    : TFrameLayout(owner, QStringLiteral("FrameLayoutOrderScheduleTickets")), TicketTableName(ticketTableName)
{
    // The name is checked before anything is built with it; AfterConstruction later places it in
    // the SQL text as an identifier.
    TicketTableFamily::CheckTableName(ticketTableName);
    QueryTicket = new Data::Query(this);
    QueryTicket->setObjectName(QStringLiteral("QueryTicket"));
    // With cached updates a post stays in the dataset until it is applied, which the afterPost
    // handler below does for each row.
    QueryTicket->setCachedUpdates(true);
    DataSourceTicket = new Data::DataSource(QueryTicket, this);
    // Connected before the first append, so the pending row gets its identifier as well.
    connect(QueryTicket, &Data::Dataset::afterInsert, this, [this] { QueryTicketAfterInsert(); });
    // A ticket the database refuses stops the run: the tickets before it stay, the rest are not made.
    connect(QueryTicket, &Data::Dataset::afterPost, this, [](Data::Dataset *dataset) {
        QString message;
        if (ApplyAndCommitUpdates(dataset, 0, &message) != 0)
            throw VdError(message.isEmpty() ? QStringLiteral("The scheduled ticket was not stored.") : message);
    });
    createEditors();
    placeEditors();
}

TFrameLayoutOrderScheduleTickets::~TFrameLayoutOrderScheduleTickets()
{
    // The query is a child of the page and is deleted only after this body, so it can still be
    // closed here.
    QueryTicket->close();
}

void TFrameLayoutOrderScheduleTickets::createEditors()
{
    dxFormattedLabelTitle1 = new Ui::MarkupLabel(QStringLiteral("You can Schedule pick-ups and deliveries by creating Scheduled Tickets. "
                                                                "The Scheduled Tickets will be assigned to the current Order."),
                                                 this);
    dxFormattedLabelTitle2 = new Ui::MarkupLabel(
        QStringLiteral("Specify any or all of the details of the Tickets below. You can change the details later, but, you'll have to "
                       "change them one Ticket at a time so make an effort to be as accurate and complete as possible."),
        this);
    for (Ui::MarkupLabel *label : {dxFormattedLabelTitle1, dxFormattedLabelTitle2})
        label->setWordWrap(true);
    cxSpinEditTicketCount = new QSpinBox(this);
    // Zero is a valid count: it disables ActionApply, and OK then closes without storing. A new
    // spin box with this range also starts at zero.
    cxSpinEditTicketCount->setRange(0, MaximumTickets);
    cxDateEditTicketDate = new QDateTimeEdit(QDateTime::currentDateTime(), this);
    cxDateEditTicketDate->setCalendarPopup(true);
    // Without the lookup module both items are null and lookupEditor falls back to plain combo
    // boxes.
    Ui::EditRepositoryItem *company = DMLookupTables ? DMLookupTables->cxEditRepositoryLookupTableLookupComboBoxCompanyID : nullptr;
    Ui::EditRepositoryItem *vehicleType = DMLookupTables ? DMLookupTables->cxEditRepositoryLookupTableLookupComboBoxVehicleType : nullptr;
    cxLookupComboBoxCustomerID = lookupEditor(nullptr, this);
    cxLookupComboBoxContractID = lookupEditor(nullptr, this);
    cxLookupComboBoxCompanyID = lookupEditor(company, this);
    cxTextEditPurchaseOrder = new QLineEdit(this);
    cxLookupComboBoxTruckID = lookupEditor(nullptr, this);
    cxLookupComboBoxOwner = lookupEditor(nullptr, this);
    cxLookupComboBoxDriver = lookupEditor(nullptr, this);
    cxTextEditTare = new QLineEdit(QStringLiteral("0"), this);
    cxLookupComboBoxItem = lookupEditor(nullptr, this);
    cxLookupComboBoxMaterialCode = lookupEditor(nullptr, this);
    cxLookupComboBoxZone = lookupEditor(nullptr, this);
    cxLookupComboBoxVehicleType = lookupEditor(vehicleType, this);
    cxLookupComboBoxPlacedAt = lookupEditor(nullptr, this);
    cxLookupComboBoxStation = lookupEditor(nullptr, this);
    cxMemoNote = new QPlainTextEdit(this);
    cxMemoNote->setMaximumHeight(80);
    cxButtonOK = new QPushButton(QStringLiteral("OK"), this);
    cxButtonCancel = new QPushButton(QStringLiteral("Cancel"), this);
    ActionApply = ActionListUser->add(QStringLiteral("ActionApply"), QStringLiteral("Apply"));
    // Disabled to match the starting count of zero; the count's change handler enables it.
    ActionApply->setEnabled(false);
    cxButtonApply = new QPushButton(ActionApply->text(), this);
    cxButtonApply->setEnabled(false);
    for (QPushButton *button : {cxButtonOK, cxButtonCancel, cxButtonApply})
        button->setFixedSize(100, 25);
    connect(ActionApply, &QAction::triggered, this, &TFrameLayoutOrderScheduleTickets::ActionApplyExecute);
    connect(cxButtonOK, &QPushButton::clicked, this, &TFrameLayoutOrderScheduleTickets::cxButtonOKClick);
    // Cancel only closes the form; it does not trigger ActionApply, so the pending row is never
    // posted.
    connect(cxButtonCancel, &QPushButton::clicked, this, [this] { CloseFormWithResult(this, QDialog::Rejected); });
    connect(cxSpinEditTicketCount, &QSpinBox::valueChanged, this, &TFrameLayoutOrderScheduleTickets::cxSpinEdit1PropertiesEditValueChanged);

    // The pending row mirrors the dialog.
    const QList<std::pair<QComboBox *, const char *>> mirrored = {
        {cxLookupComboBoxTruckID, "truck_id"},     {cxLookupComboBoxItem, "item"},        {cxLookupComboBoxMaterialCode, "material_code"},
        {cxLookupComboBoxCustomerID, "customer_id"}, {cxLookupComboBoxContractID, "contract_id"}};
    // Only these five fields follow the editors while the user types; the others are read when the
    // tickets are made. The column name is copied into the lambda as a pointer to a string
    // literal, which outlives the connection.
    for (const auto &[combo, field] : mirrored)
        connect(combo, &QComboBox::currentTextChanged, this, [this, field = field](const QString &text) { writePending(field, text); });
}

void TFrameLayoutOrderScheduleTickets::placeEditors()
{
    Ui::LayoutGroup *root = dxLayoutControlFrameLayoutGroup_Root;
    // An empty caption is hidden, so titles and buttons take no caption space.
    auto item = [](Ui::LayoutGroup *group, const char *name, const QString &caption, QWidget *control) {
        Ui::LayoutItem *made = group->addItem(QLatin1String(name), caption, control);
        made->setCaptionVisible(!caption.isEmpty());
        return made;
    };
    item(root, "dxLayoutItemTitle1", QString(), dxFormattedLabelTitle1);
    item(root, "dxLayoutItemTicketCount", QStringLiteral("How many Tickets would you like to create?"), cxSpinEditTicketCount);
    item(root, "dxLayoutItemTitle2", QString(), dxFormattedLabelTitle2);
    Ui::LayoutGroup *details = root->addGroup(QStringLiteral("dxLayoutGroupDetails"), QStringLiteral("New Group"));
    details->setCaptionVisible(false);
    details->setShowBorder(false);
    // Rows are added in this order. Some captions differ from the columns they end up in: "Order
    // ID" is contract_id, "Carrier/Owner" is carrier_id, and "Location 1" and "Location 2" are
    // placed_at and station.
    const QList<std::tuple<const char *, QString, QWidget *>> rows = {
        {"dxLayoutItemTicketDate", QStringLiteral("Date:"), cxDateEditTicketDate},
        {"dxLayoutItemCustomerID", QStringLiteral("Customer ID:"), cxLookupComboBoxCustomerID},
        {"dxLayoutItemContractID", QStringLiteral("Order ID:"), cxLookupComboBoxContractID},
        {"dxLayoutItemCompanyID", QStringLiteral("Company ID:"), cxLookupComboBoxCompanyID},
        {"dxLayoutItemPurchaseOrder", QStringLiteral("Purchase Order:"), cxTextEditPurchaseOrder},
        {"dxLayoutItemTruckID", QStringLiteral("Truck ID:"), cxLookupComboBoxTruckID},
        {"dxLayoutItemOwner", QStringLiteral("Carrier/Owner:"), cxLookupComboBoxOwner},
        {"dxLayoutItemDriver", QStringLiteral("Driver:"), cxLookupComboBoxDriver},
        {"dxLayoutItemTare", QStringLiteral("Tare:"), cxTextEditTare},
        {"dxLayoutItemItem", QStringLiteral("Item ID:"), cxLookupComboBoxItem},
        {"dxLayoutItemMaterialCode", QStringLiteral("Material ID:"), cxLookupComboBoxMaterialCode},
        {"dxLayoutItemZone", QStringLiteral("Zone:"), cxLookupComboBoxZone},
        {"dxLayoutItemVehicleType", QStringLiteral("Vehicle type:"), cxLookupComboBoxVehicleType},
        {"dxLayoutItemPlacedAt", QStringLiteral("Location 1:"), cxLookupComboBoxPlacedAt},
        {"dxLayoutItemStation", QStringLiteral("Location 2:"), cxLookupComboBoxStation},
        {"dxLayoutItemNote", QStringLiteral("Note:"), cxMemoNote},
    };
    for (const auto &[name, caption, control] : rows)
        item(details, name, caption, control);
    Ui::LayoutGroup *buttons = root->addGroup(QStringLiteral("dxLayoutGroupButtons"), QStringLiteral("New Group"));
    buttons->setCaptionVisible(false);
    buttons->setShowBorder(false);
    buttons->setDirection(Ui::LayoutGroup::Direction::Horizontal);
    item(buttons, "dxLayoutItemOK", QString(), cxButtonOK);
    item(buttons, "dxLayoutItemCancel", QString(), cxButtonCancel);
    item(buttons, "dxLayoutItem4", QString(), cxButtonApply)->setEnabled(false);
    if (QLayout *content = dxLayoutControlFrameLayout->widget()->layout())
        content->setContentsMargins(8, 8, 8, 8);
}

// The steps depend on their order: the connection, SQL and macros must be set before the query
// opens, and it must be open before a row can be appended. Customer and contract set after this
// reach the pending row; set earlier, they would reach only the editors.
void TFrameLayoutOrderScheduleTickets::AfterConstruction()
{
    TFrameLayout::AfterConstruction();
    if (DMDatabase)
        QueryTicket->setConnection(DMDatabase->GetConnection());
    QueryTicket->setSql(QStringLiteral("SELECT t1.* FROM {IF ASA}\"dba\".{FI}{IF MSSQL}\"dba\".{FI}\"&table_name\" t1 &where_clause"));
    QueryTicket->macroByName(QStringLiteral("table_name")).setAsIdentifier(TicketTableName);
    // A condition that is never true opens the table for its columns alone, so no stored ticket is
    // loaded and the dataset holds only rows added here.
    QueryTicket->macroByName(QStringLiteral("where_clause")).setAsRaw(QStringLiteral("WHERE 1 = 2"));
    QueryTicket->open();
    QueryTicket->append();
    // Going from zero to one fires the change handler, which enables ActionApply.
    cxSpinEditTicketCount->setValue(1);
}

// The pending row is dropped, nothing is posted; the page's layout files are not written.
void TFrameLayoutOrderScheduleTickets::BeforeDestruction()
{
    QueryTicket->close();
}

// What every new ticket row gets before the dialog's values: the identifier it is found by.
void TFrameLayoutOrderScheduleTickets::QueryTicketAfterInsert()
{
    // Runs on each append, so tickets from one run differ in this value even though their editor
    // values are the same. A table without the column is left alone, and without the database
    // module the value is null.
    if (Data::Field *uuid = QueryTicket->findField(QStringLiteral("ml_uuid")))
        uuid->setValue(DMDatabase ? DMDatabase->NewGuid() : QVariant());
}

// Does nothing unless a row is being inserted or edited, so editor changes made before the query
// is open are harmless. A column that the ticket table lacks is skipped too.
void TFrameLayoutOrderScheduleTickets::writePending(const char *fieldName, const QString &text)
{
    const Data::DatasetState state = QueryTicket->state();
    if (state != Data::DatasetState::Insert && state != Data::DatasetState::Edit)
        return;
    if (Data::Field *field = QueryTicket->findField(QLatin1String(fieldName)))
        field->setAsString(text);
}

void TFrameLayoutOrderScheduleTickets::SetCustomerId(const QString &customerId)
{
    CustomerId = customerId;
    cxLookupComboBoxCustomerID->setCurrentText(customerId);
    // The combo's change signal writes the field only when its text really changes. After a run
    // the new pending row is blank while the combo may still show the same customer; setting it
    // again sends no signal, and this write fills the row.
    writePending("customer_id", customerId);
}

void TFrameLayoutOrderScheduleTickets::SetContractId(const QString &contractId)
{
    ContractId = contractId;
    cxLookupComboBoxContractID->setCurrentText(contractId);
    // Written directly for the same reason as the customer.
    writePending("contract_id", contractId);
}

void TFrameLayoutOrderScheduleTickets::cxSpinEdit1PropertiesEditValueChanged()
{
    ActionApply->setEnabled(cxSpinEditTicketCount->value() > 0);
}

void TFrameLayoutOrderScheduleTickets::cxButtonOKClick()
{
    // The trigger runs ActionApplyExecute to its end before the form closes. With a count of zero
    // the action is disabled and OK only closes.
    if (ActionApply->isEnabled())
        ActionApply->trigger();
    CloseFormWithResult(this, QDialog::Accepted);
}

void TFrameLayoutOrderScheduleTickets::ActionApplyExecute()
{
    // Takes over a number still being typed, so the count read next is the one on screen.
    cxSpinEditTicketCount->interpretText();
    const int count = cxSpinEditTicketCount->value();
    if (count <= 0)
        return;
    // The pending row only mirrors the editors. Left in place, it could be posted as one ticket
    // too many when the loop appends its own rows.
    QueryTicket->cancel();
    bool tareIsNumber = false;
    // Only a whole number is accepted: " 1200 " gives 1200, while an empty text or "12.5" fails to
    // convert and is stored as 0.
    const int tare = cxTextEditTare->text().trimmed().toInt(&tareIsNumber);
    // Each pass stores one ticket completely. If the third of five is refused, the exception
    // leaves the loop with two tickets stored.
    for (int n = 0; n < count; ++n) {
        QueryTicket->append();
        // Columns are looked up by name and missing ones skipped, so ticket tables with different
        // columns can share this list.
        auto set = [this](const char *name, const QVariant &value) {
            if (Data::Field *field = QueryTicket->findField(QLatin1String(name)))
                field->setValue(value);
        };
        set("ticket_date", cxDateEditTicketDate->dateTime());
        set("ticket_date_date", cxDateEditTicketDate->date());
        set("customer_id", cxLookupComboBoxCustomerID->currentText());
        set("contract_id", cxLookupComboBoxContractID->currentText());
        set("company_id", cxLookupComboBoxCompanyID->currentText());
        set("purchase_order", cxTextEditPurchaseOrder->text());
        set("truck_id", cxLookupComboBoxTruckID->currentText());
        set("carrier_id", cxLookupComboBoxOwner->currentText());
        set("driver", cxLookupComboBoxDriver->currentText());
        set("tare", tareIsNumber ? tare : 0);
        set("item", cxLookupComboBoxItem->currentText());
        set("material_code", cxLookupComboBoxMaterialCode->currentText());
        set("zone", cxLookupComboBoxZone->currentText());
        set("vehicle_type", cxLookupComboBoxVehicleType->currentText());
        set("placed_at", cxLookupComboBoxPlacedAt->currentText());
        set("station", cxLookupComboBoxStation->currentText());
        set("note", cxMemoNote->toPlainText());
        set("parent_serial_number", -4);
        // Posting fires the afterPost handler, which applies and commits this row before the next
        // append.
        QueryTicket->post();
    }
    // Gives writePending a row to write to again, as the loop leaves none in insert state.
    QueryTicket->append();
    // Zero disables ActionApply through the change handler, so a following OK does not create the
    // same tickets twice.
    cxSpinEditTicketCount->setValue(0);
}
