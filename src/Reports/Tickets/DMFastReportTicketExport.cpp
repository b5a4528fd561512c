// The report module's exports: the prepared report as a PDF, Word, Excel or OpenDocument file
// in the folder the user picks (the Documents folder at first), and the last PDF by e-mail.
#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QHostInfo>

#include "Helper/System/VersionHelpers.h"
#include "Mail/Data/DMEmailSettings.h"
#include "Mail/Data/DMSendMail.h"
#include "Mail/Data/MailCompose.h"
#include "Platform/Report/Export/DocxExportFilter.h"
#include "Platform/Report/Export/MailExportFilter.h"
#include "Platform/Report/Export/OdsExportFilter.h"
#include "Platform/Report/Export/OdtExportFilter.h"
#include "Platform/Report/Export/PdfExportFilter.h"
#include "Platform/Report/Engine/ReportEngine.h"
#include "Platform/Report/Export/XlsxExportFilter.h"
#include "Platform/Sys/Desktop/ComputerInfo.h"
#include "Platform/Ui/Core/Component.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Reports/Tickets/DMFastReportTicket.h"
#include "Settings/Folders/DMFolderUtils.h"

namespace {

// The computer and the user a document was made by: "<host>.<domain>\\<user>".
QString ProducerName()
{
    // The domain is joined on only when there is one, so a computer outside a domain gives "PC7"
    // and not "PC7." with a dangling dot, while one in yard.local gives "PC7.yard.local".
    QString host = QHostInfo::localHostName();
    const QString domain = QHostInfo::localDomainName();
    if (!domain.isEmpty())
        host += QLatin1Char('.') + domain;
    return host + QStringLiteral("\\\\") + Sys::CurrentUserName();
}

// Reads the whole file as UTF-8. A file that cannot be opened gives an empty string, which the
// caller cannot tell from an empty file.
QString HtmlOf(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

// The PDF and mail filters are also registered with the report engine. The other four are not, and
// are reached through runFileExport alone.
void TDMFastReportTicket::createExports()
{
    frxPDFExport1 = new Report::PdfExportFilter(this);
    frxPDFExport1->setObjectName(QStringLiteral("frxPDFExport1"));
    frxPDFExport1->Info.author = QStringLiteral("Vendrel");
    frxPDFExport1->OpenAfterExport = false;
    frxReport1->setPdfExport(frxPDFExport1);

    frxMailExport1 = new Report::MailExportFilter(this);
    frxMailExport1->setObjectName(QStringLiteral("frxMailExport1"));
    frxMailExport1->UseMAPI = false;
    frxMailExport1->TimeOut = 60;
    frxMailExport1->ShowExportDialog = false;
    frxMailExport1->UseIniFile = true;
    frxMailExport1->ConfirmReading = false;
    frxMailExport1->Info.author = QStringLiteral("Vendrel");
    frxReport1->setMailExport(frxMailExport1);

    // Returns the filter as a PageExportFilter pointer, the type runFileExport takes, so the four
    // office formats can share one export path.
    auto name = [](Report::PageExportFilter *filter, const char *objectName) {
        filter->setObjectName(QString::fromLatin1(objectName));
        return filter;
    };
    frxDOCXExport1 = name(new Report::DocxExportFilter(this), "frxDOCXExport1");
    frxXLSExport1 = name(new Report::XlsxExportFilter(this), "frxXLSExport1");
    frxODSExport1 = name(new Report::OdsExportFilter(this), "frxODSExport1");
    frxODTExport1 = name(new Report::OdtExportFilter(this), "frxODTExport1");
    // These values stand until the first export through the matching action, which passes
    // withCreator and so puts the product name and version here.
    frxODSExport1->Info.creator = QStringLiteral("FastReport");
    frxODTExport1->Info.creator = QStringLiteral("FastReport");
}

// The e-mail export sends through this computer's server as its sender; the password stays in
// memory only.
void TDMFastReportTicket::LoadMailExportSettings()
{
    // The settings are read afresh on each call and dropped at its end. A change made to them
    // later reaches the filter only when this runs again.
    const TDMEmailSettings settings;
    frxMailExport1->FromMail = settings.IdMessageSettings.FromAddress;
    frxMailExport1->SmtpHost = settings.IdSMTPSettings.Host;
    frxMailExport1->SmtpPort = settings.IdSMTPSettings.Port;
    frxMailExport1->Login = settings.IdSMTPSettings.Username;
    frxMailExport1->Password = settings.IdSMTPSettings.Password;
}

void TDMFastReportTicket::setMailSubject()
{
    // A layout named "Daily.Total.fr3" gives the subject "Daily.Total", as only the last suffix is
    // cut. Without a file name the earlier subject stays.
    const QString fileName = frxReport1->fileName();
    if (!fileName.isEmpty())
        frxMailExport1->Subject = QFileInfo(fileName).completeBaseName();
}

// Fills the caller's string in place, and only while it is empty, so a folder already set on a
// filter is kept.
void TDMFastReportTicket::presetDefaultFolder(QString &defaultPath) const
{
    if (defaultPath.isEmpty())
        defaultPath = TDMFolderUtils().GetDocumentsFolder();
}

// The preview and ActionPDFExportExecute share this flag. The action leaves it on, and closing the
// preview turns it off again.
void TDMFastReportTicket::frxReport1Preview()
{
    frxPDFExport1->ShowDialog = true;
}

void TDMFastReportTicket::frxReport1ClosePreview()
{
    frxPDFExport1->ShowDialog = false;
}

// ---- The exports ----

void TDMFastReportTicket::ActionPDFExportExecute()
{
    // The file name, title and subject all come from the layout's name, so a report without one
    // ends here with no message.
    const QString fileName = frxReport1->fileName();
    if (fileName.isEmpty())
        return;
    // Pages already prepared are exported as they are; the report is built only when there are
    // none.
    if (frxReport1->preparedPages().empty())
        frxReport1->prepareReport(true);
    const QString baseName = QFileInfo(fileName).completeBaseName();
    // The filter object is reused, so its time stamp must be renewed for each export.
    frxPDFExport1->Info.creationTime = QDateTime::currentDateTime();
    frxPDFExport1->Info.creator = GetProductNameAndVersion();
    presetDefaultFolder(frxPDFExport1->DefaultPath);
    frxPDFExport1->FileName = baseName + QStringLiteral(".pdf");
    frxPDFExport1->Info.producer = ProducerName();
    frxPDFExport1->ShowDialog = true;
    frxPDFExport1->Info.subject = baseName;
    frxPDFExport1->Info.title = baseName;
    frxPDFExport1->exportReportTellingFailure(*frxReport1);
}

// Leaves FileName alone: a caller that wants a proposed name sets it beforehand, as the Word
// export does.
void TDMFastReportTicket::runFileExport(Report::PageExportFilter *exporter, bool withCreator)
{
    if (frxReport1->preparedPages().empty())
        frxReport1->prepareReport(true);
    presetDefaultFolder(exporter->DefaultPath);
    exporter->Info.creationTime = QDateTime::currentDateTime();
    if (withCreator)
        exporter->Info.creator = GetProductNameAndVersion();
    exporter->ShowDialog = true;
    exporter->exportReportTellingFailure(*frxReport1);
}

void TDMFastReportTicket::ActionDOCExportExecute()
{
    presetDefaultFolder(frxDOCXExport1->DefaultPath);
    frxDOCXExport1->Info.creationTime = QDateTime::currentDateTime();
    // Must precede runFileExport, which starts the export. "Daily.fr3" becomes "Daily.docx".
    frxDOCXExport1->FileName = QFileInfo(frxReport1->fileName()).completeBaseName() + QStringLiteral(".docx");
    runFileExport(frxDOCXExport1, false);
}

void TDMFastReportTicket::ActionXLSExportExecute()
{
    // Checked first, so that no report is prepared for an export that cannot follow.
    if (!ExcelAvailable) {
        Ui::MessageDlg(tr("Export to Excel is not supported."), Ui::MsgDlgType::Error, Ui::mbClose);
        return;
    }
    runFileExport(frxXLSExport1, false);
}

void TDMFastReportTicket::ActionODSExportExecute()
{
    runFileExport(frxODSExport1, true);
}

void TDMFastReportTicket::ActionODTExportExecute()
{
    runFileExport(frxODTExport1, true);
}

// ---- The last PDF by e-mail ----

void TDMFastReportTicket::ActionPDFEmailExecute()
{
    // Takes the path the PDF filter last aimed at. If nothing was exported yet, or the file has
    // since been moved or deleted, nothing is sent and nothing is said.
    const QString fileName = frxPDFExport1->targetPath();
    if (fileName.isEmpty() || !QFileInfo(fileName).isFile())
        return;
    TDMSendMail mail(this);
    const QFileInfo info(fileName);
    // An HTML file becomes the message body itself, anything else an attachment with its base name
    // as the text. The comparison is case-sensitive, so "report.HTML" is attached.
    if (info.suffix() == QLatin1String("html")) {
        mail.GetHtml().append(HtmlOf(fileName));
    } else {
        mail.GetPlainText().append(info.completeBaseName());
        mail.AddAttachment(fileName);
    }
    mail.Subject = info.completeBaseName();
    SendByMailProgramOrComposed(mail);
}
