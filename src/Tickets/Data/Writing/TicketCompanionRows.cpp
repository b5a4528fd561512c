#include "Tickets/Data/Writing/TicketCompanionRows.h"

#include <QDateTime>

#include "MasterData/Modules/DMTruck.h"
#include "Platform/Data/Sql/Connection.h"
#include "Tickets/Data/Writing/TicketDriverSignature.h"
#include "Tickets/Tables/TicketTableFamily.h"

namespace {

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
}
