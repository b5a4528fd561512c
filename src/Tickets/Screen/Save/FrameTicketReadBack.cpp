// After a ticket row is written: it is found again by its identifier, and its companion rows
// (driver signature, camera snapshots, containers) are written beside it.
#include <QBuffer>
#include <QDateTime>
#include <QUuid>

#include "Database/DMDatabase.h"
#include "Database/Helpers/Fdhelpers.h"
#include "MasterData/Modules/DMTruck.h"
#include "Cameras/Screens/FormIPCamera.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Data/Sql/Query.h"
#include "Tickets/Screen/Data/DMTicketsPrint.h"
#include "Tickets/Screen/Shared/ContainerGrid.h"
#include "Tickets/Screen/Frame/FrameTicket.h"
#include "Tickets/Screen/Frame/FrameTicketParts.h"
#include "Tickets/Data/Writing/TicketSaveFailure.h"
#include "Tickets/Data/Writing/TicketDriverSignature.h"
#include "Tickets/Data/Writing/TicketSerialByUuid.h"
#include "Tickets/Tables/TicketTableFamily.h"

// The weigh-in clears serial_number and stamps ml_uuid before its row is posted, so the uuid is
// the one key known on this side before the number is. The table name has to be the one the row
// was written to.
int TFrameTicket::GetSerialNumberByUuid(const QVariant &uuid, const QString &tableName)
{
    return ReadSerialNumberByUuid(SharedConnection(), tableName, uuid);
}

// The truck is taken from this frame at the moment of the call, so call it while the screen still
// shows the ticket that was signed. Without the print module nothing is stored and nothing is
// reported.
void TFrameTicket::SaveDriverSignature(int serialNumber, const QString &tableName, QIODevice *signatureJpeg)
{
    if (FDMTicketsPrint)
        TicketDriverSignature::SaveDriverSignature(FDMTicketsPrint->DMTruck, TicketTruckRow(*this), FDMTicketsPrint->QueryImageDriverSignature,
                                                   serialNumber, tableName, signatureJpeg);
}

void TFrameTicket::SaveSnapshots(int serialNumber, int operation, const QString &tableName)
{
    // Snapshots come from the camera window; without it open there are none.
    if (!IPCameraForm || !FDMTicketsPrint)
        return;
    IPCameraForm->CaptureImages(operation, 1, 2);
    // Counted before the empty check, so a capture that yields no picture leaves 0 here and not
    // the count of an earlier ticket.
    SnapshotsTaken = int(IPCameraForm->Images.size());
    if (IPCameraForm->Images.isEmpty())
        return;
    // The name becomes part of an SQL identifier below, so it is checked before a macro is set
    // from it.
    TicketTableFamily::CheckTableName(tableName);
    // A query of its own over the attachment query's text and connection: the attachment list
    // follows the ticket table of the list, the snapshots belong to the saved ticket's table.
    const Data::Query *list = FDMTicketsPrint->QueryTicketAttachment;
    Data::Query rows;
    rows.setObjectName(QStringLiteral("QuerySnapshots"));
    rows.setConnection(list->connection());
    rows.setSql(list->sql());
    rows.setCachedUpdates(true);
    // The companion table is named after the ticket table: "tickets" gives "tickets_attachment".
    rows.macroByName(QStringLiteral("table_name_attachment")).setAsIdentifier(tableName + QStringLiteral("_attachment"));
    // A condition no row meets: the query opens empty but with its columns, ready for appending,
    // and loads no stored pictures.
    rows.macroByName(QStringLiteral("where_clause")).setAsRaw(QStringLiteral("WHERE 1 = 2"));
    rows.open();
    // Read once, so the pictures of one weighing share the same time.
    const QDateTime created = QDateTime::currentDateTime();
    for (const QByteArray &picture : std::as_const(IPCameraForm->Images)) {
        rows.append();
        rows.fieldByName(QStringLiteral("serial_number"))->setAsInteger(serialNumber);
        rows.fieldByName(QStringLiteral("mime_type"))->setAsString(QStringLiteral("image/jpeg"));
        rows.fieldByName(QStringLiteral("attachment_data"))->setValue(picture);
        // This column is optional, hence findField and the null check; the three columns above are
        // required.
        if (Data::Field *stamp = rows.findField(QStringLiteral("created")))
            stamp->setAsDateTime(created);
        TicketInsert::PostAndApply(&rows);
    }
    rows.close();
}

// Lines travel from the grid through the memory table into the container query. A grid without
// lines writes nothing and leaves the quantities and the tare alone.
void TFrameTicket::SaveContainers(int serialNumber, const QString &tableName)
{
    if (!cxGridContainer || cxGridContainer->Lines().isEmpty() || !FDMTicketsPrint)
        return;
    CopyContainerGrid();
    TicketTableFamily::CheckTableName(tableName);
    Data::Query *rows = FDMTicketsPrint->QueryTicketContainer;
    // This query is shared through the print module and may still be open on another ticket's
    // table, so it is closed before its macros change and opened again afterwards.
    rows->close();
    rows->macroByName(QStringLiteral("table_name_container")).setAsIdentifier(tableName + QStringLiteral("_container"));
    rows->macroByName(QStringLiteral("where_clause")).setAsRaw(QStringLiteral("WHERE 1 = 2"));
    rows->open();
    // Only description, tare and qty are written; the total of the memory table stays behind.
    for (FDMemTableContainer->first(); !FDMemTableContainer->eof(); FDMemTableContainer->next()) {
        rows->append();
        rows->fieldByName(QStringLiteral("serial_number"))->setAsInteger(serialNumber);
        rows->fieldByName(QStringLiteral("description"))->setAsString(FDMemTableContainer->fieldByName(QStringLiteral("description"))->asString());
        for (const char *column : {"tare", "qty"})
            rows->fieldByName(QLatin1String(column))->setAsFloat(FDMemTableContainer->fieldByName(QLatin1String(column))->asFloat());
        TicketInsert::PostAndApply(rows);
    }
    rows->close();
    // Reached only after the loop has applied its last row: if a row throws, the quantities stay
    // on the screen.
    ClearContainerQuantities();
}

// Rebuilds the memory table from the grid on each call, so SaveContainers must call it before
// reading rows from it.
void TFrameTicket::CopyContainerGrid()
{
    // Built on first use and kept for later saves; the field definitions have to be in place
    // before createDataSet below.
    if (!FDMemTableContainer) {
        FDMemTableContainer = new Data::MemTable(this);
        FDMemTableContainer->setObjectName(QStringLiteral("FDMemTableContainer"));
        FDMemTableContainer->addFieldDef(QStringLiteral("description"), Data::FieldType::String, 100);
        for (const char *column : {"tare", "qty", "total"})
            FDMemTableContainer->addFieldDef(QLatin1String(column), Data::FieldType::Float);
    }
    if (!FDMemTableContainer->isActive())
        FDMemTableContainer->createDataSet();
    // Without this, the lines of the previous copy would be saved again with the new ticket.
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
    // Outside the grid check, so the tare is zeroed even when the screen has no grid.
    ContainerTare = 0;
}
