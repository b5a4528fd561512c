#include "Tickets/Data/Writing/TicketSerialByUuid.h"

#include <QUuid>

#include "Database/ReadsAhead.h"
#include "Database/RowsReadAlong.h"
#include "Database/SideSessionWork.h"
#include "Platform/Data/Dataset/DataError.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Sys/Program/VdError.h"
#include "Tickets/Tables/TicketTableFamily.h"

namespace {

// SQL Anywhere and SQL Server keep the tables in schema "dba"; PostgreSQL compares a uuid column,
// so the text is converted there (the escape is a plain comparison on the other engines).
const QString serialByUuidSql = QStringLiteral(
    "SELECT serial_number FROM {IF ASA}\"dba\".{FI}{IF MSSQL}\"dba\".{FI}\"&table_name\" WHERE ml_uuid = { fn CONVERT(:ml_uuid, uuid) }");

const QString ticketNumberBySerialSql = QStringLiteral(
    "SELECT \"ticket_number\" FROM {IF ASA}\"dba\".{FI}{IF MSSQL}\"dba\".{FI}\"&table_name\" WHERE \"serial_number\" = :serial_number");

} // namespace

int ReadSerialNumberByUuid(Data::Connection *connection, const QString &tableName, const QVariant &uuid)
{
    TicketTableFamily::CheckTableName(tableName);
    if (!connection)
        throw VdError(QStringLiteral("There is no database connection."));
    const QString text = uuid.toString();
    if (text.isEmpty())
        throw VdError(QStringLiteral("The ticket has no identifier, so it cannot be found again in %1.").arg(tableName));
    Data::Query query;
    query.setObjectName(QStringLiteral("QuerySerialNumberByUuid"));
    query.updateOptions().readOnly = true;
    query.setConnection(connection);
    query.setSql(serialByUuidSql);
    query.macroByName(QStringLiteral("table_name")).setAsIdentifier(tableName);
    // SQL Server keeps the identifier as a GUID, the other engines as its text.
    if (connection->rdbmsKind() == Data::Engine::MSSQL)
        query.paramByName(QStringLiteral("ml_uuid")).setValue(QVariant::fromValue(QUuid::fromString(text)));
    else
        query.paramByName(QStringLiteral("ml_uuid")).setValue(text);
    query.open();
    const int rows = query.recordCount();
    const int serial = rows == 1 ? query.fields().at(0)->asInteger() : 0;
    query.close();
    if (rows != 1)
        throw VdError(QStringLiteral("%1 rows of %2 have the identifier of the saved ticket; exactly one was expected.").arg(rows).arg(tableName));
    return serial;
}

QVariant ReadTicketNumberBySerial(Data::Connection *connection, const QString &tableName, int serialNumber)
{
    TicketTableFamily::CheckTableName(tableName);
    if (!connection)
        throw VdError(QStringLiteral("There is no database connection."));
    Data::Query query;
    query.setObjectName(QStringLiteral("QueryTicketNumberBySerial"));
    query.updateOptions().readOnly = true;
    query.setConnection(connection);
    query.setSql(ticketNumberBySerialSql);
    query.macroByName(QStringLiteral("table_name")).setAsIdentifier(tableName);
    query.paramByName(QStringLiteral("serial_number")).setValue(serialNumber);
    query.open();
    const QVariant number = query.isEmpty() ? QVariant() : query.fields().at(0)->value();
    query.close();
    return number;
}

namespace {

// The number's read as one value of a trip read ahead: the serial number is a whole number, written
// in the statement.
QString ticketNumberValueSql(const QString &tableName, int serialNumber)
{
    return QStringLiteral("SELECT \"ticket_number\" FROM {IF ASA}\"dba\".{FI}{IF MSSQL}\"dba\".{FI}\"%1\" WHERE \"serial_number\" = %2")
        .arg(tableName)
        .arg(serialNumber);
}

} // namespace

void ReadAheadOfTicketNumber(TReadsAhead &ahead, const QString &tableName, int serialNumber)
{
    TicketTableFamily::CheckTableName(tableName);
    ahead.AddValue(ticketNumberValueSql(tableName, serialNumber));
}

QVariant ReadTicketNumberBesideTheWindow(Data::Connection &program, const QString &tableName, int serialNumber, int showAfterMs)
{
    TicketTableFamily::CheckTableName(tableName);
    if (const std::optional<QVariant> ahead = TReadsAhead::ValueOf(ticketNumberValueSql(tableName, serialNumber)))
        return ahead->isValid() ? *ahead : QVariant();
    if (!ReadsGoBeside(program))
        return ReadTicketNumberBySerial(&program, tableName, serialNumber);
    QVariant number;
    if (!ReadBesideTheWindow(program, QStringLiteral("Reading"), QStringLiteral("Reading the ticket..."),
                             [&](TSideWork &work) { number = ReadTicketNumberBySerial(&work.Connection, tableName, serialNumber); }, showAfterMs))
        throw Data::AbortError();
    return number;
}

int GetTicketNumberBySerial(Data::Connection *connection, const QString &tableName, int serialNumber)
{
    const QVariant found = ReadTicketNumberBySerial(connection, tableName, serialNumber);
    bool ok = false;
    const int number = found.isNull() ? 0 : found.toInt(&ok);
    if (!ok)
        throw VdError(QStringLiteral("Ticket %1 of %2 has no ticket number.").arg(serialNumber).arg(tableName));
    return number;
}
