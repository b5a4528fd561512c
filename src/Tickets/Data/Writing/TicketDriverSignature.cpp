/*
 * Takes a driver's signature from the pad as a PNG in the ticket row, and stores signatures under
 * a ticket or a truck. Capture only fills the field; Store replaces a ticket's signature by SQL,
 * while SaveDriverSignature asks TruckTakingSignature who keeps the drawing and then updates the
 * truck or appends a row through the query it is given.
 */
#include "Tickets/Data/Writing/TicketDriverSignature.h"

#include <QBuffer>
#include <QPainter>

#include "MasterData/Modules/DMTruck.h"
#include "Media/SignatureCapture.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Sql/Query.h"
#include "Tickets/Data/Writing/TicketInsert.h"
#include "Tickets/Tables/TicketTableFamily.h"

namespace TicketDriverSignature {

namespace {

qint64 wholeOrZero(const Data::Field *field)
{
    return field->isNull() ? 0 : qint64(field->asInteger());
}

} // namespace

bool Capture(Data::Dataset *ticket)
{
    if (!IsSigCtlInstalled() || !ticket || !ticket->isActive())
        return false;
    if (ticket->state() == Data::DatasetState::Browse)
        ticket->edit();
    // Tested again after edit(), since the field is to be set only in these two states. A later
    // return of false, as on a cancel, leaves the row in edit state for the caller.
    if (ticket->state() != Data::DatasetState::Edit && ticket->state() != Data::DatasetState::Insert)
        return false;
    // A null weight counts as 0: tare 7000 and net null show "Weight: 7000".
    const qint64 weight = wholeOrZero(ticket->fieldByName(QStringLiteral("ticket_tare"))) + wholeOrZero(ticket->fieldByName(QStringLiteral("ticket_net")));
    Data::Field *signature = ticket->fieldByName(QStringLiteral("image_driver_signature"));
    TSignatureCapture capture;
    if (!capture.SigCtl1 || capture.SigCtl1->Capture(QStringLiteral("Signature"), QStringLiteral("Weight: ") + QString::number(weight)) != TSignaturePad::CaptureOk)
        return false;
    const QImage picture = capture.SigCtl1->Picture(TSignatureRendering());
    // A pad that reports a signing but renders none stores nothing.
    if (picture.isNull() || signature->dataType() != Data::FieldType::Blob)
        return false;
    QImage bitmap(picture.size(), QImage::Format_RGB32);
    {
        // The inner block ends the painter before the bitmap is saved.
        QPainter painter(&bitmap);
        painter.drawImage(0, 0, picture);
    }
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    bitmap.save(&png, "PNG");
    signature->setValue(png.data());
    return true;
}

void Store(Data::Connection *connection, const QString &ticketTable, int serialNumber, const QVariant &picture)
{
    TicketTableFamily::CheckTableName(ticketTable);
    const QString table = TicketTableFamily::SignatureTableName(ticketTable);
    const QString qualified = QStringLiteral("{IF ASA}\"dba\".{FI}{IF MSSQL}\"dba\".{FI}\"%1\"").arg(table);
    connection->startTransaction();
    try {
        // Deleting first clears what the ticket had, so a new picture replaces it and an empty one
        // is a plain removal.
        connection->execSQL(QStringLiteral("DELETE FROM %1 WHERE serial_number = :serial_number").arg(qualified), {serialNumber});
        if (!picture.isNull() && !picture.toByteArray().isEmpty())
            connection->execSQL(QStringLiteral("INSERT INTO %1 (serial_number, image_driver_signature) VALUES (:serial_number, :picture)").arg(qualified),
                                {serialNumber, picture.toByteArray()});
        connection->commit();
    } catch (...) {
        // A failed statement or commit may already have ended the transaction, so the rollback
        // asks first; the original error is thrown on.
        if (connection->inTransaction())
            connection->rollback();
        throw;
    }
}

int TruckTakingSignature(TDMTruck *trucks, const Data::Dataset *truckRow)
{
    const Data::Field *uses = truckRow ? truckRow->findField(QStringLiteral("use_image_driver_signature")) : nullptr;
    if (!uses || uses->asInteger() == 0 || !trucks)
        return 0;
    // The row with is_null must be loaded: a closed or empty dataset gives 0 and the ticket keeps
    // the signature. With the truck's use flag 1, is_null 1 and row_id 12 the result is 12; with
    // is_null 0 it is 0.
    const Data::Dataset *missing = trucks->DataSourceDriverSignatureNull->dataSet();
    const Data::Field *isNull = missing && missing->isActive() && !missing->isEmpty() ? missing->findField(QStringLiteral("is_null")) : nullptr;
    return isNull && isNull->asInteger() != 0 ? truckRow->findField(QStringLiteral("row_id"))->asInteger() : 0;
}

// False has two meanings: the ticket took the signature, or there was no device or query and
// nothing was stored.
bool SaveDriverSignature(TDMTruck *trucks, Data::Dataset *truckRow, Data::Query *rows, int serialNumber, const QString &tableName,
                         QIODevice *signatureJpeg)
{
    if (!signatureJpeg || !rows)
        return false;
    // Rewound, as the device may stand at its end after the drawing was written.
    signatureJpeg->seek(0);
    const QByteArray picture = signatureJpeg->readAll();
    if (const int truck = TruckTakingSignature(trucks, truckRow)) {
        QBuffer stream;
        stream.setData(picture);
        stream.open(QIODevice::ReadOnly);
        UpdateTruckDriverSignature(truck, stream);
        trucks->RefreshDriverSignatureList();
        return true;
    }
    TicketTableFamily::CheckTableName(tableName);
    rows->close();
    rows->macroByName(QStringLiteral("table_name_image_driver_signature")).setAsIdentifier(tableName + QStringLiteral("_image_driver_signature"));
    // Opened without rows: the query serves only to append the new one.
    rows->macroByName(QStringLiteral("where_clause")).setAsRaw(QStringLiteral("WHERE 1 = 2"));
    rows->open();
    rows->append();
    rows->fieldByName(QStringLiteral("serial_number"))->setAsInteger(serialNumber);
    rows->fieldByName(QStringLiteral("image_driver_signature"))->setValue(picture);
    TicketInsert::PostAndApply(rows);
    rows->close();
    return false;
}

} // namespace TicketDriverSignature
