// The ticket list of the current ticket table, the posting of a new ticket and of a ticket's
// companion rows, apply errors and the print actions.
#include <QAction>
#include <QScopeGuard>

#include "Database/FirstListReads.h"
#include "Database/DMDatabase.h"
#include "Database/ListsReadBeside.h"
#include "Database/RowsReadAlong.h"
#include "Database/SideSessionWork.h"
#include "Database/Helpers/Dbhelpers.h"
#include "Database/Helpers/Fdhelpers.h"
#include "MasterData/Modules/DMTruck.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Sql/Params.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Reports/Tickets/DMReportCustomTicket.h"
#include "Reports/Printers/DMTicketPrinter.h"
#include "Reports/Printers/PrinterChoice.h"
#include "Tickets/Data/DMTicketNumber.h"
#include "Tickets/Screen/Data/DMTicketsPrintPrivate.h"
#include "Tickets/ModuleParts/SavedTicketRows.h"
#include "Tickets/ModuleParts/TicketListsReadAlong.h"
#include "Tickets/Data/Writing/TicketSerialByUuid.h"
#include "Platform/Ui/Core/Component.h"
#include "Database/Lookups/ShownWeightUnit.h"
#include "Tickets/Settings/WeighOutSettings.h"

using namespace TicketsPrint;

namespace {

QString macroValue(Data::Query *query, const char *name)
{
    const Data::Macro *macro = query->findMacro(QString::fromLatin1(name));
    return macro ? macro->value() : QString();
}

bool alerterActive()
{
    return DMDatabase && DMDatabase->IsEventAlerterActive();
}

} // namespace

void TDMTicketsPrint::QueryTicketAfterOpen(Data::Dataset *dataset)
{
    LoadFieldLabels(dataset, ModuleFolderName);
    LoadFieldSettings(dataset, ModuleFolderName);
    ShownWeightUnit(TWeighOutSettings::KeptDefaultTicketUnit()).NameStoredUnitInLabels(dataset);
    // Incomplete (-1) and scheduled (-4) tickets have a list of their own.
    dataset->setFilter(QStringLiteral("[parent_serial_number] = 0 OR [parent_serial_number] = -2"));
    dataset->setFiltered(true);
    CalcTodaysTotals(dataset);
    FTicketChanges.Follow(*QueryTicket);
    bindWeightHandlers(dataset);
    if (DMTicketNumber->QueryTicketNumber->isActive())
        DMTicketNumber->LocateTable(macroValue(QueryTicket, "table_name"));
}

void TDMTicketsPrint::bindWeightHandlers(Data::Dataset *dataset)
{
    for (const char *weight : {"gross", "tare", "trailer_1_tare", "trailer_2_tare"})
        connect(dataset->fieldByName(QString::fromLatin1(weight)), &Data::Field::changed, this, &TDMTicketsPrint::WeightFieldChange,
                Qt::UniqueConnection);
    connect(dataset->fieldByName(QStringLiteral("ticket_unit")), &Data::Field::changed, this, &TDMTicketsPrint::TicketUnitChange,
            Qt::UniqueConnection);
}

void TDMTicketsPrint::refreshUnlessPending(Data::Dataset *dataset)
{
    if (dataset->isActive() && !dataset->updatesPending())
        refreshQuietly(dataset);
}

void TDMTicketsPrint::QueryTicketInsertAfterPost(Data::Dataset *dataset)
{
    readListsAlongTheSave(dataset);
    const auto readAlongEnds = qScopeGuard([this] { endListsReadAlong(); });
    ApplyAndCommitUpdates(dataset, 0);
    try {
        // Zero when the insert did not reach the database: no ticket to print.
        Data::Field *serial = dataset->fieldByName(QStringLiteral("serial_number"));
        LastSerialNumber = dataset->updatesPending() || serial->isNull() ? 0 : serial->asInteger();
        if (alerterActive() || dataset->updatesPending())
            return;
        const Data::Field *parent = dataset->findField(QStringLiteral("parent_serial_number"));
        const bool complete = parent && !parent->isNull() && (parent->asInteger() == 0 || parent->asInteger() == -2);
        ListsChangedBySave(serial->value(), complete);
    } catch (const std::exception &) {
        // The row is stored; the lists catch up at their next refresh.
    }
}

void TDMTicketsPrint::ListsChangedBySave(const QVariant &serialNumber, bool complete)
{
    bool known = false;
    const qint64 serial = serialNumber.toLongLong(&known);
    if (known && serial > 0) {
        if (!FSavedSerialNumbers.contains(serial))
            FSavedSerialNumbers << serial;
        if (complete && !FSavedCompleteTickets.contains(serial))
            FSavedCompleteTickets << serial;
    } else {
        FSavedListsWhole = true;
    }
    Data::Connection *connection = QueryTicket->connection();
    if (connection && connection->inTransaction()) {
        connect(connection, &Data::Connection::afterCommit, this, &TDMTicketsPrint::TicketTransactionEnded, Qt::UniqueConnection);
        connect(connection, &Data::Connection::afterRollback, this, &TDMTicketsPrint::TicketTransactionEnded, Qt::UniqueConnection);
        return;
    }
    refreshSavedTickets();
}

void TDMTicketsPrint::TicketTransactionEnded(Data::Connection *connection)
{
    // A savepoint released or rolled back leaves the transaction open. A rolled-back save reads
    // its rows again too: the lists then drop the row the database no longer has.
    if (connection->inTransaction())
        return;
    // The commit has happened: nothing here may turn it into a failure.
    try {
        refreshSavedTickets();
    } catch (const std::exception &) {
        // The lists catch up at their next refresh.
    }
}

bool TDMTicketsPrint::addTicketsChangedElsewhere(QList<qint64> &serialNumbers)
{
    const std::optional<QList<qint64>> changed = FTicketChanges.ReadChanged();
    if (!changed)
        return false;
    for (const qint64 serial : *changed)
        if (!serialNumbers.contains(serial))
            serialNumbers << serial;
    return true;
}

namespace {

bool readyForSavedRows(const Data::Query *list)
{
    return list->isActive() && list->state() == Data::DatasetState::Browse && !list->updatesPending();
}

} // namespace

void TDMTicketsPrint::readListsAlongTheSave(Data::Dataset *saved)
{
    FListsReadAlong.reset();
    auto *query = qobject_cast<Data::Query *>(saved);
    // Nothing owed from a save before; otherwise the lists are read after it.
    if (!query || query->connection() != QueryTicket->connection() || FSavedListsWhole || !FSavedSerialNumbers.isEmpty()
        || !QueryTicket->isActive())
        return;
    TicketListsReadAlong::Lists lists;
    for (Data::Query *list : {QueryTicketInbound, QueryTicket})
        if (list->isActive())
            lists.emplace_back(list, &savedTicketRowsOf(list));
    // A ticket stored complete has nothing to read in the weighed-in list (ListsChangedBySave
    // drops it from there unread).
    const Data::Field *parent = query->findField(QStringLiteral("parent_serial_number"));
    const bool complete = parent && !parent->isNull() && (parent->asInteger() == 0 || parent->asInteger() == -2);
    const auto leaveOutOfTheWeighedIn = [&](TicketListsReadAlong &along) {
        if (!complete || !QueryTicketInbound->isActive() || !listsWeighedInOnly(QueryTicketInbound))
            return;
        const Data::Field *serial = query->findField(QStringLiteral("serial_number"));
        const Data::Field *uuid = query->findField(QStringLiteral("ml_uuid"));
        const Data::Macro *table = query->findMacro(QStringLiteral("table_name"));
        if (serial && !serial->isNull()) {
            along.LeaveOut(QueryTicketInbound, [known = serial->value().toLongLong()](Data::Connection &) { return known; });
        } else if (uuid && !uuid->isNull() && table) {
            // A new ticket has its number from the database once it went in: found in the work
            // by its identifier.
            along.LeaveOut(QueryTicketInbound, [name = table->value(), id = uuid->value()](Data::Connection &over) {
                return qint64(ReadSerialNumberByUuid(&over, name, id));
            });
        }
    };
    FListsReadAlong = TicketListsReadAlong::ForTheSave(*query, FTicketChanges, lists, leaveOutOfTheWeighedIn);
}

void TDMTicketsPrint::endListsReadAlong()
{
    const std::shared_ptr<TicketListsReadAlong> along = std::exchange(FListsReadAlong, {});
    if (along && along->WasRead())
        FTicketChanges.Stop();
}

void TDMTicketsPrint::refreshSavedTickets()
{
    refreshSavedTicketRows();
    // A list the screen opened without (another computer held its table then) is read whole now.
    for (Data::Query *list : {QueryTicketInbound, QueryTicket})
        TFirstListReads::OpenLeftClosed(*list, QStringLiteral("Reading the tickets..."));
}

void TDMTicketsPrint::refreshSavedTicketRows()
{
    QList<qint64> serials = std::exchange(FSavedSerialNumbers, {});
    const QList<qint64> complete = std::exchange(FSavedCompleteTickets, {});
    bool whole = std::exchange(FSavedListsWhole, false);
    const std::shared_ptr<TicketListsReadAlong> along = std::exchange(FListsReadAlong, {});
    const auto ready = readyForSavedRows;
    const bool listsReady = ready(QueryTicket) && (!QueryTicketInbound->isActive() || ready(QueryTicketInbound));
    if (!whole && along && along->WasRead()) {
        // The save's work read the log and the rows it told: taken here, or, where the log could
        // not tell, the lists read whole.
        if (!along->AddChanged(serials))
            whole = true;
        // A list that cannot take them now is read whole at the next save.
        else if (!listsReady)
            FTicketChanges.Stop();
    } else if (!whole && !alerterActive() && listsReady) {
        // Without events the other computers' tickets come in with this one's save; the log is
        // read only while both lists can take what it tells.
        whole = !addTicketsChangedElsewhere(serials);
    }
    TicketListsReadAlong *readAlong = whole || !along || !along->WasRead() ? nullptr : along.get();
    if (whole) {
        refreshUnlessPending(QueryTicket);
        refreshUnlessPending(QueryTicketInbound);
        return;
    }
    if (serials.isEmpty())
        return;
    if (ready(QueryTicketInbound)) {
        QList<qint64> inbound = serials;
        if (listsWeighedInOnly(QueryTicketInbound)) {
            // A ticket stored complete is in the weighed-in list no more: its rows go unread.
            inbound.removeIf([&](qint64 serial) { return complete.contains(serial); });
            for (const qint64 serial : complete)
                if (serials.contains(serial))
                    savedTicketRowsOf(QueryTicketInbound).DropFrom(*QueryTicketInbound, serial);
        }
        if (!inbound.isEmpty())
            refreshTicketRows(QueryTicketInbound, inbound, false, readAlong);
    }
    if (ready(QueryTicket))
        refreshTicketRows(QueryTicket, serials, true, readAlong);
}

// Whether the list holds the weighed-in tickets only, as the module made it.
bool TDMTicketsPrint::listsWeighedInOnly(Data::Query *list)
{
    const Data::Macro *where = list->findMacro(QStringLiteral("where_clause"));
    if (!where || where->value() != InboundListCondition)
        return false;
    const Data::Param *first = list->findParam(QStringLiteral("status_1"));
    const Data::Param *second = list->findParam(QStringLiteral("status_2"));
    const auto holds = [](const Data::Param *param, int state) {
        bool whole = false;
        return param && param->value().toInt(&whole) == state && whole;
    };
    return holds(first, InboundStates[0]) && holds(second, InboundStates[1]);
}

// The saved tickets as the list's own statement reads them, narrowed to their serial numbers;
// a list whose statement cannot be narrowed is read whole. The saved tickets leave today's
// totals as they were and come back as they are stored.
void TDMTicketsPrint::refreshTicketRows(Data::Query *list, const QList<qint64> &serialNumbers, bool totals, TicketListsReadAlong *readAlong)
{
    if (totals)
        dropFromTodaysTotals(serialNumbers);
    if (!SavedTicketRows::CanNarrow(*list)) {
        refreshQuietly(list);
        if (totals)
            addToTodaysTotals(list, list, serialNumbers);
        return;
    }
    SavedTicketRows &reader = savedTicketRowsOf(list);
    const QList<qint64> unread = !readAlong ? serialNumbers : readAlong->TakeInto(*list, reader, serialNumbers, [&](const QList<qint64> &taken, Data::Dataset &rows) {
        if (totals)
            addToTodaysTotals(list, &rows, taken);
    });
    for (const QList<qint64> &read : SavedTicketRows::InReads(unread)) {
        reader.ReadInto(*list, read);
        // The read holds the tickets' rows as the list now does, without the list's filter
        // (the totals count complete tickets only, as the filter shows them).
        if (totals)
            addToTodaysTotals(list, &reader.Rows(), read);
    }
}

SavedTicketRows &TDMTicketsPrint::savedTicketRowsOf(Data::Query *list)
{
    std::unique_ptr<SavedTicketRows> &reader = FSavedTicketRows[list];
    if (!reader)
        reader = std::make_unique<SavedTicketRows>();
    return *reader;
}

void TDMTicketsPrint::QueryImageDriverSignatureAfterPost(Data::Dataset *dataset)
{
    ApplyAndCommitUpdates(dataset, 0);
}

void TDMTicketsPrint::QueryTicketAttachmentAfterPost(Data::Dataset *dataset)
{
    ApplyAndCommitUpdates(dataset, 0);
}

void TDMTicketsPrint::QueryTicketContainerAfterPost(Data::Dataset *dataset)
{
    ApplyAndCommitUpdates(dataset, 0);
}

void TDMTicketsPrint::QueryTicketAttachmentBeforeOpen(Data::Dataset *)
{
    const QString table = macroValue(QueryTicket, "table_name");
    if (table.isEmpty())
        return;
    FindOrAddMacro(QueryTicketAttachment, QStringLiteral("table_name")).setAsIdentifier(table);
    FindOrAddMacro(QueryTicketAttachment, QStringLiteral("table_name_attachment")).setAsIdentifier(table + QStringLiteral("_attachment"));
}

void TDMTicketsPrint::FDReconcileError(Data::Dataset *dataset, const Data::DbError &error, Data::UpdateKind, Data::ReconcileAction &)
{
    // Told by the after-post or after-delete handler, with what the other computer did.
    if (TicketChangedElsewhere::IsRowChanged(error) && (dataset == QueryTicket || dataset == QueryTicketInbound)) {
        FChangedElsewhere = TicketChangedElsewhere::ReadOf(*dataset);
        return;
    }
    // A ticket save tells its own failure, once.
    if (DMDatabase && DMDatabase->ErrorsAreToldByCaller())
        return;
    Ui::MessageDlg(error.message(), Ui::MsgDlgType::Error, Ui::mbOK);
}

void TDMTicketsPrint::ActionPrintTicketLastExecute()
{
    try {
        DMReportCustomTicket->PrintLastTicket(macroValue(QueryTicket, "table_name"), true, 1);
    } catch (const std::exception &) {
        // Nothing to preview.
    }
}

void TDMTicketsPrint::ActionPrintTicketCurrentExecute()
{
    const QString table = macroValue(QueryTicket, "table_name");
    Data::Field *serialField = QueryTicket->isActive() ? QueryTicket->findField(QStringLiteral("serial_number")) : nullptr;
    const int serial = serialField && !QueryTicket->isEmpty() ? serialField->asInteger() : 0;
    Data::Dataset *printers = DMTicketPrinter->DataSourceTicketPrinter->dataSet();
    if (!printers || !printers->isActive() || printers->recordCount() < 2) {
        DMReportCustomTicket->PrintTicket(table, serial, true, 1);
        return;
    }
    const TPrinterChoice choice = ChoosePrinters(DMTicketPrinter->DataSourceTicketPrinter);
    if (!choice.accepted)
        return;
    const QStringList keys = choice.selected;
    if (keys.isEmpty())
        return;
    for (const QString &key : keys) {
        printers->locate(QStringLiteral("row_id"), key, Data::LocateOption::CaseInsensitive);
        DMReportCustomTicket->PrintTicket(table, serial, true, 1);
    }
    printers->first();
}

// The screen's own action of the same name asks for the number and prints through this module.
void TDMTicketsPrint::ActionPrintTicketByNumberExecute() {}

void TDMTicketsPrint::DataSourceTicketPrint_StateChange(Data::DataSource *) {}

void TDMTicketsPrint::ActionTotalsRefreshExecute()
{
    if (QueryTicket->isActive())
        refreshQuietly(QueryTicket);
}

void TDMTicketsPrint::QueryTicketAfterRefresh(Data::Dataset *dataset)
{
    if (!alerterActive())
        refreshPickLists();
    CalcTodaysTotals(dataset);
    FTicketChanges.Follow(*QueryTicket);
}

// The pick lists a store may add to (a new truck, a purchase order), read again in one go beside
// the window: just after a store another computer may hold their tables, or the ticket table the
// purchase orders come from. A list that cannot be read keeps its rows until its next reading.
void TDMTicketsPrint::refreshPickLists()
{
    QList<Data::Dataset *> lists;
    if (DMOrder)
        for (const QPointer<Data::DataSource> &list : {DMOrder->DataSourceCustomer, DMOrder->DataSourceMaterial, DMOrder->DataSourceHaulRateDistinct,
                                                       DMOrder->DataSourceZoneDistinct, DMOrder->DataSourceOrder})
            if (list && list->dataSet())
                lists << list->dataSet();
    Data::Dataset *trucks = DMTruck->DataSourceTruck->dataSet();
    const Data::Field *truckId = trucks && trucks->isActive() ? trucks->findField(QStringLiteral("truck_id")) : nullptr;
    const QVariant truck = truckId && !trucks->isEmpty() ? truckId->value() : QVariant();
    lists << trucks << QueryDistinctPurchaseOrder;
    try {
        RefreshListsBesideTheWindow(lists, QStringLiteral("Reading the trucks and orders again..."));
    } catch (const std::exception &) {
        // Read again after the next store.
    }
    if (!truck.isNull() && trucks->isActive())
        trucks->locate(QStringLiteral("truck_id"), truck, Data::LocateOption::CaseInsensitive);
}

void TDMTicketsPrint::raiseIfChangedElsewhere(Data::Dataset *dataset)
{
    const auto read = TicketChangedElsewhere::TakeRefused(FChangedElsewhere, *dataset);
    if (!read)
        return;
    for (Data::Query *list : {QueryTicketInbound, QueryTicket}) {
        try {
            refreshUnlessPending(list);
        } catch (const std::exception &) {
            // The list is read again at the next change of the ticket table.
        }
    }
    TicketChangedElsewhere::Raise(QueryTicketInbound->connection(), *read);
}

void TDMTicketsPrint::QueryTicketAfterPost(Data::Dataset *dataset)
{
    readListsAlongTheSave(dataset);
    const auto readAlongEnds = qScopeGuard([this] { endListsReadAlong(); });
    ApplyAndCommitUpdates(dataset, 0);
    raiseIfChangedElsewhere(dataset);
    if (alerterActive())
        return;
    ListsChangedBySave(dataset->updatesPending() ? QVariant() : dataset->fieldByName(QStringLiteral("serial_number"))->value());
}
