// PDF files of the ticket report: their names, their folder and the facts they carry.
#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include "Helper/System/VersionHelpers.h"
#include "Platform/Report/Export/PdfExportFilter.h"
#include "Platform/Report/Engine/ReportEngine.h"
#include "Platform/Sys/Program/VdError.h"
#include "Reports/Tickets/DMReportCustomTicket.h"
#include "Reports/PdfFileNameFormat.h"
#include "Reports/Tickets/TicketPdfFacts.h"
#include "Reports/Tickets/TicketReportDatasets.h"
#include "Settings/Folders/DMFolderUtils.h"

// Must run before the other PDF methods of this class, which use the filter without checking for
// it.
void TDMReportCustomTicket::createPdfExport()
{
    frxPDFExport1 = new Report::PdfExportFilter(this);
    frxPDFExport1->setObjectName(QStringLiteral("frxPDFExport1"));
    frxPDFExport1->Info.author = QStringLiteral("Vendrel");
    frxPDFExport1->Info.subject = QStringLiteral("Ticket");
    frxPDFExport1->Info.creator = GetProductNameAndVersion();
    frxReport1->setPdfExport(frxPDFExport1);
}

bool TDMReportCustomTicket::ExportPDF()
{
    const bool written = frxPDFExport1->exportReportTellingFailure(*frxReport1);
    // Preparing the report switches the print action off, and an export ends with neither a closed
    // preview nor a sent job to switch it on again. So it is done here, whether or not the file
    // was written.
    if (PrintAction)
        PrintAction->setEnabled(true);
    return written;
}

// Subject and title carry the whole file name with its extension, unlike ExportTicketPDF. An empty
// PDFFileNameFormat is replaced by the fallback format in the call.
bool TDMReportCustomTicket::ExportPDFFormatted(int number)
{
    const QString name = TicketReportDatasets::FormatPdfName(PDFFileNameFormat, number);
    frxPDFExport1->FileName = name;
    frxPDFExport1->Info.subject = name;
    frxPDFExport1->Info.title = name;
    return ExportPDF();
}

bool TDMReportCustomTicket::ExportTicketPDF(int ticketNumber)
{
    // A prefix with a dot ("Tkt.A") keeps its number: the extension is added, not swapped in.
    const QString name = WithPdfExtension(QStringLiteral("%1 %2").arg(PDFFileNameFormat).arg(ticketNumber));
    // The check comes before the filter is touched, so a refused name leaves the previous one in
    // place.
    if (!TicketReportDatasets::IsPlainFileName(name))
        throw VdError(QStringLiteral("\"%1\" is not a valid PDF file name.").arg(name));
    NameTicketPdf(*frxPDFExport1, name);
    return ExportPDF();
}

void TDMReportCustomTicket::SetPDFPath(const QString &folder)
{
    if (!folder.isEmpty() && (QFileInfo(folder).isDir() || QDir().mkpath(folder))) {
        frxPDFExport1->DefaultPath = folder;
        return;
    }
    // An empty folder, or one that cannot be created, falls back to the user's data folder without
    // an error.
    frxPDFExport1->DefaultPath = TDMFolderUtils().GetUserDataFolder();
}

void TDMReportCustomTicket::SetPDFFileName(const QString &path)
{
    // This sets the folder as well as the name, so it replaces a folder given earlier to
    // SetPDFPath.
    TicketReportDatasets::SetPdfPath(frxPDFExport1, path);
}

QString TDMReportCustomTicket::GetPDFFileName() const
{
    return frxPDFExport1->targetPath();
}

void TDMReportCustomTicket::SetPDFSubject(const QString &subject)
{
    frxPDFExport1->Info.subject = subject;
}
