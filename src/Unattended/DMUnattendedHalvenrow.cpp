#include "Unattended/DMUnattendedHalvenrow.h"

#include "Helper/DMAlertWindowHelpers.h"
#include "Platform/Data/Query.h"
#include "Settings/Folders/DMFolderUtils.h"
#include "Unattended/TicketCsvExport.h"

TDMUnattendedHalvenrow::TDMUnattendedHalvenrow(QObject *owner) : TDMUnattended(owner, QStringLiteral("DMUnattendedHalvenrow"))
{
    // The export reads the ticket's date and number through these.
    SetInsertFieldNames({QStringLiteral("ml_uuid"), QStringLiteral("ticket_date"), QStringLiteral("ticket_number"),
                         QStringLiteral("ticket_unit"), QStringLiteral("conversion_factor_1"), QStringLiteral("conversion_factor_2"),
                         QStringLiteral("gross"), QStringLiteral("tare"), QStringLiteral("net"), QStringLiteral("trailer_1_tare"),
                         QStringLiteral("trailer_2_tare"), QStringLiteral("total_tare"), QStringLiteral("net_3")});
}

TDMUnattendedHalvenrow::~TDMUnattendedHalvenrow() = default;

QString TDMUnattendedHalvenrow::CsvSettingsFileName() const
{
    return TDMFolderUtils().GetSettingsFolder() + QLatin1Char('/') + QString::fromLatin1(metaObject()->className()) + QStringLiteral(".ini");
}

TTicketCsvExport &TDMUnattendedHalvenrow::csvExport()
{
    // The settings folder may follow a switch; it is looked up at every export.
    FCsvExport = std::make_unique<TTicketCsvExport>(CsvSettingsFileName(), ModuleName());
    return *FCsvExport;
}

void TDMUnattendedHalvenrow::ExportTicketCSV(int serialNumber)
{
    csvExport().ExportTicketCSV(QueryTicketInsert, serialNumber, [this](const QString &name) { return InsertField(name); });
}

void TDMUnattendedHalvenrow::WriteDataSetCSV(Data::Dataset *dataset, const QString &fileName, bool append)
{
    csvExport().WriteDataSetCSV(dataset, fileName, append);
}

// A list that cannot be read again stays closed; the kiosk goes on, and the alert and the log
// entry still follow.
void TDMUnattendedHalvenrow::ReReadChanged(Data::Query *list, const QString &keyField)
{
    try {
        TDMUnattended::ReReadChanged(list, keyField);
    } catch (const std::exception &) {
        // Swallowed: the list is left closed, and the next event says so in the log.
        try {
            list->close();
        } catch (const std::exception &) {
        }
    }
}

void TDMUnattendedHalvenrow::AnnounceChange(const QString &subject, const QString &verb, int image)
{
    if (ShowEventAlerts && DMAlertWindowHelpers)
        DMAlertWindowHelpers->ShowMessage(QString(), QStringLiteral("%1 record was %2").arg(subject, verb), image, false);
}
