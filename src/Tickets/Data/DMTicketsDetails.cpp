// The attachments and containers of the current ticket, their editing windows, the viewers and
// the cash sale.
#include <utility>
#include <QAction>
#include <cmath>

#include "Database/DMDatabase.h"
#include "Database/Helpers/Dbhelpers.h"
#include "Database/Helpers/Fdhelpers.h"
#include "Grids/InitQGridTickets.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Decimal.h"
#include "Platform/Data/Dataset/Money.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Ui/Core/ActionRoutine.h"
#include "Platform/Ui/Core/Component.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Tickets/Data/Dialogs/CashSaleDialog.h"
#include "Tickets/Data/DMAttachment.h"
#include "Tickets/Data/DMTickets.h"
#include "Tickets/Data/Dialogs/DetailGridDialog.h"
#include "Tickets/Data/Writing/TicketDetailSave.h"
#include "Tickets/Tables/TicketTableFamily.h"

namespace {

// Both detail lists load their labels and field settings under this one name, so a changed name
// would make both look somewhere else for them.
const QString moduleFolderName = QStringLiteral("DMTickets");

// The ticket's derived weights as the ticket tables define them, written after its containers
// changed; the containers themselves take no part in them.
const QString recalcTicketTareSql = QStringLiteral(
    "UPDATE {IF ASA}\"dba\".{FI}{IF MSSQL}\"dba\".{FI}\"&table_name\" SET "
    "total_tare = coalesce(tare, 0) + coalesce(trailer_1_tare, 0) + coalesce(trailer_2_tare, 0), "
    "net = abs(coalesce(gross, 0) - (coalesce(tare, 0) + coalesce(trailer_1_tare, 0) + coalesce(trailer_2_tare, 0))) "
    "WHERE serial_number = :serial_number");

} // namespace

// Hooks up both detail lists and the ticket actions. The datasets and actions are used here
// straight away, so they must exist before this runs.
void TDMTickets::createDetailHandlers()
{
    // The total is no column of the container table. It has to be added here because the
    // calcFields handler writes to it by name for each row.
    QueryTicketContainer->addCalculatedField(QStringLiteral("total"), Data::FieldType::Float);
    connect(QueryTicketContainer, &Data::Dataset::calcFields, this, &TDMTickets::QueryTicketContainerCalcFields);
    connect(QueryTicketAttachment, &Data::Dataset::beforeOpen, this, &TDMTickets::QueryTicketAttachmentBeforeOpen);
    connect(QueryTicketAttachment, &Data::Dataset::afterOpen, this, &TDMTickets::QueryTicketAttachmentAfterOpen);
    connect(QueryTicketAttachment, &Data::Dataset::afterInsert, this, &TDMTickets::QueryTicketAttachmentAfterInsert);
    // Taken once the post's own rules ran: a row another computer holds past the lock wait opens
    // again with it.
    for (Data::Query *details : {QueryTicketAttachment, QueryTicketContainer})
        connect(details, &Data::Dataset::beforePost, this, [this, details] { FTypedDetail = Data::TypedRow::Of(*details, QStringLiteral("row_id")); });
    // The snapshot taken before the post is used up by this handler, so the two connections belong
    // together: without the first one, the save would get an empty typed row.
    connect(QueryTicketAttachment, &Data::Dataset::afterPost, this, &TDMTickets::QueryTicketAttachmentAfterPost);
    connect(QueryTicketAttachment, &Data::Dataset::afterDelete, this, &TDMTickets::QueryTicketAttachmentAfterDelete);
    connect(QueryTicketContainer, &Data::Dataset::beforeOpen, this, &TDMTickets::QueryTicketContainerBeforeOpen);
    connect(QueryTicketContainer, &Data::Dataset::afterOpen, this, &TDMTickets::QueryTicketContainerAfterOpen);
    connect(QueryTicketContainer, &Data::Dataset::afterInsert, this, &TDMTickets::QueryTicketContainerAfterInsert);
    connect(QueryTicketContainer, &Data::Dataset::afterPost, this, &TDMTickets::QueryTicketContainerAfterPost);
    connect(QueryTicketContainer, &Data::Dataset::afterDelete, this, &TDMTickets::QueryTicketContainerAfterDelete);
    Ui::ConnectShowingErrors(ActionCashSaleAdd, this, &TDMTickets::ActionCashSaleAddExecute);
    Ui::ConnectShowingErrors(ActionCashSaleEdit, this, &TDMTickets::ActionCashSaleEditExecute);
    Ui::ConnectShowingErrors(ActionAttachmentEdit, this, &TDMTickets::ActionAttachmentEditExecute);
    Ui::ConnectShowingErrors(ActionContainerEdit, this, &TDMTickets::ActionContainerEditExecute);
    Ui::ConnectShowingErrors(ActionTicketViewAttachment, this, &TDMTickets::ActionTicketViewAttachmentExecute);
    Ui::ConnectShowingErrors(ActionTicketViewImage, this, &TDMTickets::ActionTicketViewImageExecute);
}

// Gives 0 both when the query has no serial_number field and when its value is null, as with no
// ticket chosen. showCashSaleOf relies on this and takes 0 or less as "no ticket".
int TDMTickets::currentSerialNumber() const
{
    const Data::Field *serial = QueryTicket->findField(QStringLiteral("serial_number"));
    return serial && !serial->isNull() ? serial->asInteger() : 0;
}

// ---- the detail lists ----

void TDMTickets::QueryTicketAttachmentBeforeOpen(Data::Dataset *)
{
    const QString table = tableName();
    // The base name is checked before any suffix is added, since it goes into the SQL as a table
    // name.
    TicketTableFamily::CheckTableName(table);
    FindOrAddMacro(QueryTicketAttachment, QStringLiteral("table_name")).setAsIdentifier(table);
    // The attachment table is named after its ticket table: for a ticket table called tickets this
    // gives tickets_attachment. The macros are filled before each open, so the list follows the
    // module to whichever ticket table it shows.
    FindOrAddMacro(QueryTicketAttachment, QStringLiteral("table_name_attachment")).setAsIdentifier(table + QStringLiteral("_attachment"));
}

void TDMTickets::QueryTicketContainerBeforeOpen(Data::Dataset *)
{
    const QString table = tableName();
    TicketTableFamily::CheckTableName(table);
    // The container list follows the same naming, with _container as the suffix, and needs no
    // macro for the ticket table itself.
    FindOrAddMacro(QueryTicketContainer, QStringLiteral("table_name_container")).setAsIdentifier(table + QStringLiteral("_container"));
}

void TDMTickets::QueryTicketAttachmentAfterOpen(Data::Dataset *dataset)
{
    // Done after the open, when the fields of the result are there to be labelled, and again on
    // each later open.
    LoadFieldLabels(dataset, moduleFolderName);
    LoadFieldSettings(dataset, moduleFolderName);
}

void TDMTickets::QueryTicketContainerAfterOpen(Data::Dataset *dataset)
{
    LoadFieldLabels(dataset, moduleFolderName);
    LoadFieldSettings(dataset, moduleFolderName);
}

// The owning ticket is written even though the column is shown read-only.
static void giveTicket(Data::Field *serial, int serialNumber)
{
    // The flag found here is put back afterwards instead of simply being set to true, so a column
    // that was writable stays writable.
    const bool readOnly = serial->readOnly();
    serial->setReadOnly(false);
    serial->setAsInteger(serialNumber);
    serial->setReadOnly(readOnly);
}

void TDMTickets::QueryTicketAttachmentAfterInsert(Data::Dataset *dataset)
{
    // A new row must carry the number of the ticket it was added under, or it would belong to
    // none. It is filled in right after the insert, before the user types anything.
    giveTicket(dataset->fieldByName(QStringLiteral("serial_number")), currentSerialNumber());
}

void TDMTickets::QueryTicketContainerAfterInsert(Data::Dataset *dataset)
{
    // Unlike the attachments, a container list without this column is accepted, and the row is
    // then left as it is.
    if (Data::Field *serial = dataset->findField(QStringLiteral("serial_number")))
        giveTicket(serial, currentSerialNumber());
}

// The common end of the four post and delete handlers: it writes the change out and then reads the
// list again if that is possible. A post hands over what was typed, a delete hands over an empty
// row.
void TDMTickets::applyDetailChanges(Data::Dataset *dataset, const Data::TypedRow &typed)
{
    // A ticket another computer holds is waited for beside the window; a row open again with
    // what was typed is not read over.
    const Data::Field *number = QueryTicket->findField(QStringLiteral("ticket_number"));
    // The list's name and the ticket number go along as text. The number is an empty string when
    // the ticket has none yet.
    TicketDetailSave::Apply(dataset, dataset == QueryTicketContainer ? QStringLiteral("containers") : QStringLiteral("attachments"),
                            number && !number->isNull() ? number->asString() : QString(), typed);
    // Both conditions count: a refresh with updates still pending or with a row still in edit
    // could lose work that has not reached the table.
    if (!dataset->updatesPending() && !dataset->isEditing())
        dataset->refresh();
}

void TDMTickets::QueryTicketAttachmentAfterPost(Data::Dataset *dataset)
{
    // The exchange takes the typed row and leaves an empty one behind. Both lists share this one
    // field, so a snapshot left in it could be taken for the next row's values.
    applyDetailChanges(dataset, std::exchange(FTypedDetail, {}));
}

void TDMTickets::QueryTicketAttachmentAfterDelete(Data::Dataset *dataset)
{
    applyDetailChanges(dataset, {});
}

void TDMTickets::QueryTicketContainerAfterPost(Data::Dataset *dataset)
{
    // Counted before the save, so the change is noted even if the save throws.
    // ActionContainerEditExecute reads the counter once its window has closed.
    ++FContainerChanges;
    applyDetailChanges(dataset, std::exchange(FTypedDetail, {}));
}

void TDMTickets::QueryTicketContainerAfterDelete(Data::Dataset *dataset)
{
    // A removed container counts as a change just like an edited one.
    ++FContainerChanges;
    applyDetailChanges(dataset, {});
}

// A line's total: the absolute product of quantity and tare, to hundredths.
void TDMTickets::QueryTicketContainerCalcFields(Data::Dataset *dataset)
{
    const Data::Field *qty = dataset->findField(QStringLiteral("qty"));
    const Data::Field *tare = dataset->findField(QStringLiteral("tare"));
    // Exact, so that a half is a half: 0.5 x 0.25 is 0.125, which rounds up to 0.13.
    Data::Decimal product;
    // With either value missing the product keeps its starting value, and the row still gets a
    // total.
    if (qty && tare && !qty->isNull() && !tare->isNull())
        product = Data::Decimal::fromVariant(qty->value()) * Data::Decimal::fromVariant(tare->value());
    // The sign goes before the rounding, so halves round alike for both signs: -3 x 12.5 is -37.5
    // and shows as 37.5.
    if (product.isNegative())
        product = -product;
    dataset->fieldByName(QStringLiteral("total"))->setAsFloat(Data::RoundedMoney(product).toDouble());
}

// ---- the editing windows ----

void TDMTickets::ActionContainerEditExecute()
{
    // Starts at zero for each window, so changes from an earlier visit do not cause another write.
    // The post and delete handlers raise it while the window is open.
    FContainerChanges = 0;
    ShowDetailGridDialog(this, {QStringLiteral("Containers"), QStringLiteral("QueryTicketContainer")}, DataSourceTicketContainer,
                         InitQGridTicketContainer);
    if (FContainerChanges == 0)
        return;
    // Only a ticket whose containers changed is written again, and its tare and net with it.
    const QString table = tableName();
    TicketTableFamily::CheckTableName(table);
    Data::Query update;
    update.setObjectName(QStringLiteral("QueryTicketTotalTare"));
    update.setConnection(QueryTicket->connection());
    // Missing weights count as 0. With gross 30000, tare 9000, trailer 1 at 2000 and trailer 2
    // null, total_tare becomes 11000 and net 19000. Because of the abs, a gross of 5000 with a
    // total tare of 11000 gives a net of 6000, not -6000.
    update.setSql(recalcTicketTareSql);
    update.macroByName(QStringLiteral("table_name")).setAsIdentifier(table);
    // Read after the window has closed, so the ticket list must still stand on the ticket whose
    // containers were edited.
    update.paramByName(QStringLiteral("serial_number")).setValue(currentSerialNumber());
    update.execute();
    // The update went to the table directly, past the open ticket list, which shows the new
    // weights after this refresh.
    QueryTicket->refresh();
}

void TDMTickets::ActionAttachmentEditExecute()
{
    // Nothing follows the window here, because attachments play no part in the ticket's weights.
    ShowDetailGridDialog(this, {QStringLiteral("Attachments"), QStringLiteral("QueryTicketAttachment")}, DataSourceTicketAttachment,
                         InitQGridTicketAttachment);
}

// ---- viewers and cash sale ----

void TDMTickets::viewAttachments(bool images)
{
    if (!QueryTicket->isActive() || QueryTicket->isEmpty())
        return;
    // Lives for this one call and has no parent, so the pointer alone owns it. It is freed on
    // return, which is why the viewer action is triggered before the function ends.
    std::unique_ptr<TDMAttachment> attachments(Ui::Create<TDMAttachment>(nullptr));
    // Table and serial number together pick out the ticket, since a serial number on its own does
    // not say which ticket table it is from. Both are set before the action is triggered.
    attachments->TableName = tableName();
    attachments->SetSerialNumber(currentSerialNumber());
    if (const Data::Field *number = QueryTicket->findField(QStringLiteral("ticket_number")); number && !number->isNull())
        attachments->TicketNumber = number->asString();
    (images ? attachments->ActionViewAttachmentImage : attachments->ActionViewAttachment)->trigger();
}

void TDMTickets::ActionTicketViewAttachmentExecute()
{
    viewAttachments(false);
}

void TDMTickets::ActionTicketViewImageExecute()
{
    viewAttachments(true);
}

namespace {

// A cash sale belongs to a ticket: with none chosen (an empty list) the user is told so, not
// left with a click that opens nothing.
void showCashSaleOf(const QString &tableName, int serialNumber, bool addIfMissing)
{
    // Catches the 0 that currentSerialNumber gives when the list is empty or the serial number is
    // null.
    if (serialNumber <= 0) {
        Ui::MessageDlg(QStringLiteral("Choose a ticket first: a cash sale belongs to a ticket."), Ui::MsgDlgType::Information, Ui::mbOK);
        return;
    }
    ShowCashSaleDialog(tableName, serialNumber, addIfMissing);
}

} // namespace

void TDMTickets::ActionCashSaleAddExecute()
{
    // Adding and editing take the same path and differ in this last flag alone.
    showCashSaleOf(tableName(), currentSerialNumber(), true);
}

void TDMTickets::ActionCashSaleEditExecute()
{
    showCashSaleOf(tableName(), currentSerialNumber(), false);
}
