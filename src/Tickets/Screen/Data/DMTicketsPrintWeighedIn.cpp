// The weighed-in (incomplete) and scheduled tickets: a new row's defaults, the values worked out
// before a row is stored, the store and the refresh of both lists after it.
#include <QScopeGuard>
#include <QUuid>

#include "Database/DMDatabase.h"
#include "Database/SideSessionWork.h"
#include "Tickets/ModuleParts/TicketListsReadAlong.h"
#include "Database/Helpers/Dbhelpers.h"
#include "Database/Helpers/Fdhelpers.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Sys/Program/VdError.h"
#include "Tickets/Data/Writing/TicketSaveFailure.h"
#include "Tickets/Screen/Data/DMTicketsPrintPrivate.h"
#include "Database/Lookups/ShownWeightUnit.h"
#include "Tickets/Settings/WeighOutSettings.h"

using namespace TicketsPrint;

// Labels and settings are loaded under the module's folder name first; the unit step works on the
// labels, so it comes after them.
void TDMTicketsPrint::QueryTicketInboundAfterOpen(Data::Dataset *dataset)
{
    LoadFieldLabels(dataset, ModuleFolderName);
    LoadFieldSettings(dataset, ModuleFolderName);
    ShownWeightUnit(TWeighOutSettings::KeptDefaultTicketUnit()).NameStoredUnitInLabels(dataset);
    bindWeightHandlers(dataset);
}

// Fills a fresh row. The parent number -1 marks it as not complete: the store's after-post step
// counts only 0 and -2 as complete. The clock is read once, into ticket_date, and the two other
// time columns copy that value, so the three cannot differ by the moments between separate
// readings.
void TDMTicketsPrint::QueryTicketInboundAfterInsert(Data::Dataset *dataset)
{
    const auto column = [dataset](const char *name) { return dataset->fieldByName(QString::fromLatin1(name)); };
    column("parent_serial_number")->setAsInteger(-1);
    column("ticket_date")->setAsDateTime(QDateTime::currentDateTime());
    column("ticket_date_date")->setValue(column("ticket_date")->value());
    column("time_in")->setValue(column("ticket_date")->value());
    column("company_id")->setAsString(DefaultCompanyID);
    column("item_uom")->setAsString(DefaultInvoiceUnit);
    column("ticket_unit")->setAsString(DefaultTicketUnit);
    column("driver_on_scale")->setAsInteger(1);
    // The weigher comes from the current row of an open, non-empty list; otherwise the
    // connection's user name stands in, asked for with a null connection when there is no database
    // module.
    if (QueryWeighedBy->isActive() && !QueryWeighedBy->isEmpty())
        column("weighed_by")->setValue(QueryWeighedBy->fieldByName(QStringLiteral("weighed_by"))->value());
    else
        column("weighed_by")->setAsString(GetConnectionUserName(DMDatabase ? DMDatabase->GetConnection() : nullptr));
}

// Gives the row its identifier once: a row that already has one keeps it through later edits. The
// exception for a missing identifier leaves before the weights are worked out.
void TDMTicketsPrint::QueryTicketInboundBeforePost(Data::Dataset *dataset)
{
    Data::Field *uuid = dataset->fieldByName(QStringLiteral("ml_uuid"));
    if (uuid->isNull() || uuid->asString().isEmpty()) {
        // Without a database module the variant is empty, and its text is too, so that case ends
        // in the same error as a database that returned nothing.
        const QVariant made = DMDatabase ? DMDatabase->NewGuid() : QVariant();
        if (made.toString().isEmpty())
            throw VdError(QStringLiteral("The database gave no identifier for the weighed-in ticket; the ticket cannot be saved."));
        const Data::Connection *connection = QueryTicketInbound->connection();
        // SQL Server gets the identifier as a QUuid value; the other engines get it just as the
        // database module returned it.
        if (connection && connection->rdbmsKind() == Data::Engine::MSSQL)
            uuid->setValue(QUuid::fromString(made.toString()));
        else
            uuid->setValue(made);
    }
    WeightFieldChange(dataset->fieldByName(QStringLiteral("tare")));
}

void TDMTicketsPrint::QueryTicketInboundAfterPost(Data::Dataset *dataset)
{
    QString message, code;
    // The read-along is set up before the updates are applied, and the guard ends it on each way
    // out, the exceptions below included.
    readListsAlongTheSave(dataset);
    const auto readAlongEnds = qScopeGuard([this] { endListsReadAlong(); });
    ApplyAndCommitUpdates(dataset, 0, &message, &code);
    raiseIfChangedElsewhere(dataset);
    // A change the database refused is no stored ticket: nothing may print it. The engine's
    // reason comes with it, as the save's caller tells it once.
    if (dataset->updatesPending())
        throw TicketSaveFailure::NotSavedError(
            TicketSaveFailure::NotSavedText(message.isEmpty() ? QStringLiteral("The database did not store it.") : message, code,
                                            QueryTicketInbound->connection()) +
            QStringLiteral("\n\nThe weighed-in ticket is kept in the list until it can be saved."));
    // Reached only when no update is pending, so a refused ticket never becomes the last serial
    // number.
    LastSerialNumber = dataset->fieldByName(QStringLiteral("serial_number"))->asInteger();
    if (DMDatabase && DMDatabase->IsEventAlerterActive())
        return;
    // A completion is stored complete: it leaves the weighed-in list unread.
    const Data::Field *parent = dataset->findField(QStringLiteral("parent_serial_number"));
    // Parent 0 or -2 gives true; -1, the default of a new row, gives false, as does a null or a
    // missing column.
    const bool complete = parent && !parent->isNull() && (parent->asInteger() == 0 || parent->asInteger() == -2);
    ListsChangedBySave(dataset->fieldByName(QStringLiteral("serial_number"))->value(), complete);
}

// The row is noted while the dataset still stands on it; after the deletion its values could no
// longer be read there.
void TDMTicketsPrint::QueryTicketInboundBeforeDelete(Data::Dataset *dataset)
{
    FDeletingInbound = TicketRowSave::BeingDeleted(*dataset);
}

// The deletion goes beside the window, as a save does, and the lists read again in its own work
// before the commit: the deleted ticket leaves them, with what other computers changed meanwhile.
void TDMTicketsPrint::QueryTicketInboundAfterDelete(Data::Dataset *dataset)
{
    // The exchange empties the member as it takes the note, so a later deletion cannot pick up
    // this ticket's values.
    const TicketRowSave::Deleting ticket = std::exchange(FDeletingInbound, {});
    std::shared_ptr<TicketListsReadAlong> along;
    const bool events = DMDatabase && DMDatabase->IsEventAlerterActive();
    // Reading along is set up only when no event alerter is active, no earlier saved tickets are
    // waiting for the lists and the ticket list is open. Otherwise the pointer stays null and an
    // empty function is passed to the removal.
    if (!events && FSavedSerialNumbers.isEmpty() && !FSavedListsWhole && QueryTicket->isActive()) {
        TicketListsReadAlong::Lists lists;
        for (Data::Query *list : {QueryTicketInbound, QueryTicket})
            if (list->isActive())
                lists.emplace_back(list, &savedTicketRowsOf(list));
        along = TicketListsReadAlong::ForTheWork(QueryTicketInbound->connection(), FTicketChanges, lists);
    }
    // The member shares the reader for the length of the removal; the local pointer keeps it alive
    // for the question asked of it afterwards.
    FListsReadAlong = along;
    const auto readAlongEnds = qScopeGuard([this] { endListsReadAlong(); });
    TicketRowSave::Remove(dataset, ticket, [&] { raiseIfChangedElsewhere(dataset); }, along ? along->Reading() : std::function<void(TSideWork &)>());
    if (events || dataset->updatesPending())
        return;
    // Lists already read within the deletion's work need only be told of the serial number. If
    // that reading did not happen, both are refreshed here instead.
    if (along && along->WasRead()) {
        ListsChangedBySave(ticket.SerialNumber);
        return;
    }
    refreshUnlessPending(QueryTicketInbound);
    refreshUnlessPending(QueryTicket);
}
