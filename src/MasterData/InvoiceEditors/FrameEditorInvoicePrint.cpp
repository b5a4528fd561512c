// Printing, PDF files, e-mail and the layout designer of the invoice editor. The site's report
// kind comes from the editor's weigh-out settings: 5 is retail, 0 to 8 otherwise wholesale.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <memory>

#include "Database/Lookups/DMLookupTables.h"
#include "Grids/Screens/FrameQGrid.h"
#include "Helper/Ui/DMAlertWindowHelpers.h"
#include "MasterData/InvoiceEditors/FrameEditorInvoice.h"
#include "MasterData/InvoiceEditors/InvoiceFormatPath.h"
#include "Mail/Data/DMEmailSettings.h"
#include "Mail/Data/DMSendMail.h"
#include "Mail/Data/MailCompose.h"
#include "Mail/Screens/FormSendEmail.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Sys/Desktop/SystemSounds.h"
#include "Platform/Ui/Dialogs/BrowseForFolderAction.h"
#include "Platform/Ui/Core/Component.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Platform/Ui/Controls/Markup.h"
#include "Platform/Ui/Controls/MarkupLabel.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Reports/Invoices/DMReportCustomInvoice.h"
#include "Retail/Print/DMReportCustomInvoiceRetail.h"
#include "Settings/Folders/DMFolderUtils.h"
#include "Tickets/Settings/WeighOutSettings.h"
#include "Tickets/Filter/FrameTicketDateFilter.h"

namespace {

constexpr int RetailViewType = 5;
constexpr int LastViewType = 8;

bool isRetail(int viewType)
{
    return viewType == RetailViewType;
}

bool isStandard(int viewType)
{
    return viewType >= 0 && viewType <= LastViewType && viewType != RetailViewType;
}

struct BusyCursor {
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};

const QString PdfFolderMessage = QStringLiteral("%1[URL=%2]%3[/URL]\n\nYou can click the link to open the folder.\n");
const QString PdfFolderIntro = QStringLiteral("PDF files were created in the following folder:\n\n");

// The folder message, whose link opens the folder through the desktop.
void ShowPdfFolder(const QString &folder)
{
    const QString text = PdfFolderMessage.arg(PdfFolderIntro, folder, folder);
    Ui::MessageDialogForm *dialog = Ui::CreateMessageDialog(text, Ui::MsgDlgType::Information, Ui::mbOK);
    dialog->messageLabel()->setMarkupWithFileLinks(text);
    Ui::ExecMessageDialog(dialog);
}

bool AskOnePdfPerInvoice()
{
    return Ui::MessageDlg(TFrameEditorInvoice::PdfPerInvoiceQuestion, Ui::MsgDlgType::Confirmation, Ui::mbYes | Ui::mbNo) == Ui::mrYes;
}

// The mail's one text line: the files' names without folder and extension, comma separated.
QString PdfNamesLine(const QStringList &pdfs)
{
    QStringList names;
    for (const QString &pdf : pdfs)
        names << QFileInfo(pdf).completeBaseName();
    return names.join(QLatin1Char(',')).remove(QLatin1Char('"')).replace(QLatin1Char(','), QStringLiteral(", "));
}

} // namespace

// ---- the rows the actions work on ----

void TFrameEditorInvoice::LocateFilterTicketTable() const
{
    if (DMLookupTables && FFrameTicketDateFilter)
        DMLookupTables->LocateTicketTable(FFrameTicketDateFilter->GetTicketTableName());
}

QString TFrameEditorInvoice::ListTableName() const
{
    auto *list = qobject_cast<Data::Query *>(BoundDataSet());
    const Data::Macro *table = list ? list->findMacro(QStringLiteral("table_name")) : nullptr;
    return table ? table->value() : QString();
}

QString TFrameEditorInvoice::CurrentRowText(const QString &fieldName) const
{
    Data::Dataset *list = BoundDataSet();
    const Data::Field *field = list && list->isActive() && !list->isEmpty() ? list->findField(fieldName) : nullptr;
    return field && !field->isNull() ? field->asString() : QString();
}

int TFrameEditorInvoice::CurrentInvoiceNumber() const
{
    return CurrentRowText(QStringLiteral("invoice_number")).toInt();
}

int TFrameEditorInvoice::SelectedRowCount() const
{
    TFrameQGrid *frame = GetFrameQGrid();
    return frame ? frame->cxGridFrameQGridDBTableView1->selectedRecordCount() : 0;
}

void TFrameEditorInvoice::CollectInvoiceNumbers()
{
    FInvoiceNumbers.Clear();
    TFrameQGrid *frame = GetFrameQGrid();
    if (frame && SelectedRowCount() >= 2) {
        CollectSelectedInvoiceNumbers(frame->cxGridFrameQGridDBTableView1, FInvoiceNumbers);
        return;
    }
    // An empty list has no current invoice to write or mail.
    const QString current = CurrentRowText(QStringLiteral("invoice_number"));
    if (!current.isEmpty())
        AddSelectedRowInvoiceNumber(FInvoiceNumbers, current);
}

// ---- printing ----

void TFrameEditorInvoice::ActionFilePrintExecute()
{
    TFrameQGrid *frame = GetFrameQGrid();
    CollectSelectedInvoiceNumbers(frame ? frame->cxGridFrameQGridDBTableView1 : nullptr, FInvoiceNumbers);
    LocateFilterTicketTable();
    const QString tableLayout = DMLookupTables ? DMLookupTables->GetInvoicePath() : QString();
    const int viewType = FWeighOutSettings->WeighOutViewType;
    const QString table = ListTableName();
    if (isRetail(viewType)) {
        // Retail invoices always print through the ticket table's layout.
        const std::unique_ptr<TDMReportCustomInvoiceRetail> report = std::make_unique<TDMReportCustomInvoiceRetail>(this);
        report->LoadInvoiceFormat(tableLayout);
        if (FInvoiceNumbers.Count() < 2)
            report->PreviewInvoice(table, CurrentInvoiceNumber());
        else
            report->PreviewInvoiceList(table, FInvoiceNumbers.Texts());
        return;
    }
    if (!isStandard(viewType))
        return;
    const std::unique_ptr<TDMReportCustomInvoice> report = std::make_unique<TDMReportCustomInvoice>(this);
    if (FInvoiceNumbers.Count() < 2) {
        // An invoice may name a layout of its own, joined as the row holds it.
        const QString own = CurrentRowText(QStringLiteral("invoice_file_name"));
        report->LoadInvoiceFormat(own.isEmpty() ? tableLayout : CurrentRowText(QStringLiteral("invoice_path")) + QLatin1Char('/') + own);
        report->PreviewInvoice(table, CurrentInvoiceNumber());
    } else {
        report->LoadInvoiceFormat(tableLayout);
        report->PreviewInvoiceList(table, FInvoiceNumbers.Texts());
    }
    if (ActionDebug->isChecked())
        report->ActionViewInvoiceLineItem->trigger();
}

// ---- PDF files ----

template <typename Report> bool TFrameEditorInvoice::WriteBatchPdf(Report &report, const QString &path, QStringList *pdfList)
{
    ++FPdfBatch.Attempted;
    FPdfBatch.Folder = QFileInfo(path).path();
    if (report.ExportInvoicePDF(path, false)) {
        pdfList->append(report.GetPDFFileName());
        return true;
    }
    if (FPdfBatch.Failure.isEmpty())
        FPdfBatch.Failure = report.LastPDFFailure;
    return false;
}

void TFrameEditorInvoice::ShowPdfShortfall(int written, const QString &suffix) const
{
    const QString folder = QDir::toNativeSeparators(FPdfBatch.Folder);
    const QString text = QStringLiteral("%1 of %2 PDF files were created in the following folder:\n\n[URL=%3]%3[/URL]\n\n"
                                        "The others could not be written:\n%4%5")
                             .arg(written)
                             .arg(FPdfBatch.Attempted)
                             .arg(folder, Ui::EscapeMarkup(FPdfBatch.Failure), suffix);
    Ui::MessageDialogForm *dialog = Ui::CreateMessageDialog(text, Ui::MsgDlgType::Warning, Ui::mbOK);
    dialog->messageLabel()->setMarkupWithFileLinks(text);
    Ui::ExecMessageDialog(dialog);
}

int TFrameEditorInvoice::CreateInvoicePDFs(QStringList *pdfList, const TInvoiceNumberList *invoiceNumbers, bool onePdfPerInvoice)
{
    FPdfBatch = {};
    if (!pdfList || !invoiceNumbers)
        return 0;
    if (invoiceNumbers->IsEmpty())
        return int(pdfList->size());
    const bool perInvoice = onePdfPerInvoice || invoiceNumbers->Count() == 1;
    const int viewType = FWeighOutSettings->WeighOutViewType;
    if (isStandard(viewType))
        CreateStandardInvoicePDFs(pdfList, invoiceNumbers, perInvoice);
    else if (isRetail(viewType))
        CreateRetailInvoicePDFs(pdfList, invoiceNumbers, perInvoice);
    return int(pdfList->size());
}

void TFrameEditorInvoice::CreateRetailInvoicePDFs(QStringList *pdfList, const TInvoiceNumberList *invoiceNumbers, bool onePdfPerInvoice)
{
    LocateFilterTicketTable();
    const QString table = DMLookupTables ? DMLookupTables->GetTicketTableName() : QString();
    const std::unique_ptr<TDMReportCustomInvoiceRetail> report = std::make_unique<TDMReportCustomInvoiceRetail>(this);
    report->LoadInvoiceFormat(DMLookupTables ? DMLookupTables->GetInvoicePath() : QString());
    report->SetShowPrintDialog(false);
    const BusyCursor busy;
    // Retail files always go to the user's documents, which a new account may not have yet.
    const QString documents = TDMFolderUtils().GetDocumentsFolder();
    QDir().mkpath(documents);
    const auto write = [&](const QString &name) { WriteBatchPdf(*report, InvoiceFormatPath::Join(documents, name), pdfList); };
    // Many files are told once, after the last (a full disk would fail each of them).
    report->TellsPDFFailures = !onePdfPerInvoice || invoiceNumbers->Count() < 2;
    if (onePdfPerInvoice) {
        for (int i = 0; i < invoiceNumbers->Count(); ++i) {
            const qint64 number = invoiceNumbers->At(i).number;
            report->PrepareInvoice(table, int(number));
            write(QStringLiteral("Invoice %1.pdf").arg(number));
        }
    } else {
        report->PrepareInvoiceList(table, invoiceNumbers->Texts());
        write(QStringLiteral("Invoices %1 to %2.pdf").arg(invoiceNumbers->At(0).number).arg(invoiceNumbers->At(invoiceNumbers->Count() - 1).number));
    }
}

int TFrameEditorInvoice::CreateStandardInvoicePDFs(QStringList *pdfList, const TInvoiceNumberList *invoiceNumbers, bool onePdfPerInvoice)
{
    LocateFilterTicketTable();
    const QString table = DMLookupTables ? DMLookupTables->GetTicketTableName() : QString();
    const std::unique_ptr<TDMReportCustomInvoice> report = std::make_unique<TDMReportCustomInvoice>(this);
    report->LoadInvoiceFormat(DMLookupTables ? DMLookupTables->GetInvoicePath() : QString());
    report->SetShowPrintDialog(false);
    report->ActionBrowseForFolder->trigger();
    if (report->ActionBrowseForFolder->Tag == 0)
        return 0;
    const QString folder = report->ActionBrowseForFolder->Folder;
    const BusyCursor busy;
    // Many files are told once, after the last (a full disk would fail each of them).
    report->TellsPDFFailures = !onePdfPerInvoice || invoiceNumbers->Count() < 2;
    if (onePdfPerInvoice) {
        for (int i = 0; i < invoiceNumbers->Count(); ++i) {
            const TInvoiceNumberList::Entry &entry = invoiceNumbers->At(i);
            const QString caption = QStringLiteral("Invoice %1").arg(entry.text);
            report->PrepareInvoice(table, entry.text.toInt());
            // The customer's name must stay one file name inside the chosen folder.
            const QString name = InvoiceFormatPath::PlainFileName(QStringLiteral("%1 - %2").arg(report->GetInvoiceName(), caption));
            // A file that was not written is never listed: an older file of that name would be
            // mailed in its place. Its failure is told with the batch's.
            if (!WriteBatchPdf(*report, InvoiceFormatPath::Join(folder, name), pdfList))
                continue;
            const QString written = pdfList->last();
            if (DMAlertWindowHelpers)
                DMAlertWindowHelpers->ShowAlert(QStringLiteral("PDF Export"), written, TDMAlertWindowHelpers::ImageInformation, false);
        }
    } else {
        const QString name =
            QStringLiteral("Invoices %1 to %2.pdf").arg(invoiceNumbers->At(0).text, invoiceNumbers->At(invoiceNumbers->Count() - 1).text);
        report->PrepareInvoiceList(table, invoiceNumbers->Texts());
        WriteBatchPdf(*report, InvoiceFormatPath::Join(folder, name), pdfList);
    }
    return int(pdfList->size());
}

void TFrameEditorInvoice::ActionExportPDFExecute()
{
    if (SelectedRowCount() == 0) {
        TFrameEditor::ActionExportPDFExecute();
        return;
    }
    CollectInvoiceNumbers();
    const bool perInvoice = SelectedRowCount() >= 2 && AskOnePdfPerInvoice();
    QStringList pdfs;
    CreateInvoicePDFs(&pdfs, &FInvoiceNumbers, perInvoice);
    // One file that failed has told why itself; a batch's failures are told here, once.
    if (!FPdfBatch.Failure.isEmpty() && FPdfBatch.Attempted >= 2)
        ShowPdfShortfall(int(pdfs.size()), QString());
    else if (!pdfs.isEmpty())
        ShowPdfFolder(QFileInfo(pdfs.first()).path());
}

// ---- e-mail ----

void TFrameEditorInvoice::ActionEmailExecute()
{
    Data::Dataset *list = BoundDataSet();
    if (list && list->state() != Data::DatasetState::Browse) {
        Ui::MessageDlg(QStringLiteral("The current Invoice must be saved before printing."), Ui::MsgDlgType::Information, Ui::mbOK);
        return;
    }
    CollectInvoiceNumbers();
    const bool perInvoice = SelectedRowCount() >= 2 && AskOnePdfPerInvoice();
    EmailInvoices(FInvoiceNumbers, perInvoice);
}

void TFrameEditorInvoice::EmailInvoices(const TInvoiceNumberList &invoiceNumbers, bool onePdfPerInvoice)
{
    if (invoiceNumbers.IsEmpty())
        return;
    {
        // Without a way to send, the files would be written for a message that cannot go.
        const TDMEmailSettings settings;
        if (!settings.IsEmailEnabled()) {
            Ui::MessageDlg(QStringLiteral("Email is not set up, so the Invoices were not e-mailed.\n\n"
                                          "Set up sending on the Email page of the settings."),
                           Ui::MsgDlgType::Warning, Ui::mbOK);
            return;
        }
    }
    QStringList pdfs;
    CreateInvoicePDFs(&pdfs, &invoiceNumbers, onePdfPerInvoice);
    // A mail without some of its invoices would look whole to the customer: it is not sent.
    if (!FPdfBatch.Failure.isEmpty() && FPdfBatch.Attempted >= 2) {
        ShowPdfShortfall(int(pdfs.size()), QStringLiteral("\n\nThe Invoices were not e-mailed."));
        return;
    }
    // A cancelled folder choice, or an export that failed (told already), leave no invoice to
    // send.
    if (pdfs.isEmpty())
        return;
    TDMSendMail mail(this);
    mail.Subject = QStringLiteral("Invoices");
    mail.AddAttachments(&pdfs);
    mail.GetPlainText() << PdfNamesLine(pdfs);
    if (mail.ActionSendUsingDefaultClient->isEnabled()) {
        mail.ActionSendUsingDefaultClient->trigger();
        return;
    }
    const std::unique_ptr<TFormSendEmail> dialog(Ui::Create<TFormSendEmail>(this, &mail));
    dialog->ExecSending([&mail] { SendComposedBySmtp(mail); });
}

// ---- the layout designer ----

void TFrameEditorInvoice::ActionReportDesignerExecute()
{
    LocateFilterTicketTable();
    const QString formatPath = DMLookupTables ? DMLookupTables->GetInvoicePath() : QString();
    if (!QFileInfo(formatPath).isFile()) {
        Ui::MessageDlg(QStringLiteral("The Invoice format file could not be found.\n\n%1\n\nUse the Ticket Tables editor to specify an Invoice "
                                      "format file.")
                           .arg(formatPath),
                       Ui::MsgDlgType::Error, Ui::mbOK);
        return;
    }
    if (SelectedRowCount() >= 2) {
        if (DMAlertWindowHelpers)
            DMAlertWindowHelpers->ShowAlert(QString(), QStringLiteral("The designer will not open when multiple Invoices are selected"),
                                            TDMAlertWindowHelpers::ImageInformation, false);
        Sys::PlaySystemSound(QStringLiteral("SystemNotification"));
        return;
    }
    const QString table = ListTableName();
    const int invoiceNumber = CurrentInvoiceNumber();
    const int viewType = FWeighOutSettings->WeighOutViewType;
    if (isRetail(viewType)) {
        const std::unique_ptr<TDMReportCustomInvoiceRetail> report = std::make_unique<TDMReportCustomInvoiceRetail>(this);
        report->LoadInvoiceFormat(formatPath);
        // A retail layout is edited, never replaced by another report.
        report->frxDesigner1.Restrictions = InvoiceReport::drDontCreateReport | InvoiceReport::drDontLoadReport | InvoiceReport::drDontShowRecentFiles;
        report->DesignInvoice(table, invoiceNumber);
        return;
    }
    if (!isStandard(viewType))
        return;
    const std::unique_ptr<TDMReportCustomInvoice> report = std::make_unique<TDMReportCustomInvoice>(this);
    const QString own = CurrentRowText(QStringLiteral("invoice_file_name"));
    report->LoadInvoiceFormat(own.isEmpty() ? formatPath
                                            : InvoiceFormatPath::Join(CurrentRowText(QStringLiteral("invoice_path")),
                                                                      InvoiceFormatPath::FileNamePart(own)));
    report->DesignInvoice(table, invoiceNumber);
}
