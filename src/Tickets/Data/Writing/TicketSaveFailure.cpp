#include "Tickets/Data/Writing/TicketSaveFailure.h"

#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Dataset/DataError.h"

namespace TicketSaveFailure {

namespace {

const QString ServerGoneText = QStringLiteral(
    "The ticket was not saved: the connection to the database server was lost. Vendrel is reconnecting; save the ticket again "
    "once the connection is back.");
const QString NotConnectedText =
    QStringLiteral("The ticket was not saved: Vendrel is not connected to the database. Log in, then save the ticket again.");
const QString DiskFullText = QStringLiteral(
    "The ticket was not saved: the disk of the database is full. Free some space on it, then save the ticket again.");

} // namespace

QString NotSavedText(const QString &message, const QString &nativeCode, const Data::Connection *connection)
{
    if (connection && !connection->isConnected())
        return NotConnectedText;
    // The program's own session lost, or the one beside the window the save went over, which the
    // server ended under it: nothing of the ticket is stored either way.
    if (connection && (connection->isSessionLost() || connection->dialect().isSessionEnded(nativeCode, message)))
        return ServerGoneText;
    if (connection && connection->dialect().isDiskFull(nativeCode))
        return DiskFullText;
    return QStringLiteral("The ticket was not saved:\n\n%1").arg(message);
}

QString NotSavedText(const std::exception &error, const Data::Connection *connection)
{
    if (const auto *told = dynamic_cast<const NotSavedError *>(&error))
        return told->message();
    const auto *dbError = dynamic_cast<const Data::DbError *>(&error);
    if (dbError && dbError->kind() == Data::DbError::Kind::ConnectionLost && (!connection || connection->isConnected()))
        return ServerGoneText;
    return NotSavedText(QString::fromUtf8(error.what()), dbError ? dbError->nativeCode() : QString(), connection);
}

bool IsConnectionLost(const std::exception &error, const Data::Connection *connection)
{
    if (const auto *dbError = dynamic_cast<const Data::DbError *>(&error); dbError && dbError->kind() == Data::DbError::Kind::ConnectionLost)
        return true;
    if (connection && (!connection->isConnected() || connection->isSessionLost()))
        return true;
    // Told in words already: those of a lost or missing connection.
    const auto *told = dynamic_cast<const NotSavedError *>(&error);
    return told && (told->message().startsWith(ServerGoneText) || told->message().startsWith(NotConnectedText));
}

QString WeighingOf(const QString &weighing, const QString &truck)
{
    if (weighing.isEmpty())
        return QStringLiteral("The ticket");
    return truck.trimmed().isEmpty() ? QStringLiteral("The %1").arg(weighing) : QStringLiteral("The %1 of truck %2").arg(weighing, truck.trimmed());
}

QString InUseText(const QString &weighing, const QString &truck)
{
    return WeighingOf(weighing, truck) + QStringLiteral(" could not be saved: another computer is using the ticket (a ticket being changed, "
                                                         "or a report that is still running). Nothing was saved. The entries are kept; "
                                                         "save again once it is done.");
}

QString ConnectionLostText(const QString &weighing, const QString &truck)
{
    return WeighingOf(weighing, truck) + QStringLiteral(" was not saved: the database connection was lost. The entries are kept; save again once the "
                                 "connection is back.");
}

} // namespace TicketSaveFailure
