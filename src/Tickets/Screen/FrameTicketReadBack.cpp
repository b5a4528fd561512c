// After a ticket row is written: it is found again by its identifier, and its companion rows
// (driver signature, camera snapshots, containers) are written beside it.
#include <QBuffer>
#include <QDateTime>
#include <QUuid>

#include "Database/DMDatabase.h"
#include "Database/Helpers/Fdhelpers.h"
#include "MasterData/Modules/DMTruck.h"
#include "Media/Screens/FormIPCamera.h"
#include "Platform/Data/Connection.h"
#include "Platform/Data/DataSource.h"
#include "Platform/Data/Dataset.h"
#include "Platform/Data/Field.h"
#include "Platform/Data/MemTable.h"
#include "Platform/Data/Query.h"
#include "Platform/Sys/VdError.h"
#include "Tickets/PrintModules/DMTicketsPrint.h"
#include "Tickets/Screen/ContainerGrid.h"
#include "Tickets/Screen/FrameTicket.h"
#include "Tickets/Screen/FrameTicketParts.h"
#include "Tickets/Data/TicketSaveFailure.h"
#include "Tickets/Data/TicketSerialByUuid.h"
#include "Tickets/Tables/TicketTableFamily.h"

namespace {

Data::Connection *sharedConnection()
{
    if (!DMDatabase || !DMDatabase->GetConnection())
        throw VdError(QStringLiteral("There is no database connection."));
    return DMDatabase->GetConnection();
}

int integerResult(const QVariant &value, const QString &what)
{
    bool ok = false;
    const int result = value.isNull() ? 0 : value.toInt(&ok);
    if (!ok)
        throw VdError(what);
    return result;
}

} // namespace

namespace TicketInsert {

Data::Query *Begin(TDMTicketsPrint &module, const QString &tableName, Data::Dataset *scratchPad)
{
    TicketTableFamily::CheckTableName(tableName);
    Data::Query *row = module.QueryTicketInsert;
    row->close();
    row->macroByName(QStringLiteral("table_name")).setAsIdentifier(tableName);
    row->macroByName(QStringLiteral("where_clause")).setAsRaw(QStringLiteral("WHERE 1 = 2"));
    row->open();
    row->append();
    for (const Data::Field *column : scratchPad->fields())
        if (Data::Field *target = row->findField(column->fieldName()); target && !target->readOnly())
            target->setValue(column->value());
    return row;
}

QVariant NewUuid()
{
    const QVariant made = DMDatabase ? DMDatabase->NewGuid() : QVariant(QUuid::createUuid().toString(QUuid::WithoutBraces));
    if (sharedConnection()->rdbmsKind() == Data::Engine::MSSQL)
        return QVariant::fromValue(QUuid::fromString(made.toString()));
    return made;
}

void FillItemFromMaterial(Data::Query *row)
{
    if (sharedConnection()->rdbmsKind() != Data::Engine::SQLite)
        return;
    Data::Field *item = row->fieldByName(QStringLiteral("item"));
    if (item->isNull())
        item->setValue(row->fieldByName(QStringLiteral("material_code"))->value());
}

} // namespace TicketInsert

int TFrameTicket::GetSerialNumberByUuid(const QVariant &uuid, const QString &tableName)
{
    return ReadTicketSerialByUuid(sharedConnection(), tableName, uuid);
}

int TFrameTicket::GetTicketNumberBySerial(int serialNumber, const QString &tableName)
{
    const QVariant found = ReadTicketNumberBySerial(sharedConnection(), tableName, serialNumber);
    const QString missing = QStringLiteral("Ticket %1 of %2 has no ticket number.").arg(serialNumber).arg(tableName);
    if (found.isNull())
        throw VdError(missing);
    return integerResult(found, missing);
}

void TFrameTicket::SaveDriverSignature(int serialNumber, const QString &tableName, QIODevice *signatureJpeg)
{
    if (!signatureJpeg || !FDMTicketsPrint)
        return;
    signatureJpeg->seek(0);
    const QByteArray picture = signatureJpeg->readAll();
    Data::Dataset *truck = TicketTruckRow(*this);
    const Data::Field *uses = truck ? truck->findField(QStringLiteral("use_image_driver_signature")) : nullptr;
    if (uses && uses->asInteger() != 0 && FDMTicketsPrint->DMTruck) {
        Data::Dataset *missing = FDMTicketsPrint->DMTruck->DataSourceDriverSignatureNull->dataSet();
        const Data::Field *isNull = missing && missing->isActive() && !missing->isEmpty() ? missing->findField(QStringLiteral("is_null")) : nullptr;
        if (isNull && isNull->asInteger() != 0) {
            // The truck's first signature becomes its own; the ticket gets none.
            QBuffer stream;
            stream.setData(picture);
            stream.open(QIODevice::ReadOnly);
            UpdateTruckDriverSignature(truck->fieldByName(QStringLiteral("row_id"))->asInteger(), stream);
            missing->refresh();
            return;
        }
    }
    TicketTableFamily::CheckTableName(tableName);
    Data::Query *rows = FDMTicketsPrint->QueryImageDriverSignature;
    rows->close();
    rows->macroByName(QStringLiteral("table_name_image_driver_signature")).setAsIdentifier(tableName + QStringLiteral("_image_driver_signature"));
    rows->macroByName(QStringLiteral("where_clause")).setAsRaw(QStringLiteral("WHERE 1 = 2"));
    rows->open();
    rows->append();
    rows->fieldByName(QStringLiteral("serial_number"))->setAsInteger(serialNumber);
    rows->fieldByName(QStringLiteral("image_driver_signature"))->setValue(picture);
    TicketInsert::PostAndApply(rows);
    rows->close();
}

void TFrameTicket::SaveSnapshots(int serialNumber, int operation, const QString &tableName)
{
    // Snapshots come from the camera window; without it open there are none.
    if (!IPCameraForm || !FDMTicketsPrint)
        return;
    IPCameraForm->CaptureImages(operation, 1, 2);
    SnapshotsTaken = int(IPCameraForm->Images.size());
    if (IPCameraForm->Images.isEmpty())
        return;
    TicketTableFamily::CheckTableName(tableName);
    // A query of its own over the attachment query's text and connection: the attachment list
    // follows the ticket table of the list, the snapshots belong to the saved ticket's table.
    const Data::Query *list = FDMTicketsPrint->QueryTicketAttachment;
    Data::Query rows;
    rows.setObjectName(QStringLiteral("QuerySnapshots"));
    rows.setConnection(list->connection());
    rows.setSql(list->sql());
    rows.setCachedUpdates(true);
    rows.macroByName(QStringLiteral("table_name_attachment")).setAsIdentifier(tableName + QStringLiteral("_attachment"));
    rows.macroByName(QStringLiteral("where_clause")).setAsRaw(QStringLiteral("WHERE 1 = 2"));
    rows.open();
    const QDateTime created = QDateTime::currentDateTime();
    for (const QByteArray &picture : std::as_const(IPCameraForm->Images)) {
        rows.append();
        rows.fieldByName(QStringLiteral("serial_number"))->setAsInteger(serialNumber);
        rows.fieldByName(QStringLiteral("mime_type"))->setAsString(QStringLiteral("image/jpeg"));
        rows.fieldByName(QStringLiteral("attachment_data"))->setValue(picture);
        if (Data::Field *stamp = rows.findField(QStringLiteral("created")))
            stamp->setAsDateTime(created);
        TicketInsert::PostAndApply(&rows);
    }
    rows.close();
}

void TFrameTicket::SaveContainers(int serialNumber, const QString &tableName)
{
    if (!cxGridContainer || cxGridContainer->Lines().isEmpty() || !FDMTicketsPrint)
        return;
    CopyContainerGrid();
    TicketTableFamily::CheckTableName(tableName);
    Data::Query *rows = FDMTicketsPrint->QueryTicketContainer;
    rows->close();
    rows->macroByName(QStringLiteral("table_name_container")).setAsIdentifier(tableName + QStringLiteral("_container"));
    rows->macroByName(QStringLiteral("where_clause")).setAsRaw(QStringLiteral("WHERE 1 = 2"));
    rows->open();
    for (FDMemTableContainer->first(); !FDMemTableContainer->eof(); FDMemTableContainer->next()) {
        rows->append();
        rows->fieldByName(QStringLiteral("serial_number"))->setAsInteger(serialNumber);
        rows->fieldByName(QStringLiteral("description"))->setAsString(FDMemTableContainer->fieldByName(QStringLiteral("description"))->asString());
        for (const char *column : {"tare", "qty"})
            rows->fieldByName(QLatin1String(column))->setAsFloat(FDMemTableContainer->fieldByName(QLatin1String(column))->asFloat());
        TicketInsert::PostAndApply(rows);
    }
    rows->close();
    ClearContainerQuantities();
}

void TFrameTicket::CopyContainerGrid()
{
    if (!FDMemTableContainer) {
        FDMemTableContainer = new Data::MemTable(this);
        FDMemTableContainer->setObjectName(QStringLiteral("FDMemTableContainer"));
        FDMemTableContainer->addFieldDef(QStringLiteral("description"), Data::FieldType::String, 100);
        for (const char *column : {"tare", "qty", "total"})
            FDMemTableContainer->addFieldDef(QLatin1String(column), Data::FieldType::Float);
    }
    if (!FDMemTableContainer->isActive())
        FDMemTableContainer->createDataSet();
    FDMemTableContainer->emptyDataSet();
    for (const TContainerGrid::Line &line : cxGridContainer->Lines()) {
        FDMemTableContainer->append();
        FDMemTableContainer->fieldByName(QStringLiteral("description"))->setAsString(line.description);
        FDMemTableContainer->fieldByName(QStringLiteral("tare"))->setAsFloat(line.tare);
        FDMemTableContainer->fieldByName(QStringLiteral("qty"))->setAsFloat(line.quantity);
        FDMemTableContainer->fieldByName(QStringLiteral("total"))->setAsFloat(line.total());
        FDMemTableContainer->post();
    }
}

void TFrameTicket::ClearContainerQuantities()
{
    // The lines stay for the next truck; only their quantities go.
    if (cxGridContainer)
        for (int line = 0; line < cxGridContainer->Lines().size(); ++line)
            cxGridContainer->SetQuantity(line, 0);
    ContainerTare = 0;
}
