// What every printing routine takes from the current ticket printer row: its layout, its page
// settings and paper bins; and the pictures of a ticket that go beside its PDF.
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Sql/Query.h"
#include "Reports/Tickets/DMReportCustomTicket.h"
#include "Reports/Printers/TicketPrinterSettings.h"
#include "Tickets/ModuleParts/AttachmentPictures.h"
#include "Tickets/Screen/Data/DMTicketsPrint.h"
#include "Tickets/ModuleParts/TicketPrinterRow.h"

namespace Row = TicketPrinterRow;

Data::Dataset *TDMTicketsPrint::TicketPrinterRows() const
{
    return DataSourceTicketPrinter ? DataSourceTicketPrinter->dataSet() : nullptr;
}

void TDMTicketsPrint::ApplyPageSettings()
{
    const Data::Dataset *rows = TicketPrinterRows();
    TicketPrinterSettings::ApplyPageSettings(*DMReportCustomTicket, [rows](const char *column) { return Row::Value(rows, column); });
}

void TDMTicketsPrint::ApplyPaperBins()
{
    const Data::Dataset *rows = TicketPrinterRows();
    TicketPrinterSettings::ApplyPaperBins(*DMReportCustomTicket, [rows](const char *column) { return Row::Value(rows, column); });
}

void TDMTicketsPrint::LoadTicketPrinterLayout()
{
    DMReportCustomTicket->LoadTicketFormat(Row::LayoutPath(TicketPrinterRows()));
}

namespace {

bool holdsTicket(Data::Query *tickets, int serialNumber)
{
    if (!tickets->isActive())
        return false;
    const Data::Field *serial = tickets->findField(QStringLiteral("serial_number"));
    return serial && (serial->asInteger() == serialNumber || tickets->locate(QStringLiteral("serial_number"), serialNumber));
}

int ticketNumberOf(const Data::Dataset *tickets)
{
    const Data::Field *number = tickets->findField(QStringLiteral("ticket_number"));
    return number ? number->asInteger() : 0;
}

} // namespace

int TDMTicketsPrint::ExportAttachmentImages(int serialNumber, const QString &folder, QStringList &files)
{
    // The ticket list may not hold the ticket (not refreshed since the save, or showing other
    // days); the report module has the printed ticket selected with its attachments, and the
    // pictures of another ticket must never go out with this one.
    if (!holdsTicket(QueryTicket, serialNumber)) {
        Data::Query *printed = DMReportCustomTicket->FDQueryTicket;
        if (!holdsTicket(printed, serialNumber) || !DMReportCustomTicket->FDQueryAttachment->isActive())
            return 0;
        return ExportAttachmentPictures(DMReportCustomTicket->FDQueryAttachment, printed->macroByName(QStringLiteral("table_name")).value(),
                                        ticketNumberOf(printed), folder, files, true);
    }
    if (Data::Macro *where = QueryTicketAttachment->findMacro(QStringLiteral("where_clause"))) {
        where->setAsRaw(QStringLiteral("WHERE attachment_.serial_number = :serial_number"));
        QueryTicketAttachment->paramByName(QStringLiteral("serial_number")).setValue(serialNumber);
    }
    QueryTicketAttachment->open();
    const QString tableName = QueryTicket->macroByName(QStringLiteral("table_name")).value();
    int count = 0;
    try {
        count = ExportAttachmentPictures(QueryTicketAttachment, tableName, ticketNumberOf(QueryTicket), folder, files, true);
    } catch (...) {
        QueryTicketAttachment->close();
        throw;
    }
    QueryTicketAttachment->close();
    return count;
}
