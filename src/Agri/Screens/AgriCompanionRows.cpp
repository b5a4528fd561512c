#include "Agri/Screens/AgriCompanionRows.h"

#include "MasterData/Modules/DMTruck.h"
#include "Cameras/Screens/FrameDevExpressCamera.h"
#include "Cameras/Screens/VdDevExCameraControl.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Data/Sql/Query.h"
#include "Agri/Screens/FrameTicketAgri.h"
#include "Tickets/Data/Writing/TicketDriverSignature.h"
#include "Agri/Data/DMTicketsAgriPrint.h"
#include "Tickets/Screen/Shared/ContainerGrid.h"
#include "Tickets/Tables/TicketTableFamily.h"

namespace {

// Opens a companion query empty on the ticket table's companion of that suffix, for inserting.
void openEmpty(Data::Query *rows, const char *macro, const QString &tableName, const char *suffix)
{
    TicketTableFamily::CheckTableName(tableName);
    rows->close();
    rows->macroByName(QLatin1String(macro)).setAsIdentifier(tableName + QLatin1String(suffix));
    rows->macroByName(QStringLiteral("where_clause")).setAsRaw(QStringLiteral("WHERE 1 = 2"));
    rows->open();
}

} // namespace

void AgriCompanionRows::SaveDriverSignature(int serialNumber, const QString &tableName, QIODevice *signatureJpeg)
{
    TDMTicketsAgriPrint *module = FScreen.DataModule();
    // The truck list's current row, when it is the ticket's truck.
    Data::Dataset *truckRow = FScreen.TicketTruckRow();
    TicketDriverSignature::SaveDriverSignature(module->DMTruck, truckRow, module->QueryImageDriverSignature, serialNumber, tableName, signatureJpeg);
}

void AgriCompanionRows::SaveSnapshots(int serialNumber, const QString &tableName)
{
    FSnapshots = 0;
    auto *cameras = qobject_cast<TFrameDevExpressCamera *>(FScreen.CameraFrame.data());
    if (!cameras || cameras->GetCameraCount() <= 0)
        return;
    Data::Query *rows = FScreen.DataModule()->QueryTicketAttachment;
    openEmpty(rows, "table_name_attachment", tableName, "_attachment");
    for (int index = 0; index < cameras->GetCameraCount(); ++index) {
        TVdDevExCameraControl *camera = cameras->GetCameraControl(index);
        if (!camera || !camera->GetActive())
            continue;
        rows->append();
        rows->fieldByName(QStringLiteral("serial_number"))->setAsInteger(serialNumber);
        camera->CaptureToField(rows, QStringLiteral("attachment_data"));
        // The module applies each row as it is posted.
        rows->post();
        ++FSnapshots;
    }
    rows->close();
}

void AgriCompanionRows::SaveContainers(int serialNumber, const QString &tableName)
{
    if (FScreen.cxGridContainer->Lines().isEmpty())
        return;
    FScreen.CopyContainersToTable();
    Data::MemTable *lines = FScreen.FDMemTableContainer;
    Data::Query *rows = FScreen.DataModule()->QueryTicketContainer;
    openEmpty(rows, "table_name_container", tableName, "_container");
    const int count = lines->recordCount();
    lines->first();
    for (int written = 0; written < count; ++written) {
        rows->append();
        rows->fieldByName(QStringLiteral("serial_number"))->setAsInteger(serialNumber);
        rows->fieldByName(QStringLiteral("description"))->setAsString(lines->fieldByName(QStringLiteral("description"))->asString());
        rows->fieldByName(QStringLiteral("tare"))->setAsFloat(lines->fieldByName(QStringLiteral("tare"))->asFloat());
        rows->fieldByName(QStringLiteral("qty"))->setAsFloat(lines->fieldByName(QStringLiteral("qty"))->asFloat());
        rows->post();
        lines->next();
    }
    rows->close();
    FScreen.ResetContainerQuantities();
}
