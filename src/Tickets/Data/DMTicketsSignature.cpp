// The driver's signature of a ticket, captured on the signature pad.
#include <QBuffer>
#include <QPainter>

#include "Media/FrameSigCapture.h"
#include "Platform/Data/Query.h"
#include "Platform/Ui/EditRepository.h"
#include "Tickets/Data/DMTickets.h"
#include "Tickets/Tables/TicketTableFamily.h"

namespace {

qint64 wholeOrZero(const Data::Field *field)
{
    return field->isNull() ? 0 : qint64(field->asInteger());
}

} // namespace

void TDMTickets::createSignatureEditor()
{
    cxEditRepositoryTicketImageDriverSignature =
        cxEditRepositoryTicket->createItem(Ui::EditRepositoryItem::Kind::Image, QStringLiteral("cxEditRepositoryTicketImageDriverSignature"));
    cxEditRepositoryTicketImageDriverSignature->immediatePost = true;
    cxEditRepositoryTicketImageDriverSignature->customCommands = {QStringLiteral("Capture...")};
    connect(cxEditRepositoryTicketImageDriverSignature, &Ui::EditRepositoryItem::customClick, this,
            [this](QWidget *editor, int) { cxEditRepositoryTicketImageDriverSignaturePropertiesCustomClick(editor); });
}

void TDMTickets::cxEditRepositoryTicketImageDriverSignaturePropertiesCustomClick(QWidget *)
{
    if (!IsSigCtlInstalled())
        return;
    if (QueryTicket->state() == Data::DatasetState::Browse)
        QueryTicket->edit();
    if (QueryTicket->state() != Data::DatasetState::Edit && QueryTicket->state() != Data::DatasetState::Insert)
        return;
    const qint64 weight = wholeOrZero(QueryTicket->fieldByName(QStringLiteral("ticket_tare")))
                          + wholeOrZero(QueryTicket->fieldByName(QStringLiteral("ticket_net")));
    Data::Field *signature = QueryTicket->fieldByName(QStringLiteral("image_driver_signature"));
    TFrameSigCapture frame;
    if (!frame.SigCtl1 || frame.SigCtl1->Capture(QStringLiteral("Signature"), QStringLiteral("Weight: ") + QString::number(weight)) != TSignaturePad::CaptureOk)
        return;
    const QImage picture = frame.SigCtl1->Picture(TSignatureRendering());
    // A pad that reports a signing but renders none stores nothing.
    if (picture.isNull() || signature->dataType() != Data::FieldType::Blob)
        return;
    QImage bitmap(picture.size(), QImage::Format_RGB32);
    {
        QPainter painter(&bitmap);
        painter.drawImage(0, 0, picture);
    }
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    bitmap.save(&png, "PNG");
    signature->setValue(png.data());
}

void TDMTickets::storeDriverSignature(int serialNumber, const QVariant &picture)
{
    TicketTableFamily::CheckTableName(tableName());
    const QString table = TicketTableFamily::SignatureTableName(tableName());
    Data::Connection *connection = QueryTicket->connection();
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
