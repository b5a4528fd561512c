/*
 * Writes what was gathered at a weighing under the serial number of its stored ticket, or, for a
 * signature, under the truck that takes it. Parts that are empty are skipped, and a weighed-in
 * load that can no longer be marked ends Store with an exception.
 */
#include "Tickets/Data/Writing/TicketCompanionRows.h"

#include <QDateTime>

#include "MasterData/Modules/DMTruck.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Sys/Program/VdError.h"
#include "Tickets/Data/Writing/TicketDriverSignature.h"
#include "Tickets/Tables/TicketTableFamily.h"

namespace {

// The {IF} parts add the "dba" owner on ASA and MSSQL alone: ticket_container becomes
// "dba"."ticket_container" there and plain "ticket_container" elsewhere.
QString qualified(const QString &table)
{
    return QStringLiteral("{IF ASA}\"dba\".{FI}{IF MSSQL}\"dba\".{FI}\"%1\"").arg(table);
}

} // namespace

void TTicketCompanionRows::Store(Data::Connection &connection, const QString &tableName, int serialNumber) const
{
    TicketTableFamily::CheckTableName(tableName);
    if (!Signature.isEmpty()) {
        if (SignatureTruck > 0)
            UpdateTruckDriverSignature(connection, SignatureTruck, Signature);
        else
            TicketDriverSignature::Store(&connection, tableName, serialNumber, Signature);
    }
    if (!Snapshots.isEmpty()) {
        // Taken once, so all snapshots of a weighing carry the same time.
        const QDateTime created = QDateTime::currentDateTime();
        const QString insert = QStringLiteral("INSERT INTO %1 (serial_number, mime_type, attachment_data, created) "
                                              "VALUES (:serial_number, 'image/jpeg', :attachment_data, :created)")
                                   .arg(qualified(tableName + QStringLiteral("_attachment")));
        for (const QByteArray &picture : Snapshots)
            connection.execSQL(insert, {serialNumber, picture, created});
    }
    const QString container = QStringLiteral("INSERT INTO %1 (serial_number, description, tare, qty) "
                                             "VALUES (:serial_number, :description, :tare, :qty)")
                                  .arg(qualified(tableName + QStringLiteral("_container")));
    for (const Container &line : Containers)
        connection.execSQL(container, {serialNumber, line.Description, line.Tare, line.Quantity});
    if (WeighedInLoad.isValid()) {
        // The IS NULL test and the row count claim the load together: a load that already has a
        // serial number matches no row, the count is 0 and Store throws.
        const QString mark = QStringLiteral("UPDATE %1 SET serial_number = :serial_number WHERE row_id = :row_id AND serial_number IS NULL")
                                 .arg(qualified(TicketTableFamily::WeighedInTableName));
        if (connection.execSQL(mark, {serialNumber, WeighedInLoad}) != 1)
            throw VdError(QStringLiteral("The weighed-in load is no longer in the list: another computer weighed it out."));
    }
}
