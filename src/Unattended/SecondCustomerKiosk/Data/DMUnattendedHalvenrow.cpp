/*
 * Sets up the kiosk's ticket fields and change lists, and sends each stored one-pass ticket to a
 * CSV export. OnePassTicketStored calls ExportTicketCSV, which gets a new TTicketCsvExport from
 * csvExport() and lends it QueryTicketInsert and InsertField. A std::exception from the export
 * ends in OnePassTicketStored, whereas a direct caller of ExportTicketCSV or WriteDataSetCSV
 * receives it.
 */
#include "Unattended/SecondCustomerKiosk/Data/DMUnattendedHalvenrow.h"

#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Sql/Query.h"
#include "Settings/Folders/DMFolderUtils.h"
#include "Unattended/SecondCustomerKiosk/Data/TicketCsvExport.h"

TDMUnattendedHalvenrow::TDMUnattendedHalvenrow(QObject *owner) : TDMUnattended(owner, QStringLiteral("DMUnattendedHalvenrow"))
{
    // The export reads the ticket's date and number through these.
    SetInsertFieldNames({QStringLiteral("ml_uuid"), QStringLiteral("ticket_date"), QStringLiteral("ticket_number"),
                         QStringLiteral("ticket_unit"), QStringLiteral("conversion_factor_1"), QStringLiteral("conversion_factor_2"),
                         QStringLiteral("gross"), QStringLiteral("tare"), QStringLiteral("net"), QStringLiteral("trailer_1_tare"),
                         QStringLiteral("trailer_2_tare"), QStringLiteral("total_tare"), QStringLiteral("net_3")});
    // The terminal's lists, named as the alerts name them.
    SetChangeLists({{QStringLiteral("vehicletype"), QStringLiteral("A Vehicle Type"), QueryVehicleType, QStringLiteral("type")},
                    {QStringLiteral("truck"), QStringLiteral("A Truck"), QueryTruck, QStringLiteral("truck_id")},
                    {QStringLiteral("customer"), QStringLiteral("A Customer"), QueryCustomer, QStringLiteral("customer_id")},
                    {QStringLiteral("order"), QStringLiteral("An Order"), QueryOrder, QStringLiteral("row_id")},
                    {QStringLiteral("item"), QStringLiteral("An Order Item"), QueryOrderItem, QStringLiteral("row_id")},
                    {QStringLiteral("haulrate"), QStringLiteral("An Order Zone"), QueryZone, QStringLiteral("zone")},
                    {QStringLiteral("ticket"), QStringLiteral("A Ticket"), QueryTicketInbound, QStringLiteral("serial_number")}});
}

// Defaulted here, where TTicketCsvExport is a complete type: the header only forward-declares it,
// and the unique_ptr needs the full type to delete it.
TDMUnattendedHalvenrow::~TDMUnattendedHalvenrow() = default;

QString TDMUnattendedHalvenrow::CsvSettingsFileName() const
{
    // metaObject() is virtual, so a derived class with its own Q_OBJECT looks for an .ini file
    // under its own class name.
    return TDMFolderUtils().GetSettingsFolder() + QLatin1Char('/') + QString::fromLatin1(metaObject()->className()) + QStringLiteral(".ini");
}

TTicketCsvExport &TDMUnattendedHalvenrow::csvExport()
{
    // The settings folder may follow a switch; it is looked up at every export.
    FCsvExport = std::make_unique<TTicketCsvExport>(CsvSettingsFileName(), ModuleName());
    // The reference lasts until the next call, which destroys this export and puts a new one in
    // its place.
    return *FCsvExport;
}

void TDMUnattendedHalvenrow::ExportTicketCSV(int serialNumber)
{
    // The export calls the lambda once the query is open, and raises when it gives null for
    // ticket_date or ticket_number.
    csvExport().ExportTicketCSV(QueryTicketInsert, serialNumber, [this](const QString &name) { return InsertField(name); });
}

void TDMUnattendedHalvenrow::WriteDataSetCSV(Data::Dataset *dataset, const QString &fileName, bool append)
{
    csvExport().WriteDataSetCSV(dataset, fileName, append);
}

void TDMUnattendedHalvenrow::OnePassTicketStored(int serialNumber)
{
    try {
        ExportTicketCSV(serialNumber);
    } catch (const std::exception &) {
        // The ticket is stored and is printed; the export has logged why the copy is missing.
    }
}
