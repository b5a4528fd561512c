#include "Tickets/Data/Writing/TicketTransaction.h"

#include "Platform/Data/Sql/Connection.h"
#include "Platform/Sys/Program/VdError.h"

namespace {

std::function<void()> &companionRowsHook()
{
    static std::function<void()> hook;
    return hook;
}

} // namespace

TTicketTransaction::TTicketTransaction(Data::Connection *connection) : FConnection(connection)
{
    if (!FConnection)
        throw VdError(QStringLiteral("There is no database connection."));
    FConnection->startTransaction();
    FDepth = FConnection->transactionDepth();
    FOpen = true;
}

TTicketTransaction::~TTicketTransaction()
{
    try {
        Rollback();
    } catch (...) {
        // The session is gone with its transaction: nothing of it was stored.
    }
}

void TTicketTransaction::Commit()
{
    if (!FOpen)
        return;
    FOpen = false;
    FConnection->commit();
}

void TTicketTransaction::Rollback()
{
    if (!FOpen)
        return;
    FOpen = false;
    // A lost session has already ended the transaction.
    if (FConnection->inTransaction() && FConnection->transactionDepth() >= FDepth)
        FConnection->rollback();
}

void TTicketTransaction::SetCompanionRowsHook(std::function<void()> hook)
{
    companionRowsHook() = std::move(hook);
}

void TTicketTransaction::BeforeCompanionRows()
{
    if (companionRowsHook())
        companionRowsHook()();
}
