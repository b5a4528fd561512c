#include "Tickets/Data/TicketDriverSignature.h"

#include <QBuffer>
#include <QPainter>

#include "Media/FrameSigCapture.h"
#include "Platform/Data/Connection.h"
#include "Platform/Data/Dataset.h"
#include "Platform/Data/Field.h"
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
    if (ticket->state() != Data::DatasetState::Edit && ticket->state() != Data::DatasetState::Insert)
        return false;
    const qint64 weight = wholeOrZero(ticket->fieldByName(QStringLiteral("ticket_tare"))) + wholeOrZero(ticket->fieldByName(QStringLiteral("ticket_net")));
    Data::Field *signature = ticket->fieldByName(QStringLiteral("image_driver_signature"));
    TFrameSigCapture frame;
    if (!frame.SigCtl1 || frame.SigCtl1->Capture(QStringLiteral("Signature"), QStringLiteral("Weight: ") + QString::number(weight)) != TSignaturePad::CaptureOk)
        return false;
    const QImage picture = frame.SigCtl1->Picture(TSignatureRendering());
    // A pad that reports a signing but renders none stores nothing.
    if (picture.isNull() || signature->dataType() != Data::FieldType::Blob)
        return false;
    QImage bitmap(picture.size(), QImage::Format_RGB32);
    {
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
        connection->execSQL(QStringLiteral("DELETE FROM %1 WHERE serial_number = :serial_number").arg(qualified), {serialNumber});
        if (!picture.isNull() && !picture.toByteArray().isEmpty())
            connection->execSQL(QStringLiteral("INSERT INTO %1 (serial_number, image_driver_signature) VALUES (:serial_number, :picture)").arg(qualified),
                                {serialNumber, picture.toByteArray()});
        connection->commit();
    } catch (...) {
        if (connection->inTransaction())
            connection->rollback();
        throw;
    }
}

} // namespace TicketDriverSignature
