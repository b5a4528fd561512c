// The ticket printer page's rules: the controls that follow the row, the designer of the row's
// Ticket Format and a Ticket Format file dropped on the page.
#include "Reports/Screens/FrameEditorTicketPrinter.h"

#include <QComboBox>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QMimeData>
#include <QScopedValueRollback>
#include <QUrl>
#include <memory>

#include "Database/DMDatabase.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Sys/Program/VdError.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/Controls/MarkupLabel.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Reports/Printers/DMPrinter.h"
#include "Reports/Tickets/DMReportCustomTicket.h"
#include "Agri/Print/DMReportCustomTicketAgri.h"
#include "Retail/Print/DMReportCustomTicketRetail.h"
#include "Reports/Printers/DMTicketPrinter.h"
#include "Reports/PdfFileNameFormat.h"
#include "Reports/Printers/TicketPrinterDefaults.h"
#include "Reports/Vdfastreporthelper.h"
#include "Settings/Folders/DMFolderUtils.h"
#include "Tickets/Tables/TicketModuleSchema.h"
#include "Tickets/Tables/TicketTableFamily.h"
#include "Tickets/Settings/WeighOutSettings.h"

namespace {

// The sub-folder bits of pdf_folder_include.
enum SubFolderBit { ComputerBit = 1, CustomerBit = 2, TableBit = 4, DateBit = 8, DescriptionBit = 16 };

// Enabling what is enabled rebuilds nothing (a rebuild moves the controls, and the one being
// typed into would lose its focus).
void setItemEnabled(Ui::LayoutItemBase *item, bool enabled)
{
    if (item->isEnabled() != enabled)
        item->setEnabled(enabled);
}

bool samePath(const QString &a, const QString &b)
{
    return QDir::cleanPath(QFileInfo(a).absoluteFilePath()) == QDir::cleanPath(QFileInfo(b).absoluteFilePath());
}

} // namespace

QString TFrameEditorTicketPrinter::rowText(const char *column) const
{
    Data::Dataset *dataset = BoundDataSet();
    const Data::Field *field = dataset && dataset->isActive() ? dataset->findField(QLatin1String(column)) : nullptr;
    return field ? field->asString() : QString();
}

void TFrameEditorTicketPrinter::DataSourceFrameEditorDataChange(Data::Field *field)
{
    Data::Dataset *dataset = BoundDataSet();
    if (FDataChangeDetached || !dataset || !dataset->isActive())
        return;
    if (field)
        columnChanged(field);
    else
        rowChanged();
}

void TFrameEditorTicketPrinter::columnChanged(Data::Field *field)
{
    Data::Dataset *dataset = BoundDataSet();
    const QString name = field->fieldName();
    if (name == QLatin1String("printer_name")) {
        enableByPrinterLists();
    } else if (name == QLatin1String("report_print_mode")) {
        showPageCount();
    } else if (name == QLatin1String("enable_page_modifications")) {
        if ((field->asInteger() == 1) != dxLayoutGroupPageModifications->isCaptionChecked()) {
            const QScopedValueRollback detached(FDataChangeDetached, true);
            const Data::ControlsDisabled disabled(dataset);
            dxLayoutGroupPageModifications->setCaptionChecked(field->asInteger() == 1);
        }
    } else if (name == QLatin1String("pdf_write")) {
        enablePdfSettings();
    } else if (name == QLatin1String("pdf_folder_include") && dataset->state() == Data::DatasetState::Insert) {
        const QScopedValueRollback detached(FDataChangeDetached, true);
        const Data::ControlsDisabled disabled(dataset);
        showSubFoldersFromRow();
    } else if (name == QLatin1String("report_file_name")) {
        sendReportFileNameToEditors();
    }
    if (name == QLatin1String("pdf_folder") || name == QLatin1String("pdf_folder_include") || name == QLatin1String("pdf_folder_date_format"))
        UpdatePDFFolderExample();
    dxLayoutItemPerPage->setVisible(dxLayoutItemTicketNumOfPages->isVisible());
}

void TFrameEditorTicketPrinter::rowChanged()
{
    Data::Dataset *dataset = BoundDataSet();
    enableByPrinterLists();
    showPageCount();
    if (dataset->state() == Data::DatasetState::Browse) {
        // The guard outlives the disabled controls: enabling them again tells a row change.
        const QScopedValueRollback detached(FDataChangeDetached, true);
        const Data::ControlsDisabled disabled(dataset);
        showPageModificationsFromRow();
        showSubFoldersFromRow();
    }
    enablePdfSettings();
    UpdatePDFFolderExample();
    UpdatePDFFileNameExample();
    dxLayoutItemPerPage->setVisible(dxLayoutItemTicketNumOfPages->isVisible());
}

// The printer module keeps DMPrinter on the row's printer, so its lists are the row printer's.
void TFrameEditorTicketPrinter::enableByPrinterLists()
{
    setItemEnabled(dxLayoutGroupPaperSource, DMPrinter && DMPrinter->GetBinCount() > 0);
    setItemEnabled(dxLayoutItemPaperName, DMPrinter && DMPrinter->GetPaperCount() > 0);
    // A printer that did not answer has no bins to list yet: its fields show the bins the row
    // keeps for it.
    const bool unread = DMPrinter && !DMPrinter->ListsAnswered();
    cxDBLookupComboBoxBin1->setPlaceholderText(unread ? rowText("bin1") : QString());
    cxDBLookupComboBoxBin2->setPlaceholderText(unread ? rowText("bin2") : QString());
}

void TFrameEditorTicketPrinter::showPageCount()
{
    // 2 is "Join": the joined pages are printed this many times.
    dxLayoutItemTicketNumOfPages->setVisible(rowText("report_print_mode") == QLatin1String("2"));
}

void TFrameEditorTicketPrinter::enablePdfSettings()
{
    setItemEnabled(pdfWriterSettingsGroup, rowText("pdf_write") == QLatin1String("1"));
    setItemEnabled(afterPdfWrittenGroup, pdfWriterSettingsGroup->isEnabled());
}

void TFrameEditorTicketPrinter::showPageModificationsFromRow()
{
    const bool on = rowText("enable_page_modifications") == QLatin1String("1");
    if (on != dxLayoutGroupPageModifications->isCaptionChecked())
        dxLayoutGroupPageModifications->setCaptionChecked(on);
}

void TFrameEditorTicketPrinter::showSubFoldersFromRow()
{
    const int mask = rowText("pdf_folder_include").toInt();
    const std::pair<QCheckBox *, int> boxes[] = {{cxCheckBoxIncludeComputerName, ComputerBit},
                                                 {cxCheckBoxIncludePrinterDescription, DescriptionBit},
                                                 {cxCheckBoxIncludeCustomerID, CustomerBit},
                                                 {cxCheckBoxIncludeTableDescription, TableBit},
                                                 {cxCheckBoxIncludeTicketDate, DateBit}};
    for (const auto &[box, bit] : boxes)
        box->setChecked((mask & bit) != 0);
}

void TFrameEditorTicketPrinter::sendReportFileNameToEditors()
{
    // The module splits a full path typed or chosen into folder and file name; the edit shows
    // the file name it kept.
    const QScopedValueRollback detached(FDataChangeDetached, true);
    const QString fileName = rowText("report_file_name");
    if (cxDBButtonEditReportFileName->text() != fileName)
        cxDBButtonEditReportFileName->setText(fileName);
}

void TFrameEditorTicketPrinter::UpdatePDFFolderExample()
{
    Data::Dataset *dataset = BoundDataSet();
    if (!dataset || !dataset->isActive() || (dataset->isEmpty() && dataset->state() == Data::DatasetState::Browse)) {
        dxLayoutLabeledItemPDFFolderLabel->setMarkup(QString());
        return;
    }
    try {
        dxLayoutLabeledItemPDFFolderLabel->setMarkup(QStringLiteral("[B]") + FDMTicketPrinter->GetPDFFolder(QDate::currentDate()) +
                                                     QStringLiteral("[/B]"));
    } catch (const VdError &error) {
        // A part that no folder name can hold: the example says why.
        dxLayoutLabeledItemPDFFolderLabel->setMarkup(error.message());
    }
}

void TFrameEditorTicketPrinter::UpdatePDFFileNameExample()
{
    constexpr int exampleNumber = 1001;
    Data::Dataset *dataset = BoundDataSet();
    if (!dataset || !dataset->isActive() || (dataset->isEmpty() && dataset->state() == Data::DatasetState::Browse)) {
        dxLayoutLabeledItemPDFFileNameLabel->setMarkup(QString());
        return;
    }
    const QString format = cxDBTextEditExportFileNameFormat->text();
    if (format.isEmpty()) {
        dxLayoutLabeledItemPDFFileNameLabel->setMarkup(
            QStringLiteral("[B]") + WithPdfExtension(FormatPdfFileName(TicketPrinterDefaults::DefaultPdfFileNameFormat, exampleNumber)) +
            QStringLiteral("[/B] (for ticket %1; the format is empty)").arg(exampleNumber));
        return;
    }
    const QString name = WithPdfExtension(FormatPdfFileName(format, exampleNumber));
    if (!FillNumberFormat(format, exampleNumber))
        dxLayoutLabeledItemPDFFileNameLabel->setMarkup(
            QStringLiteral("[B]%1[/B]: the format needs one %ld where the ticket number goes, so files are named by the number alone")
                .arg(name));
    else
        dxLayoutLabeledItemPDFFileNameLabel->setMarkup(QStringLiteral("[B]%1[/B] (for ticket %2)").arg(name).arg(exampleNumber));
}

void TFrameEditorTicketPrinter::DataSourceFrameEditorStateChange()
{
    TFrameEditor::DataSourceFrameEditorStateChange();
    Data::Dataset *dataset = BoundDataSet();
    if (dataset && dataset->state() == Data::DatasetState::Browse)
        UpdatePDFFolderExample();
}

void TFrameEditorTicketPrinter::dxLayoutGroupPageModificationsCheckBoxStateChanged()
{
    Data::Dataset *dataset = BoundDataSet();
    Data::Field *field = dataset && dataset->isActive() ? dataset->findField(QStringLiteral("enable_page_modifications")) : nullptr;
    const bool hasRow = dataset && (!dataset->isEmpty() || dataset->state() != Data::DatasetState::Browse);
    if (field && hasRow && !dataset->controlsDisabled()) {
        dataset->edit();
        field->setAsInteger(dxLayoutGroupPageModifications->isCaptionChecked() ? 1 : 0);
    }
    showPageCount();
    dxLayoutItemPerPage->setVisible(dxLayoutItemTicketNumOfPages->isVisible());
}

void TFrameEditorTicketPrinter::subFolderBoxChanged(int bit, QCheckBox *box)
{
    FDMTicketPrinter->SetPdfFolderIncludeBit(bit, box->isChecked());
}

void TFrameEditorTicketPrinter::cxCheckBoxIncludeComputerNamePropertiesChange()
{
    subFolderBoxChanged(ComputerBit, cxCheckBoxIncludeComputerName);
}

void TFrameEditorTicketPrinter::cxCheckBoxIncludePrinterDescriptionPropertiesChange()
{
    subFolderBoxChanged(DescriptionBit, cxCheckBoxIncludePrinterDescription);
}

void TFrameEditorTicketPrinter::cxCheckBoxIncludeCustomerNamePropertiesChange()
{
    subFolderBoxChanged(CustomerBit, cxCheckBoxIncludeCustomerID);
}

void TFrameEditorTicketPrinter::cxCheckBoxIncludeTableDescriptionPropertiesChange()
{
    subFolderBoxChanged(TableBit, cxCheckBoxIncludeTableDescription);
}

void TFrameEditorTicketPrinter::cxCheckBoxIncludeTicketDatePropertiesChange()
{
    subFolderBoxChanged(DateBit, cxCheckBoxIncludeTicketDate);
}

void TFrameEditorTicketPrinter::cxDBButtonEditReportFileNameMouseEnter()
{
    cxDBButtonEditReportFileName->setToolTip(QDir(rowText("report_path")).filePath(rowText("report_file_name")));
}

void TFrameEditorTicketPrinter::cxDBButtonEditExportFolderEnter()
{
    FDMFolderUtils->FDialogTitle = QStringLiteral("Select PDF Folder");
}

// ---- the designer ----

namespace {

void giveTheGradingColumns(const QString &tableName)
{
    Data::MemTable tables;
    tables.addFieldDef(QStringLiteral("table_name"), Data::FieldType::String, 128);
    tables.createDataSet();
    tables.append();
    tables.fieldByName(QStringLiteral("table_name"))->setAsString(tableName);
    tables.post();
    TicketModuleSchema::Run(&tables, TicketModuleSchema::Pass{{TicketTableFamily::ModuleFolderName, QStringLiteral("DMTicketsAgri")}, false});
}

} // namespace

void TFrameEditorTicketPrinter::ActionReportDesignerExecute()
{
    Data::Dataset *dataset = BoundDataSet();
    if (!dataset || !dataset->isActive() || (dataset->isEmpty() && dataset->state() == Data::DatasetState::Browse))
        return;
    CommitFocusedEditor();
    const QString fileName = QDir(rowText("report_path")).filePath(rowText("report_file_name"));
    if (!QFileInfo(fileName).isFile())
        return;
    const QString tableName = rowText("table_name");
    // The record goes on every way out, an error of the designer included, and writes the
    // settings back as it goes.
    const auto settings = std::make_unique<TWeighOutSettings>();
    // A registered ticket table that no ticket screen has made yet (a screen that is not opened
    // at this site) is made now with its companions, as the industry's ticket screen makes it,
    // so that the designer opens on its empty ticket instead of failing. A retail sale's item
    // lines have companions of their own that the first connect, which makes the standard
    // tables, does not: a retail site's table gets them here whether or not it exists.
    const bool retail = settings->WeighOutViewType == 5;
    if (DMDatabase && (retail || !DMDatabase->TableExists(tableName))) {
        const auto family = retail ? TicketTableFamily::Family::Retail : TicketTableFamily::Family::Standard;
        TicketTableFamily::Update(nullptr, family);
        TicketTableFamily::UpdateFamily(tableName, family);
    }
    // The agricultural ticket query reads the grading columns that the agricultural screen's
    // schema pass gives a site's ticket tables; the designer may come before that screen.
    if (DMDatabase && settings->WeighOutViewType == 2)
        giveTheGradingColumns(tableName);
    QString designed;
    switch (settings->WeighOutViewType) {
    case 1:
    case 6: {
        const auto report = std::make_unique<TDMReportCustomTicket>(nullptr);
        report->LoadTicketFormat(fileName);
        report->DesignTicket(tableName, -1);
        designed = report->TicketFormatFile;
        break;
    }
    case 5: {
        const auto report = std::make_unique<TDMReportCustomTicketRetail>(nullptr);
        report->LoadTicketFormat(fileName);
        report->DesignTicket(tableName);
        designed = report->TicketFormatFile;
        break;
    }
    case 2: {
        const auto report = std::make_unique<TDMReportCustomTicketAgri>(nullptr);
        report->LoadTicketFormat(fileName);
        report->DesignTicket(tableName, -1);
        designed = report->GetTicketFormatFileName();
        break;
    }
    default:
        // The other industries have no designer.
        return;
    }
    if (designed.isEmpty() || samePath(designed, fileName))
        return;
    // Saved under another name: the row takes it, pending until the user saves.
    const QFileInfo saved(designed);
    dataset->edit();
    dataset->fieldByName(QStringLiteral("report_path"))->setAsString(saved.absolutePath());
    dataset->fieldByName(QStringLiteral("report_file_name"))->setAsString(saved.fileName());
}

// ---- dropped files ----

QString TFrameEditorTicketPrinter::DroppedFile(const QMimeData *data)
{
    if (!data || !data->hasUrls())
        return QString();
    const QList<QUrl> urls = data->urls();
    if (urls.size() != 1 || !urls.first().isLocalFile())
        return QString();
    return urls.first().toLocalFile();
}

void TFrameEditorTicketPrinter::DragAcceptFiles(bool accept)
{
    setAcceptDrops(accept);
    // Edits that take dropped text of their own would take the file's name as text: drops on
    // anything of the page reach the page.
    if (accept)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

bool TFrameEditorTicketPrinter::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Enter:
        if (watched == cxDBButtonEditReportFileName)
            cxDBButtonEditReportFileNameMouseEnter();
        break;
    case QEvent::FocusIn:
        if (watched == cxDBButtonEditExportFolder)
            cxDBButtonEditExportFolderEnter();
        break;
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!acceptDrops() || !widget || widget == this || !isAncestorOf(widget))
            break;
        auto *drop = static_cast<QDropEvent *>(event);
        const QString file = DroppedFile(drop->mimeData());
        if (file.isEmpty())
            break;
        drop->acceptProposedAction();
        if (event->type() == QEvent::Drop)
            TakeDroppedFile(file);
        return true;
    }
    default:
        break;
    }
    return TFrameEditor::eventFilter(watched, event);
}

void TFrameEditorTicketPrinter::dragEnterEvent(QDragEnterEvent *event)
{
    if (DroppedFile(event->mimeData()).isEmpty())
        event->ignore();
    else
        event->acceptProposedAction();
}

void TFrameEditorTicketPrinter::dragMoveEvent(QDragMoveEvent *event)
{
    if (DroppedFile(event->mimeData()).isEmpty())
        event->ignore();
    else
        event->acceptProposedAction();
}

void TFrameEditorTicketPrinter::dropEvent(QDropEvent *event)
{
    const QString file = DroppedFile(event->mimeData());
    if (file.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    TakeDroppedFile(file);
}

bool TFrameEditorTicketPrinter::isValidDroppedLayout(const QString &fileName)
{
    if (!QFileInfo(fileName).isFile()) {
        ShowInvalidReportFileMessage();
        return false;
    }
    try {
        return IsValidReportFile(fileName);
    } catch (const VdError &) {
        // A file that cannot be read is no layout either.
        ShowInvalidReportFileMessage();
        return false;
    }
}

void TFrameEditorTicketPrinter::TakeDroppedFile(const QString &path)
{
    Data::Dataset *dataset = BoundDataSet();
    if (!dataset || !dataset->isActive())
        return;
    Data::Field *folder = dataset->findField(QStringLiteral("report_path"));
    Data::Field *fileName = dataset->findField(QStringLiteral("report_file_name"));
    if (!folder || !fileName)
        return;
    const bool wasBrowsing = dataset->state() == Data::DatasetState::Browse;
    if (wasBrowsing && dataset->isEmpty())
        return;
    const QVariant previousFolder = folder->value();
    const QVariant previousFileName = fileName->value();
    const QFileInfo dropped(path);
    dataset->edit();
    folder->setAsString(dropped.absolutePath());
    fileName->setAsString(dropped.fileName());
    if (isValidDroppedLayout(QDir(folder->asString()).filePath(fileName->asString()))) {
        Ui::MessageDlg(QStringLiteral("The Ticket format file has been updated."), Ui::MsgDlgType::Warning, Ui::mbOK);
        return;
    }
    // Only the drop is undone: the row's other pending changes, and a new row, stay.
    if (wasBrowsing) {
        dataset->cancel();
        return;
    }
    fileName->setValue(previousFileName);
    folder->setValue(previousFolder);
}
