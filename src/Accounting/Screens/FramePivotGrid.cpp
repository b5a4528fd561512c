/*
 * Shows a pivot table that can be previewed for print and exported in five formats. The
 * constructor builds the grid, a printer with one link to it, and the two actions;
 * AfterConstruction must come later, since it sets that link's options and gives the report texts
 * the grid's font. Before a preview the frame's texts are copied into the link. An export asks for
 * a name and a type, then ExportToFile sends PDF through the print link and the other types
 * through a table collected from the grid.
 */
#include "Accounting/Screens/FramePivotGrid.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QVBoxLayout>

#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Sys/Files/FileNames.h"
#include "Platform/Sys/Program/VdError.h"
#include "Platform/Ui/Core/ActionList.h"
#include "Platform/Ui/Core/ActionRoutine.h"
#include "Platform/Ui/Print/ComponentPrinter.h"
#include "Platform/Ui/Dialogs/FileDialog.h"
#include "Platform/Ui/Grid/GridExporter.h"
#include "Platform/Ui/Print/PageTitles.h"
#include "Platform/Ui/Pivot/PivotExport.h"
#include "Platform/Ui/Pivot/PivotGrid.h"
#include "Platform/Ui/Pivot/PivotPrintLink.h"
#include "Platform/Ui/Print/ReportNote.h"
#include "Settings/Folders/DMFolderUtils.h"

namespace {

// In the order of ExportFilter's entries: the dialog's index counts from 1, so index 2 (Excel)
// takes entry 1, xlsx. A type added or moved here must change in the filter and in ExportToFile as
// well.
const QStringList ExportExtensions = {QStringLiteral("csv"), QStringLiteral("xlsx"), QStringLiteral("html"), QStringLiteral("xml"),
                                      QStringLiteral("pdf")};

// The folder itself or, where it is gone (a home without a Documents folder), the nearest one
// above it that exists, so that the dialog does not open in the program's working folder.
QString existingFolder(QString folder)
{
    // Climbs one folder per turn: with /home/u/Documents missing and /home/u present, the loop
    // ends at /home/u. An empty path comes back empty.
    while (!folder.isEmpty() && !QFileInfo(folder).isDir()) {
        const QString parent = QFileInfo(folder).absolutePath();
        // The root is its own parent, so a root that does not exist would otherwise keep the loop
        // going for ever.
        if (parent == folder)
            break;
        folder = parent;
    }
    return folder;
}

} // namespace

const QString TFramePivotGrid::ExportFilter = QStringLiteral(
    "CSV files (*.csv)|*.csv|Excel files (*.xlsx)|*.xlsx|HTML files (*.html)|*.html|XML files (*.xml)|*.xml|PDF files (*.pdf)|*.pdf");

TFramePivotGrid::TFramePivotGrid(QObject *owner) : QFrame(qobject_cast<QWidget *>(owner))
{
    setObjectName(QStringLiteral("FramePivotGrid"));
    // An owner that is no widget cannot be the frame's parent, so Qt would not delete the frame
    // with it; the destroyed signal does that instead.
    if (owner && !qobject_cast<QWidget *>(owner))
        connect(owner, &QObject::destroyed, this, [this] { delete this; });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    DBPivotGrid = new Ui::PivotGrid(this);
    DBPivotGrid->setObjectName(QStringLiteral("DBPivotGrid"));
    FPivotGrid = DBPivotGrid;
    layout->addWidget(DBPivotGrid);
    DataSourcePivotGrid = new Data::DataSource(this);
    DataSourcePivotGrid->setObjectName(QStringLiteral("DataSourcePivotGrid"));

    // The frame's print link is the printer's only link, whatever was stored before.
    dxComponentPrinterFramePivotGrid = new Ui::ComponentPrinter(this);
    dxComponentPrinterFramePivotGrid->setObjectName(QStringLiteral("dxComponentPrinterFramePivotGrid"));
    dxComponentPrinterFramePivotGrid->removeAllLinks();
    dxComponentPrinterFramePivotGrid->setCurrentLink(dxComponentPrinterFramePivotGrid->addLink(DBPivotGrid));
    connect(dxComponentPrinterFramePivotGrid, &Ui::ComponentPrinter::beforePreview, this,
            &TFramePivotGrid::dxComponentPrinterFramePivotGridBeforePreview);
    FReportTitle = std::make_unique<Ui::ReportNote>();
    FReportFootnotes = std::make_unique<Ui::ReportNote>();
    FPageHeader = std::make_unique<Ui::PageTitles>();
    FPageFooter = std::make_unique<Ui::PageTitles>();

    ActionListPivotGrid = new Ui::ActionList(QStringLiteral("ActionListPivotGrid"), this);
    ActionPrint = ActionListPivotGrid->add(QStringLiteral("ActionPrint"), QStringLiteral("Print Pivot Table..."));
    ActionExport = ActionListPivotGrid->add(QStringLiteral("ActionExport"), QStringLiteral("Export Pivot Table..."));
    Ui::ConnectShowingErrors(ActionPrint, this, &TFramePivotGrid::ActionPrintExecute);
    Ui::ConnectShowingErrors(ActionExport, this, &TFramePivotGrid::ActionExportExecute);

    SaveDialog = new Ui::FileDialog(Ui::FileDialog::Mode::Save, QStringLiteral("SaveDialog"), this);
}

TFramePivotGrid::~TFramePivotGrid()
{
    // The link prints the grid: it goes first. The grid is the frame's even where the owner
    // placed it in a layout of its own.
    dxComponentPrinterFramePivotGrid->removeAllLinks();
    // Null, and so harmless to delete, when another parent has already destroyed the grid.
    // Otherwise the delete also takes the grid out of its parent's children, so it is not deleted
    // twice.
    delete FPivotGrid.data();
}

void TFramePivotGrid::AfterConstruction()
{
    if (Ui::PivotPrintLink *link = printLink()) {
        link->options.rowsAutoExpanded = true;
        link->options.columnsAutoExpanded = true;
        link->options.prefilter = Ui::PrefilterPrinting::NonEmpty;
        link->options.orientation = QPageLayout::Landscape;
        link->options.scaleFactor = 100;
    }
    const QFont font = DBPivotGrid->font();
    FReportTitle->font = font;
    FReportFootnotes->font = font;
    FPageHeader->font = font;
    FPageFooter->font = font;
    // A folder and a base name without extension; ActionExportExecute splits them again to fill
    // the dialog.
    FExportPath = QDir(TDMFolderUtils().GetDocumentsFolder()).filePath(QStringLiteral("Pivot Table"));
}

Ui::PivotPrintLink *TFramePivotGrid::printLink() const
{
    return dxComponentPrinterFramePivotGrid->currentLink<Ui::PivotPrintLink>();
}

void TFramePivotGrid::ActionPrintExecute()
{
    dxComponentPrinterFramePivotGrid->preview(this);
}

void TFramePivotGrid::dxComponentPrinterFramePivotGridBeforePreview(Ui::ReportLink *link)
{
    auto *pivotLink = dynamic_cast<Ui::PivotPrintLink *>(link);
    if (!pivotLink)
        return;
    // Copies replace what the link had, so a second preview shows every text once.
    pivotLink->pageHeader = *FPageHeader;
    pivotLink->pageFooter = *FPageFooter;
    // Set after the footer is copied, because the copy would replace them; any titles held in
    // FPageFooter itself are not printed.
    pivotLink->pageFooter.titles = {QStringLiteral("[Date & Time Printed]"), QStringLiteral("[Machine Name]"), QStringLiteral("[Page # of Pages #]")};
    FReportFootnotes->alignment = Qt::AlignLeft;
    pivotLink->reportFootnotes = *FReportFootnotes;
    pivotLink->reportTitle = *FReportTitle;
}

void TFramePivotGrid::ActionExportExecute()
{
    // The guarded pointer is tested first: once the grid is gone DBPivotGrid dangles, and the
    // short circuit keeps it from being read.
    if (!FPivotGrid || DBPivotGrid->fieldCount() == 0)
        return;
    const QFileInfo last(FExportPath);
    SaveDialog->setDefaultExt(QStringLiteral("csv"));
    SaveDialog->setFilter(ExportFilter);
    SaveDialog->setFilterIndex(2);
    SaveDialog->setInitialDir(existingFolder(last.absolutePath()));
    SaveDialog->setTitle(QStringLiteral("Export Pivot Table"));
    // Drops just the last extension: Sales.2.xlsx is proposed as Sales.2.
    SaveDialog->setFileName(last.completeBaseName());
    if (!SaveDialog->execute(this) || SaveDialog->fileName().isEmpty())
        return;
    // The dialog's area is drawn again before the export takes its time.
    DBPivotGrid->repaint();
    // Kept before the write, so the next dialog proposes this name and folder even if the export
    // throws.
    FExportPath = SaveDialog->fileName();
    const QString written = ExportToFile(FExportPath, SaveDialog->filterIndex());
    // Opens the returned path rather than FExportPath, as ExportToFile may have changed the
    // extension.
    OpenFileWithAssociatedApplication(written, true);
}

QString TFramePivotGrid::ExportToFile(const QString &fileName, int filterIndex)
{
    // Refuses 0 or 6, for example, before at() is asked for an entry outside the list.
    if (filterIndex < 1 || filterIndex > ExportExtensions.size())
        throw VdError(QStringLiteral("Unknown export type %1.").arg(filterIndex));
    // The type decides the extension: Report.csv with index 2 is written as Report.xlsx, titled
    // Report.
    const QString target = Sys::ChangeFileExtension(fileName, ExportExtensions.at(filterIndex - 1));
    const QString title = QFileInfo(target).completeBaseName();
    if (filterIndex == 5) {
        Ui::PivotPrintLink *link = printLink();
        if (!link)
            throw VdError(QStringLiteral("The pivot table has no print link."));
        link->pdfTitle = title;
        link->exportToPdf(target);
        return target;
    }
    const Ui::GridExportTable table = Ui::CollectPivotExportTable(DBPivotGrid);
    switch (filterIndex) {
    case 1: Ui::WriteGridCsv(table, target); break;
    case 2: Ui::WriteGridXlsx(table, target, title); break;
    case 3: Ui::WriteGridHtml(table, target, title); break;
    // Index 4 alone arrives here: the range check has stopped values outside 1 to 5, and PDF has
    // returned.
    default: Ui::WriteGridXml(table, target); break;
    }
    return target;
}
