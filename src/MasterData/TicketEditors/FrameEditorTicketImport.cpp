// What the ticket editor does around a file import: every row is appended, and afterwards the
// table's ticket states, next ticket number and serial counters are put right.
#include <QAction>

#include "Accounting/DMImportExport.h"
#include "Database/DMDatabase.h"
#include "Database/Helpers/Dbhelpers.h"
#include "MasterData/TicketEditors/FrameEditorTicket.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Sql/Query.h"
#include "Tickets/Tables/TicketTableFamily.h"
#include "Tickets/Filter/FrameTicketDateFilter.h"

namespace {

constexpr const char *scriptFolder = "FrameEditorTicket";

// A statement of the fix-ups on the shared connection, its table names given as identifiers.
void prepare(Data::Query &query, const QString &script)
{
    query.setConnection(DMDatabase->GetConnection());
    LoadQuerySQLFromFile(&query, QString::fromLatin1(scriptFolder), script);
}

QString deletedTableOf(const QString &table)
{
    return table + QStringLiteral("_deleted");
}

} // namespace

void TFrameEditorTicket::ActionBeforeImport_Execute()
{
    // Imported rows are new tickets: none may overwrite a ticket that is already stored.
    FImportExport->ImportMode = Data::BatchMoveMode::AlwaysInsert;
}

void TFrameEditorTicket::ActionAfterImport_Execute()
{
    const QString table = FDMTickets->QueryTicket->macroByName(QStringLiteral("table_name")).value();
    TicketTableFamily::CheckTableName(table);
    markImportedTicketsComplete(table);
    if (FDMTickets->QueryTicket->isActive())
        FDMTickets->QueryTicket->refresh();
    setNextTicketNumber(table);
    raiseSerialCounters(table);
    FFrameTicketDateFilter->SelectFirstOrLastDay(true);
}

void TFrameEditorTicket::markImportedTicketsComplete(const QString &table)
{
    Data::Query query;
    prepare(query, QStringLiteral("ImportTicketStates.sql"));
    query.macroByName(QStringLiteral("table_name")).setAsIdentifier(table);
    query.execute();
}

void TFrameEditorTicket::setNextTicketNumber(const QString &table)
{
    Data::Query query;
    prepare(query, QStringLiteral("ImportNextTicketNumber.sql"));
    query.macroByName(QStringLiteral("table_name")).setAsIdentifier(table);
    query.paramByName(QStringLiteral("register_table")).setValue(table);
    query.execute();
}

// The engines that keep a serial counter apart from the rows have a script for it; on the
// others an explicit serial number already moves the counter on.
void TFrameEditorTicket::raiseSerialCounters(const QString &table)
{
    const Data::Engine engine = DMDatabase->GetConnection()->rdbmsKind();
    if (engine != Data::Engine::PostgreSQL && engine != Data::Engine::SQLite)
        return;
    for (const auto &[counted, other] : {std::pair{table, deletedTableOf(table)}, std::pair{deletedTableOf(table), table}}) {
        Data::Query raise;
        prepare(raise, QStringLiteral("ImportSerialCounter.sql"));
        raise.macroByName(QStringLiteral("table_name")).setAsIdentifier(counted);
        raise.macroByName(QStringLiteral("other_table")).setAsIdentifier(other);
        if (engine == Data::Engine::PostgreSQL) {
            Data::Query sequence;
            prepare(sequence, QStringLiteral("ImportSerialSequence.sql"));
            sequence.setSelectOnly(true);
            sequence.paramByName(QStringLiteral("quoted_table")).setValue(QStringLiteral("\"%1\"").arg(counted));
            sequence.open();
            const QVariant name = sequence.fields().isEmpty() ? QVariant() : sequence.fields().first()->value();
            sequence.close();
            if (name.isNull() || name.toString().isEmpty())
                continue;
            // setval writes: the statement runs as a command, its result unread.
            raise.paramByName(QStringLiteral("sequence_name")).setValue(name.toString());
        } else {
            raise.paramByName(QStringLiteral("counted_table")).setValue(counted);
        }
        raise.execute();
    }
}
