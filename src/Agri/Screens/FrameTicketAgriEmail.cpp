// Mailing from the agricultural weighing screen: a ticket just completed, as the PDF copies of
// the printer rows of its table that mail PDFs; the tickets chosen in today's ticket list, one
// PDF each; or the grouped totals shown, as an HTML page. Every PDF is written afresh for the
// mail: a file of that name may be another table's ticket with the same number.
#include <QAction>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QToolButton>

#include "Grids/QGridHelpers.h"
#include "Grids/Screens/FrameQGrid.h"
#include "Helper/Ui/DMAlertWindowHelpers.h"
#include "Mail/Data/DMEmailSettings.h"
#include "Mail/Data/DMSendMail.h"
#include "Mail/Data/MailCompose.h"
#include "Mail/Screens/SendEmailShortcuts.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Report/Export/PdfExportFilter.h"
#include "Platform/Sys/Program/VdError.h"
#include "Platform/Ui/Grid/Grid.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Agri/Print/DMReportCustomTicketAgri.h"
#include "Reports/PdfFileNameFormat.h"
#include "Settings/Folders/DMFolderUtils.h"
#include "Agri/Screens/FrameTicketAgri.h"
#include "Agri/Data/DMTicketsAgriPrint.h"
#include "Tickets/ModuleParts/TicketPrinterRow.h"
#include "Tickets/Screen/Shared/TotalsHtmlMail.h"
#include "Tickets/Tables/TicketTableFamily.h"

namespace Row = TicketPrinterRow;

namespace {

// The row's PDF folder; the user data folder when the row names none, so that no copy lands in
// whatever the working folder happens to be.
QString pdfFolderOf(const Data::Dataset *rows)
{
    const QString folder = Row::Text(rows, "pdf_folder");
    const QString chosen = folder.isEmpty() ? TDMFolderUtils().GetUserDataFolder() : folder;
    if (!QFileInfo(chosen).exists())
        QDir().mkpath(chosen);
    return chosen;
}

// A mail that would lack one of its copies is not sent: the operator is told which files could
// not be written (the export has said why).
void tellCopiesNotWritten(const QString &what, const QStringList &failed)
{
    if (DMAlertWindowHelpers)
        DMAlertWindowHelpers->ShowAlert(QStringLiteral("Email"),
                                        what + QStringLiteral(" not e-mailed: these PDF files could not be written.\n\n")
                                            + QDir::toNativeSeparators(failed.join(QLatin1Char('\n'))),
                                        TDMAlertWindowHelpers::ImageWarning, false);
}

} // namespace

void TFrameTicketAgri::initEmail()
{
    connectHandler(ActionEmailTodaysTotals, &TFrameTicketAgri::ActionEmailTodaysTotalsExecute);
    connectHandler(ActionEmailTicket, &TFrameTicketAgri::ActionEmailTicketExecute);
}

void TFrameTicketAgri::ActionEmailTicketExecute()
{
    // As Print does: the focus leaves the field being typed in, so that its value is the ticket's.
    if (!TakeTypedEntry(cxButtonPrint))
        return;
    const int serialNumber = CompleteTicket();
    if (serialNumber < 1)
        return;
    // Stored first: the ticket stays stored whatever happens to its mail.
    EmailTicketAsPdf(serialNumber, LastTicketTable, true);
    ActionTicketNew->trigger();
    ApplyGridBestFit(cxGridTotalsByDate->activeView());
}

QString TFrameTicketAgri::writeMailCopy(const QString &tableName, int serialNumber, const QString &path, bool openAfterwards)
{
    TDMReportCustomTicketAgri *report = FDMTicketsAgriPrint->DMReportCustomTicketAgri;
    const Data::Dataset *rows = TicketPrinterList;
    report->SetPrinterName(Row::Text(rows, "printer_name"));
    report->LoadTicketFormat(Row::LayoutPath(rows));
    report->SetShowPrintDialog(false);
    report->SelectTicket(tableName, serialNumber);
    report->SetPDFFileName(path);
    report->frxPDFExport1->ShowDialog = false;
    report->frxPDFExport1->OpenAfterExport = openAfterwards;
    report->frxPDFExport1->Info.subject = QFileInfo(path).completeBaseName();
    report->frxPDFExport1->Info.title = report->frxPDFExport1->Info.subject;
    // The file is replaced only by a whole new one; a failed export leaves no name behind.
    if (!report->ExportPDF())
        return {};
    const QString written = report->GetPDFFileName();
    return QFileInfo(written).isFile() ? written : QString();
}

bool TFrameTicketAgri::EmailTicketAsPdf(int serialNumber, const QString &tableName, bool withDetails)
{
    // The name reaches the statements and the report below: a bad one stops here, naming it.
    TicketTableFamily::CheckTableName(tableName);
    const auto printAgain = qScopeGuard([this] { offerPrintAgain(); });
    const int ticketNumber = GetTicketNumber(serialNumber, tableName);
    locateRegister(tableName);
    rereadPrinterRows();
    QStringList attachments;
    QStringList failed;
    Data::Dataset *rows = TicketPrinterList;
    if (rows && rows->isActive()) {
        rows->first();
        const int count = rows->recordCount();
        for (int pass = 0; pass < count; ++pass, rows->next()) {
            if (!Row::Flag(rows, "pdf_email"))
                continue;
            const QString format = Row::Text(rows, "pdf_file_name_format");
            // The finished name is tested for its extension, in any letter case.
            const QString name = WithPdfExtension(FormatPdfFileName(format.isEmpty() ? FallbackPdfFileNameFormat : format, ticketNumber));
            const QString path = QDir(pdfFolderOf(rows)).filePath(name);
            const QString written = writeMailCopy(tableName, serialNumber, path, Row::Flag(rows, "pdf_open"));
            if (written.isEmpty())
                failed << path;
            else
                attachments << written;
        }
    }
    const TDMEmailSettings settings;
    if (settings.IsEmailEnabled()) {
        if (!failed.isEmpty()) {
            tellCopiesNotWritten(QStringLiteral("The Ticket was"), failed);
        } else {
            // The stored ticket says whom it goes to and what it says.
            const StoredTicketMail ticket = ReadStoredTicketMail(serialNumber, tableName);
            TDMSendMail mail(this);
            AddTicketRecipients(mail, ticket, false);
            mail.Subject = TicketMailSubject(ticketNumber);
            mail.GetPlainText() << (withDetails ? ticket.lines : QStringList{mail.Subject});
            for (const QString &path : attachments)
                mail.AddAttachment(path);
            // The operator sees the mail before it goes, and fills in the addresses it lacks.
            SendByMailProgramOrComposed(mail);
        }
    } else if (DMAlertWindowHelpers) {
        // The ticket is stored all the same: the operator is told so, and why no mail opened.
        DMAlertWindowHelpers->ShowAlert(QStringLiteral("Email"),
                                        QStringLiteral("Ticket %1 is stored; it was not e-mailed.\n\n").arg(ticketNumber)
                                            + TDMEmailSettings::NotSetUpText(),
                                        TDMAlertWindowHelpers::ImageWarning, false);
    }
    ActionPrintLastTicket->setEnabled(true);
    return true;
}

QString TFrameTicketAgri::ticketListTable() const
{
    auto *tickets = qobject_cast<Data::Query *>(FDMTicketsAgriPrint->DataSourceTicket->dataSet());
    const Data::Macro *table = tickets ? tickets->findMacro(QStringLiteral("table_name")) : nullptr;
    return table ? table->value() : QString();
}

void TFrameTicketAgri::EmailSelectedTickets()
{
    QStringList serials = SelectedTickets;
    serials.removeAll(QString());
    if (serials.isEmpty()) {
        Ui::MessageDlg(QStringLiteral("There is no ticket in the ticket list to e-mail."), Ui::MsgDlgType::Information, Ui::mbOK);
        return;
    }
    // The tickets are the list's: they are read from the table it shows and made with that
    // table's printer rows. The register goes back afterwards, since it is also the table the
    // next ticket is stored in.
    const QString tableName = ticketListTable();
    TicketTableFamily::CheckTableName(tableName);
    const QString registerTable = RegisterTableName ? RegisterTableName->asString() : QString();
    const auto restore = qScopeGuard([this, registerTable] { locateRegister(registerTable); });
    locateRegister(tableName);
    rereadPrinterRows();
    Data::Dataset *rows = TicketPrinterList;
    if (!RegisterTableName || RegisterTableName->asString().compare(tableName, Qt::CaseInsensitive) != 0 || !rows || !rows->isActive()
        || rows->isEmpty()) {
        Ui::MessageDlg(QStringLiteral("The tickets cannot be e-mailed: no ticket printer of this computer is set up for the ticket table "
                                      "\"%1\".")
                           .arg(tableName),
                       Ui::MsgDlgType::Information, Ui::mbOK);
        return;
    }
    rows->first();
    // The format is tested for ".pdf" anywhere in it, letter case as typed, before it is filled.
    QString format = Row::Text(rows, "pdf_file_name_format");
    if (format.isEmpty())
        format = FallbackPdfFileNameFormat;
    else if (!format.contains(QLatin1String(".pdf")))
        format += QStringLiteral(".pdf");
    const QString folder = pdfFolderOf(rows);
    QStringList attachments;
    QStringList failed;
    for (const QString &serialText : serials) {
        const int serialNumber = serialText.toInt();
        const int ticketNumber = SelectedTicketNumbers.contains(serialText) ? SelectedTicketNumbers.value(serialText)
                                                                            : GetTicketNumber(serialNumber, tableName);
        const QString path = QDir(folder).filePath(FormatPdfFileName(format, ticketNumber));
        const QString written = writeMailCopy(tableName, serialNumber, path, false);
        if (written.isEmpty())
            failed << path;
        else
            attachments << written;
    }
    const TDMEmailSettings settings;
    if (!settings.IsEmailEnabled())
        return;
    if (!failed.isEmpty()) {
        tellCopiesNotWritten(QStringLiteral("The Tickets were"), failed);
        return;
    }
    TDMSendMail mail(this);
    mail.Subject = QStringLiteral("Tickets");
    QStringList names;
    for (const QString &path : attachments) {
        mail.AddAttachment(path);
        names << QFileInfo(path).completeBaseName();
    }
    mail.GetPlainText() << TDMSendMail::CommaText(names).remove(QLatin1Char('"')).replace(QLatin1Char(','), QStringLiteral(", "));
    SendByMailProgramOrComposed(mail);
}

void TFrameTicketAgri::ActionEmailTodaysTotalsExecute()
{
    // The settings as they are when Email is pressed: another copy of the program may have
    // switched mail off since this screen greyed or offered its button. Nothing is written then.
    if (!TDMSendMail(this).SetUpOrTold())
        return;
    if (cxGridTotalsByDate->activeView() == cxGridTotalsByDateDBTableView[TicketListLevel]) {
        CollectSelectedTickets();
        EmailSelectedTickets();
        return;
    }
    const QString page = ExportGridToHtml(cxGridTotalsByDate, false, false);
    if (page.isEmpty())
        return;
    TotalsHtmlMail::Send(page, cxDateEditDailyTotalsFilterDate->text(),
                         [](const QString &html, const QString &subject, const QStringList *pictures) { SendHtmlFileAsEmail(html, subject, pictures); });
}
