// Finish, after posting: the accounting import file of the chosen target, written by its export
// module over the new invoice range, and the links to the files it wrote.
#include "Accounting/Screens/FrameLayoutPostTickets.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "Accounting/Exports/RangeRefused.h"
#include "Accounting/PostTickets/PendingImportFiles.h"
#include "Accounting/PostTickets/PostTicketsExport.h"
#include "Database/DMDatabase.h"
#include "Database/Lookups/DMLookupTables.h"
#include "Platform/Data/Dataset/DataError.h"
#include "Platform/Ui/Core/Application.h"
#include "Platform/Ui/Controls/Markup.h"
#include "Platform/Ui/Controls/MarkupLabel.h"
#include "Platform/Ui/Dialogs/BrowseForFolderAction.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Tickets/Settings/WeighOutSettings.h"

namespace {

const QString ReadOnlyMessage = QStringLiteral("There is an existing [b]read-only[/b] file that cannot be over-written.");
const QString OverwriteQuestion = QStringLiteral("Would you like to overwrite the existing file?");

QString fileLink(const QString &path)
{
    return QStringLiteral("[URL=%1]%1[/URL]").arg(path);
}

// A file the user may not write. The file mode counts too: as the superuser every file is
// writable, yet a file whose mode gives its owner no write is meant to stay as it is.
bool isReadOnly(const QString &fileName)
{
    const QFileInfo file(fileName);
    return !file.isWritable() || !(file.permissions() & QFileDevice::WriteOwner);
}

} // namespace

std::optional<TPostTicketsExportTarget> TFrameLayoutPostTickets::ChosenExportTarget() const
{
    using Target = TPostTicketsExportTarget;
    const std::pair<QRadioButton *, Target> targets[] = {
        {cxRadioButtonQuickBooks, Target::QuickBooks},
        {cxRadioButtonQuickBooksOnline, Target::QuickBooksOnline},
        {cxRadioButtonSage300, Target::Sage300},
        {cxRadioButtonMaestro, Target::Maestro},
        {cxRadioButtonCustom, Target::Custom},
        {cxRadioButtonSage50SalesOrder, Target::Sage50SalesOrder},
        {cxRadioButtonSage50SalesInvoice, Target::Sage50SalesInvoice},
        {cxRadioButtonSageExcel, Target::SageExcel},
        {cxRadioButtonSage300InternalTransfer, Target::Sage300InternalTransfer},
    };
    for (const auto &[radio, target] : targets)
        if (radio->isChecked())
            return target;
    return std::nullopt;
}

// A Custom file needs a name, and the file chosen must be one the site's industry writes; asked
// before anything is posted, so a refusal loses nothing.
bool TFrameLayoutPostTickets::CheckExportChoices()
{
    if (const std::optional<TPostTicketsExportTarget> target = ChosenExportTarget(); cxCheckBoxExport->isChecked() && target) {
        const QString reason = TPostTicketsExport::NoFileReason(*target, WeighOutSettings->WeighOutViewType);
        if (!reason.isEmpty()) {
            Ui::MessageDlg(reason + QStringLiteral("\n\nNothing has been posted."), Ui::MsgDlgType::Information, Ui::mbOK);
            return false;
        }
    }
    if (cxCheckBoxExport->isChecked() && cxRadioButtonCustom->isChecked() && cxTextEditFileName->text().trimmed().isEmpty()) {
        Ui::MessageDlg(CustomFileNameMissingMessage, Ui::MsgDlgType::Information, Ui::mbOK);
        return false;
    }
    return CheckExportFolder();
}

bool TFrameLayoutPostTickets::CheckExportFolder()
{
    if (!cxCheckBoxExport->isChecked() || !ChosenExportTarget())
        return true;
    for (;;) {
        const QString folder = cxButtonEditImportFileFolderName->text().trimmed();
        const QString problem = TPostTicketsExport::FolderProblem(folder);
        if (problem.isEmpty())
            return true;
        if (Ui::MessageDlg(problem + QStringLiteral("\n\nNothing has been posted. Choose another folder for the import file?"),
                           Ui::MsgDlgType::Warning, Ui::mbYes | Ui::mbNo) != Ui::mrYes)
            return false;
        if (!ActionChooseImportFileFolder->Choose(folder))
            return false;
        cxButtonEditImportFileFolderName->setText(ActionChooseImportFileFolder->Folder);
    }
}

void TFrameLayoutPostTickets::ExportImportFiles()
{
    const bool exporting = cxCheckBoxExport->isChecked();
    if (exporting) {
        for (QWidget *result : resultControls())
            result->show();
        dxFormattedLabelExportFileName->setMarkup(QStringLiteral("Creating import file..."));
    }
    // The count and the note are on screen while the module writes.
    repaint();
    LastImportFileName.clear();
    CreatedFiles.clear();
    cxButtonCreateImportFileAgain->hide();
    if (!exporting) {
        ShowImportFiles();
        return;
    }
    bool failed = false;
    try {
        failed = !ExportChosenTarget();
    } catch (const Data::AbortError &) {
        // The clerk gave it up: no box, the page says how to write it later.
        ShowExportFailure(QStringLiteral("Writing the import file was cancelled."));
        return;
    } catch (const TRangeRefused &refused) {
        Ui::ShowException(refused);
        ShowExportRefusal(refused.message());
        return;
    } catch (const std::exception &error) {
        // The invoices stay posted; the page says why no file was written.
        Ui::ShowException(error);
        ShowExportFailure(QString::fromUtf8(error.what()));
        return;
    }
    // A module that could not write its file has told why itself.
    if (failed) {
        ShowExportFailure(QStringLiteral("The import file was not written."));
        return;
    }
    ShowImportFiles();
}

// The page after an export that wrote no file: why, and how to write it once the cause is mended
// (a full disk, a folder that went away), so that no posted invoice stays without its file.
void TFrameLayoutPostTickets::ShowExportFailure(const QString &why)
{
    ShowNoImportFile(why, QStringLiteral("The invoices %1 to %2 stay posted without their import file. When the cause is mended, click "
                                         "Create Import File Again to write it.")
                              .arg(FirstInvoiceNumber)
                              .arg(LastInvoiceNumber));
    cxButtonCreateImportFileAgain->show();
}

// The page after the module refused the range: it would refuse it again, so nothing is offered to
// write it, and nothing is owed.
void TFrameLayoutPostTickets::ShowExportRefusal(const QString &why)
{
    ShowNoImportFile(why, QStringLiteral("The invoices %1 to %2 stay posted without their import file, and none is owed for them.")
                              .arg(FirstInvoiceNumber)
                              .arg(LastInvoiceNumber));
}

void TFrameLayoutPostTickets::ShowNoImportFile(const QString &why, const QString &invoices)
{
    LastImportFileName.clear();
    CreatedFiles.clear();
    for (QWidget *result : {static_cast<QWidget *>(cxButtonOpenFolder), static_cast<QWidget *>(cxButtonEmailImportFile),
                            static_cast<QWidget *>(cxLabelViewContents)})
        result->hide();
    // A path has no spaces to wrap at: it may break after each of its separators.
    QString wrappable = why;
    wrappable.replace(QLatin1Char('/'), QStringLiteral("/\u200B")).replace(QLatin1Char('\\'), QStringLiteral("\\\u200B"));
    dxFormattedLabelExportFileName->setMarkup(Ui::EscapeMarkup(wrappable + QStringLiteral("\n\n") + invoices));
    dxFormattedLabelExportFileName->show();
}

// The export step once more for the invoices the run posted: the modules read them back by
// their numbers, so the file is the one the run would have written.
void TFrameLayoutPostTickets::cxButtonCreateImportFileAgainClick()
{
    if (LastInvoiceNumber < FirstInvoiceNumber || FirstInvoiceNumber <= 0)
        return;
    ExportImportFiles();
}

TPostTicketsExportInputs TFrameLayoutPostTickets::ExportInputs() const
{
    TPostTicketsExportInputs inputs;
    inputs.TableName = DMLookupTables ? DMLookupTables->GetTicketTableName() : TableName;
    inputs.TableDescription = DMLookupTables ? DMLookupTables->GetTicketTableDescription() : QString();
    inputs.FirstInvoiceNumber = FirstInvoiceNumber;
    inputs.LastInvoiceNumber = LastInvoiceNumber;
    inputs.InvoiceDate = InvoiceDate;
    inputs.InvoiceDateValue = cxDateEditInvoiceDate->date();
    inputs.FolderName = cxButtonEditImportFileFolderName->text();
    inputs.TaxCode = TaxCode;
    inputs.SummarizeTaxByWeight = cxCheckBoxSummarizeTaxByWeight->isChecked();
    inputs.CreateARFile = cxCheckBoxCreateARImportFile->isChecked();
    inputs.CustomFileName = cxTextEditFileName->text();
    return inputs;
}

std::optional<TPendingImportFile> TFrameLayoutPostTickets::OwedImportFile() const
{
    const std::optional<TPostTicketsExportTarget> target = ChosenExportTarget();
    if (!cxCheckBoxExport->isChecked() || !target || !TPostTicketsExport::Create(*target, WeighOutSettings->WeighOutViewType, ExportInputs()))
        return std::nullopt;
    TPendingImportFile file;
    file.Target = *target;
    file.Industry = WeighOutSettings->WeighOutViewType;
    file.Inputs = ExportInputs();
    return file;
}

bool TFrameLayoutPostTickets::ExportChosenTarget()
{
    const std::optional<TPostTicketsExportTarget> target = ChosenExportTarget();
    if (!target)
        return true;
    const TPostTicketsExportInputs inputs = ExportInputs();
    std::unique_ptr<TPostTicketsExport> job = TPostTicketsExport::Create(*target, WeighOutSettings->WeighOutViewType, inputs);
    if (!job)
        return true;
    // A file the clerk chose not to write over stays owed.
    if (!MayWriteImportFile(*job))
        return true;
    TPendingImportFile owed;
    owed.Target = *target;
    owed.Industry = WeighOutSettings->WeighOutViewType;
    owed.Inputs = inputs;
    // The posted rows are committed: whatever happens to the file, they stay.
    const PendingImportFiles::TWrittenImportFile written = PendingImportFiles::Write(*DMDatabase->GetConnection(), owed);
    if (written.Cancelled)
        throw Data::AbortError();
    if (!written.Refused.isEmpty())
        throw TRangeRefused(written.Refused);
    LastImportFileName = written.FileName;
    CreatedFiles << written.Files;
    return !written.Failed;
}

bool TFrameLayoutPostTickets::MayWriteImportFile(TPostTicketsExport &job)
{
    if (job.Check() == TPostTicketsExport::ExistingFileCheck::None)
        return true;
    const QString fileName = job.PlannedFileName();
    if (!QFileInfo::exists(fileName))
        return true;
    if (job.Check() == TPostTicketsExport::ExistingFileCheck::ReadOnlyAndOverwrite && isReadOnly(fileName)) {
        Ui::MessageDlg(ReadOnlyMessage, Ui::MsgDlgType::Information, Ui::mbClose);
        return false;
    }
    return Ui::MessageDlg(OverwriteQuestion, Ui::MsgDlgType::Confirmation, Ui::mbYes | Ui::mbNo) == Ui::mrYes;
}

void TFrameLayoutPostTickets::ShowImportFiles()
{
    if (!LastImportFileName.isEmpty() && QFileInfo::exists(LastImportFileName)) {
        QStringList links;
        if (CreatedFiles.size() < 2)
            links << fileLink(LastImportFileName);
        else
            for (const QString &file : std::as_const(CreatedFiles))
                links << fileLink(file);
        dxFormattedLabelExportFileName->setMarkupWithFileLinks(links.join(QLatin1Char('\n')));
        return;
    }
    for (QWidget *result : resultControls())
        result->hide();
    dxFormattedLabelExportFileName->setMarkup(QString());
}

QList<QWidget *> TFrameLayoutPostTickets::resultControls() const
{
    return {cxButtonOpenFolder, cxButtonEmailImportFile, cxLabelViewContents, dxFormattedLabelExportFileName};
}
