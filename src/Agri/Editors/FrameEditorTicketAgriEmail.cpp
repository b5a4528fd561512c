// Mailing chosen agricultural tickets as PDF files named after the table's first ticket printer.
#include <QDir>
#include <QFileInfo>

#include "Database/Lookups/DMLookupTables.h"
#include "Agri/Editors/FrameEditorTicketAgri.h"
#include "MasterData/TicketEditors/TicketEditorMenus.h"
#include "MasterData/TicketEditors/TicketEditorSelection.h"
#include "Mail/Data/DMEmailSettings.h"
#include "Mail/Data/DMSendMail.h"
#include "Mail/Data/MailCompose.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Report/Export/PdfExportFilter.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Agri/Print/DMReportCustomTicketAgri.h"
#include "Reports/PdfFileNameFormat.h"
#include "Agri/Data/DMTicketsAgri.h"
#include "Tickets/ModuleParts/TicketPrinterRow.h"

namespace {

void information(const QString &text)
{
    Ui::MessageDlg(text, Ui::MsgDlgType::Information, Ui::mbOK);
}

} // namespace

// Unlike the program's other PDF names (WithPdfExtension, letter case ignored), the printer
// rows of agricultural tables have always been read with a case-sensitive ".pdf": a format
// "Ticket %ld.PDF" names "Ticket 57.PDF.pdf", and sites keep their files under those names.
QString TFrameEditorTicketAgri::AgriPdfFileName(const QString &format, int ticketNumber)
{
    QString pattern = format;
    if (pattern.isEmpty())
        pattern = FallbackPdfFileNameFormat;
    else if (!pattern.contains(QStringLiteral(".pdf"), Qt::CaseSensitive))
        pattern += QStringLiteral(".pdf");
    return FormatPdfFileName(pattern, ticketNumber);
}

void TFrameEditorTicketAgri::ActionEmailExecute()
{
    if (!TicketListReadyToEmail(BoundDataSet()))
        return;
    if (DeletedChosen()) {
        TFrameEditor::ActionEmailExecute();
        return;
    }
    FSelectedSerialNumbers = CollectSelectedTickets(ticketView(), TTicketSelectionRule::Chosen).Tickets;
    EmailSelectedTickets(FSelectedSerialNumbers);
}

// Each PDF is written afresh, as the ticket is now: a ticket corrected since an earlier e-mail
// goes out with its corrected weights. The export replaces an older file only once the new one
// is whole, and tells the operator of a file it could not write, which is then not attached.
QString TFrameEditorTicketAgri::writeTicketPdf(const QString &path, int serialNumber)
{
    TDMReportCustomTicketAgri *report = FDMTicketsAgri->DMReportCustomTicketAgri.get();
    const Data::Dataset *printer = FDMTicketsAgri->QueryTicketNumberPrinter;
    report->SetPrinterName(TicketPrinterRow::Text(printer, "printer_name"));
    report->LoadTicketFormat(TicketPrinterRow::LayoutPath(printer));
    report->SetShowPrintDialog(false);
    // The report reads the ticket again even when it printed this one last.
    report->FDQueryTicket->close();
    report->SelectTicket(DMLookupTables->GetTicketTableName(), serialNumber);
    const QFileInfo file(path);
    Report::PdfExportFilter *pdf = report->frxPDFExport1;
    pdf->ShowDialog = false;
    pdf->DefaultPath = file.absolutePath();
    pdf->FileName = file.fileName();
    pdf->OpenAfterExport = false;
    pdf->Info.subject = file.completeBaseName();
    pdf->Info.title = file.completeBaseName();
    return report->ExportPDF() ? report->GetPDFFileName() : QString();
}

void TFrameEditorTicketAgri::EmailSelectedTickets(const TTicketList &tickets)
{
    if (tickets.isEmpty() || !DMLookupTables)
        return;
    // The printer rows are those of the chosen table.
    Data::Query *register_ = FDMTicketsAgri->QueryTicketNumber;
    if (register_->isActive())
        register_->locate(QStringLiteral("table_name"), DMLookupTables->GetTicketTableName(), Data::LocateOption::CaseInsensitive);
    Data::Query *printer = FDMTicketsAgri->QueryTicketNumberPrinter;
    if (!printer->isActive() || printer->isEmpty())
        return;
    printer->first();
    const QString folder = TicketPrinterRow::Text(printer, "pdf_folder");
    if (folder.trimmed().isEmpty()) {
        information(QStringLiteral("The Ticket Printer of this Ticket Table has no PDF folder.\n\n"
                                   "To set one, click Home and then click the Ticket Printers tile."));
        return;
    }
    if (!QDir().mkpath(folder)) {
        Ui::MessageDlg(QStringLiteral("The PDF folder [B]%1[/B] could not be created.").arg(folder), Ui::MsgDlgType::Error, Ui::mbOK);
        return;
    }
    const QString format = TicketPrinterRow::Text(printer, "pdf_file_name_format");
    QStringList files;
    for (const TTicketRef &ticket : tickets) {
        const QString written = writeTicketPdf(QDir(folder).filePath(AgriPdfFileName(format, ticket.TicketNumber)), ticket.SerialNumber);
        if (!written.isEmpty())
            files << written;
    }
    TDMEmailSettings settings;
    if (!settings.IsEmailEnabled() || files.isEmpty())
        return;
    TDMSendMail mail(this);
    mail.Subject = QStringLiteral("Tickets");
    QStringList names;
    for (const QString &file : files) {
        mail.AddAttachment(file);
        names << QFileInfo(file).completeBaseName();
    }
    mail.GetPlainText() << names.join(QStringLiteral(", "));
    SendByMailProgramOrComposed(mail);
}
