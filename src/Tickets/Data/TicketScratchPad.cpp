#include "Tickets/Data/TicketScratchPad.h"

#include <QPointer>
#include <utility>

#include "Database/FirstListReads.h"
#include "Database/Helpers/Fdhelpers.h"
#include "Database/Schema/TableFamily.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Sql/Query.h"

namespace {

constexpr auto ReadingText = "Making the new ticket ready...";
constexpr auto TicketTableProbeName = "QueryTicketTableForThePad";

// The pad's own statement over the ticket table its ticket is stored in, reading no row. On a
// server the pad reads a table of its own, which a hold of the ticket table (an upgrade altering
// it, a table lock) does not reach: without this read the operator would type the whole ticket
// and only then wait for the table at Save. On SQLite the held file keeps the pad itself closed.
// A name that names no table (a register row or setting anyone may write) is read by none: the
// screen opens all the same, and the ticket's store says what is wrong with it.
Data::Query *ticketTableRead(Data::Query &pad, const QString &ticketTable)
{
    const Data::Connection *connection = pad.connection();
    if (!TableFamily::IsValidTableName(ticketTable) || !connection || connection->rdbmsKind() == Data::Engine::SQLite)
        return nullptr;
    auto *read = pad.findChild<Data::Query *>(QLatin1String(TicketTableProbeName), Qt::FindDirectChildrenOnly);
    if (!read) {
        read = new Data::Query(&pad);
        read->setObjectName(QLatin1String(TicketTableProbeName));
        read->setSelectOnly(true);
    }
    read->close();
    read->setConnection(pad.connection());
    read->setSql(pad.sql());
    FindOrAddMacro(read, QStringLiteral("table_name")).setAsIdentifier(ticketTable);
    FindOrAddMacro(read, QStringLiteral("where_clause")).setAsRaw(QStringLiteral("WHERE 1 = 2"));
    return read;
}

bool openPad(Data::Query &pad, const QString &ticketTable, const QObject *screen, std::function<void()> onceOpen, TFirstListReads::Held held)
{
    if (pad.isActive())
        return true;
    const QPointer<const QObject> screenAlive(screen);
    const QPointer<Data::Query> padAlive(&pad);
    // Read again once free without a word: the hold was told when the screen opened.
    auto readAgain = [screenAlive, padAlive, ticketTable, onceOpen]() mutable {
        if (screenAlive && padAlive && openPad(*padAlive, ticketTable, screenAlive, onceOpen, TFirstListReads::Held::Quiet) && onceOpen)
            onceOpen();
    };
    if (Data::Query *tableRead = ticketTableRead(pad, ticketTable)) {
        // Watched by itself while held: once free it reads the pad as well.
        if (!TFirstListReads(held).Open(*tableRead, QString::fromLatin1(ReadingText), readAgain))
            return false;
        tableRead->close();
    }
    return TFirstListReads(held).Open(pad, QString::fromLatin1(ReadingText), std::move(readAgain));
}

} // namespace

bool OpenTicketScratchPad(Data::Query &pad, const QString &ticketTable, const QObject *screen, std::function<void()> onceOpen)
{
    return openPad(pad, ticketTable, screen, std::move(onceOpen), TFirstListReads::Held::Told);
}

bool TicketScratchPadWaits(const Data::Query &pad)
{
    if (TFirstListReads::LeftClosed(pad))
        return true;
    const auto *tableRead = pad.findChild<const Data::Query *>(QLatin1String(TicketTableProbeName), Qt::FindDirectChildrenOnly);
    return !pad.isActive() && tableRead && TFirstListReads::LeftClosed(*tableRead);
}
