/*
 * Fills a PDF export filter with the file name and document facts of one ticket, ready for the
 * export its caller starts next.
 */
#include "Reports/Tickets/TicketPdfFacts.h"

#include <QFileInfo>

#include "Helper/System/VersionHelpers.h"
#include "Platform/Report/Export/PdfExportFilter.h"
#include "Platform/Sys/Desktop/ComputerInfo.h"

void NameTicketPdf(Report::PdfExportFilter &pdfExport, const QString &fileName)
{
    Report::PdfInfo &info = pdfExport.Info;
    info.creationTime = QDateTime::currentDateTime();
    info.creator = GetProductNameAndVersion();
    pdfExport.FileName = fileName;
    info.producer = Sys::ComputerName() + QStringLiteral("\\\\") + Sys::CurrentUserName();
    // Only the last extension is cut: "Tkt.A 15.pdf" gives "Tkt.A 15".
    info.subject = QFileInfo(fileName).completeBaseName();
    info.title = info.subject;
}
