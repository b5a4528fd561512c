// Storing a finished agricultural ticket: its weights on SQLite before the row goes out, the
// apply of the row and of its signature, attachment and container rows, and what follows a
// stored ticket.
#include <QScopeGuard>

#include "Database/FirstListReads.h"
#include "Database/DMDatabase.h"
#include "Database/RowsReadAlong.h"
#include "MasterData/Modules/DMTruck.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Dataset/DataError.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Tickets/Data/Writing/TicketInsert.h"
#include "Tickets/Data/Reactions/VdWeightFieldManager.h"
#include "Agri/Data/DMTicketsAgriPrint.h"
#include "Tickets/ModuleParts/SavedTicketRows.h"
#include "Tickets/ModuleParts/TicketListsReadAlong.h"
#include "Tickets/Screen/Data/DMTicketsPrint.h"

namespace {

QString macroValue(Data::Query *query, const char *name)
{
    const Data::Macro *macro = query->findMacro(QString::fromLatin1(name));
    return macro ? macro->value() : QString();
}

bool browsing(Data::Dataset *dataset)
{
    return dataset->isActive() && dataset->state() == Data::DatasetState::Browse && !dataset->updatesPending();
}

// A purchase order the pick list does not have yet (one the list cannot show is harmless: the
// list is read again for nothing).
bool newPurchaseOrder(Data::Dataset *stored, Data::Dataset *purchaseOrders)
{
    const Data::Field *stamped = stored->findField(QStringLiteral("purchase_order"));
    const QString order = stamped ? stamped->asString() : QString();
    if (order.isEmpty() || !purchaseOrders->isActive())
        return false;
    const Data::Field *listed = purchaseOrders->findField(QStringLiteral("purchase_order"));
    for (int row = 0; listed && row < purchaseOrders->recordCount(); ++row)
        if (purchaseOrders->valueAt(row, listed).toString() == order)
            return false;
    return true;
}

} // namespace

void TDMTicketsAgriPrint::DataSourceTicketPrintStateChange(Data::DataSource *)
{
    if (QueryTicketPrint->state() != Data::DatasetState::Browse)
        return;
    FWeights->BindFields(QueryTicketPrint);
}

void TDMTicketsAgriPrint::QueryTicketPrintBeforePost(Data::Dataset *dataset)
{
    // The other engines compute the weights in their triggers.
    auto *query = qobject_cast<Data::Query *>(dataset);
    if (!query || !query->connection() || query->connection()->rdbmsKind() != Data::Engine::SQLite)
        return;
    dataset->fieldByName(QStringLiteral("ticket_date_date"))->setValue(dataset->fieldByName(QStringLiteral("ticket_date"))->value());
    if (dataset != QueryTicketPrint)
        FWeights->BindFields(dataset);
    FWeights->RecalculateWeights();
}

void TDMTicketsAgriPrint::QueryTicketPrintAfterPost(Data::Dataset *dataset)
{
    readListAlongTheStore();
    const auto readAlongEnds = qScopeGuard([this] { endListReadAlong(); });
    {
        // The refusal is raised with the engine's words; the reconcile handler does not show it too.
        const TDMDatabase::ErrorsToldByCaller told(DMDatabase);
        TicketInsert::ApplyPosted(QueryTicketPrint);
    }
    try {
        const Data::Field *serial = dataset->fieldByName(QStringLiteral("serial_number"));
        if (!serial->isNull() && serial->asInteger() > 0)
            LastSerialNumber = serial->asInteger();
        listsChangedByStore(dataset);
    } catch (const std::exception &) {
        // The ticket is stored; the lists and totals catch up with the next opening.
    }
}

// A ticket stored into the list's table is read back into the list and counted again in today's
// totals; the purchase-order pick list is read again for a purchase order it did not list. The
// customer, order, zone and truck lists hold nothing a ticket changes: a store leaves them be.
void TDMTicketsAgriPrint::listsChangedByStore(Data::Dataset *stored)
{
    if (macroValue(QueryTicketPrint, "table_name").compare(macroValue(QueryTicket, "table_name"), Qt::CaseInsensitive) == 0) {
        bool known = false;
        const qint64 serial = stored->fieldByName(QStringLiteral("serial_number"))->value().toLongLong(&known);
        if (known && serial > 0) {
            if (!FStoredSerialNumbers.contains(serial))
                FStoredSerialNumbers << serial;
        } else {
            FStoredListWhole = true;
        }
    }
    FStoredPurchaseOrder = FStoredPurchaseOrder || newPurchaseOrder(stored, QueryDistinctPurchaseOrder);
    Data::Connection *connection = QueryTicketPrint->connection();
    if (connection && connection->inTransaction()) {
        connect(connection, &Data::Connection::afterCommit, this, &TDMTicketsAgriPrint::TicketTransactionEnded, Qt::UniqueConnection);
        connect(connection, &Data::Connection::afterRollback, this, &TDMTicketsAgriPrint::TicketTransactionEnded, Qt::UniqueConnection);
        return;
    }
    refreshStoredTickets();
}

void TDMTicketsAgriPrint::readListAlongTheStore()
{
    FListReadAlong.reset();
    // Nothing owed from a store before, the list the one the ticket goes to, and its rows taken
    // ticket by ticket; otherwise it is read after the store.
    if (!FStoredSerialNumbers.isEmpty() || FStoredListWhole || !browsing(QueryTicket) || !FTodaysTotals || QueryTicket->filtered()
        || macroValue(QueryTicketPrint, "table_name").compare(macroValue(QueryTicket, "table_name"), Qt::CaseInsensitive) != 0)
        return;
    if (!FSavedTicketRows)
        FSavedTicketRows = std::make_unique<SavedTicketRows>();
    FListReadAlong = TicketListsReadAlong::ForTheSave(*QueryTicketPrint, FTicketChanges, {{QueryTicket, FSavedTicketRows.get()}});
}

void TDMTicketsAgriPrint::endListReadAlong()
{
    const std::shared_ptr<TicketListsReadAlong> along = std::exchange(FListReadAlong, {});
    if (along && along->WasRead())
        FTicketChanges.Stop();
}

void TDMTicketsAgriPrint::TicketTransactionEnded(Data::Connection *connection)
{
    // A savepoint released or rolled back leaves the transaction open.
    if (connection->inTransaction())
        return;
    // The commit has happened: nothing here may turn it into a failure.
    try {
        refreshStoredTickets();
    } catch (const std::exception &) {
        // The lists catch up with their next opening.
    }
}

namespace {

bool alerterActive()
{
    return DMDatabase && DMDatabase->IsEventAlerterActive();
}

// Beside the window where it can be: another computer that takes the ticket table just after the
// store keeps the window answering while the read waits.
void refreshBeside(Data::Query &list)
{
    if (list.connection() && ReadsGoBeside(*list.connection()))
        RefreshBesideTheWindow(list, QStringLiteral("Reading the tickets again..."));
    else
        list.refresh();
}

} // namespace

void TDMTicketsAgriPrint::refreshStoredTickets()
{
    QList<qint64> serials = std::exchange(FStoredSerialNumbers, {});
    bool whole = std::exchange(FStoredListWhole, false);
    const bool purchaseOrder = std::exchange(FStoredPurchaseOrder, false);
    const std::shared_ptr<TicketListsReadAlong> along = std::exchange(FListReadAlong, {});
    TicketListsReadAlong *readAlong = along && along->WasRead() ? along.get() : nullptr;
    if (!whole && readAlong) {
        // The store's work read the log and the rows it told.
        whole = !readAlong->AddChanged(serials);
        // A list that cannot take them now is read whole at the next store.
        if (!whole && !browsing(QueryTicket))
            FTicketChanges.Stop();
    } else if (!whole && !alerterActive() && browsing(QueryTicket)) {
        // Without events the other computers' tickets come in with this one's store.
        const std::optional<QList<qint64>> changed = FTicketChanges.ReadChanged();
        whole = !changed;
        for (const qint64 serial : changed.value_or(QList<qint64>{}))
            if (!serials.contains(serial))
                serials << serial;
    }
    if ((whole || !serials.isEmpty()) && browsing(QueryTicket) && (whole || !recountStoredTickets(serials, whole ? nullptr : readAlong))) {
        // Its handler counts today's totals again and follows the changes from here.
        refreshBeside(*QueryTicket);
    }
    if (purchaseOrder && browsing(QueryDistinctPurchaseOrder))
        refreshBeside(*QueryDistinctPurchaseOrder);
    // The day's tickets the screen opened without (another computer held their table then) are
    // read whole now.
    TFirstListReads::OpenLeftClosed(*QueryTicket, QStringLiteral("Reading the tickets..."));
}

void TDMTicketsAgriPrint::ReadTicketsAgain()
{
    // A list the screen opened without (another computer held its table then) is read whole; one
    // being changed, or with a store under way, takes the change with its own read afterwards.
    if (TFirstListReads::LeftClosed(*QueryTicket))
        TFirstListReads::OpenLeftClosed(*QueryTicket, QStringLiteral("Reading the tickets..."));
    else if (browsing(QueryTicket))
        refreshBeside(*QueryTicket);
}

void TDMTicketsAgriPrint::applyCompanionRows(Data::Dataset *dataset)
{
    auto *query = qobject_cast<Data::Query *>(dataset);
    if (!query)
        return;
    const TDMDatabase::ErrorsToldByCaller told(DMDatabase);
    TicketInsert::ApplyPosted(query);
}

void TDMTicketsAgriPrint::QueryImageDriverSignatureAfterPost(Data::Dataset *dataset) { applyCompanionRows(dataset); }
void TDMTicketsAgriPrint::QueryTicketAttachmentAfterPost(Data::Dataset *dataset) { applyCompanionRows(dataset); }
void TDMTicketsAgriPrint::QueryTicketContainerAfterPost(Data::Dataset *dataset) { applyCompanionRows(dataset); }

void TDMTicketsAgriPrint::FDReconcileError(Data::Dataset *, const Data::DbError &error, Data::UpdateKind, Data::ReconcileAction &)
{
    // An apply that raises the refusal itself tells it once, in its own words.
    if (DMDatabase && DMDatabase->ErrorsAreToldByCaller())
        return;
    Ui::MessageDlg(error.message(), Ui::MsgDlgType::Error, Ui::mbOK);
}
