// Writing a grid to a file: comma-separated text, an Excel workbook, HTML, plain text, XML or PDF.
#include <QDir>
#include <QFileInfo>

#include "Grids/Screens/FrameQGrid.h"
#include "Grids/QGridHelpers.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Sys/Files/FileNames.h"
#include "Platform/Sys/Program/VdError.h"
#include "Platform/Ui/Print/ComponentPrinter.h"
#include "Platform/Ui/Dialogs/FileDialog.h"
#include "Platform/Ui/Grid/Grid.h"
#include "Platform/Ui/Grid/GridExporter.h"
#include "Platform/Ui/Print/GridPrintLink.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Settings/Folders/DMFolderUtils.h"

namespace {

const QString ExportFilter = QStringLiteral("CSV files (*.csv)|*.csv|Excel files (*.xlsx)|*.xlsx|HTML files (*.html)|*.html|"
                                            "Text files (*.txt)|*.txt|XML files (*.xml)|*.xml|PDF files (*.pdf)|*.pdf");

// The display title a data module gave the dataset, else its component name; nothing without one.
struct Proposal {
    QString name;
    QString title;
};

Proposal proposalOf(QObject *view)
{
    Data::DataSource *source = GetGridViewDataSource(view);
    Data::Dataset *dataset = source ? source->dataSet() : nullptr;
    if (!dataset)
        return {};
    const QString title = dataset->property("Tag").toString();
    return title.isEmpty() ? Proposal{dataset->objectName(), {}} : Proposal{title, title};
}

Ui::GridTableView *firstTableView(const Ui::Grid *grid)
{
    for (int level = 0; level < grid->levelCount(); ++level)
        if (auto *view = qobject_cast<Ui::GridTableView *>(grid->levelView(level)))
            return view;
    return nullptr;
}

} // namespace

const QStringList TFrameQGrid::ExportExtensions = {QStringLiteral("csv"), QStringLiteral("xlsx"), QStringLiteral("html"),
                                                   QStringLiteral("txt"), QStringLiteral("xml"), QStringLiteral("pdf")};

void TFrameQGrid::GridExportExecute()
{
    ExportGrid(true);
}

void TFrameQGrid::SaveDialogTypeChange(int typeIndex)
{
    // The layout's Save As shares the dialog and keeps "ini" whatever type is chosen.
    if (SaveDialog->filter() == ExportFilter && typeIndex >= 1 && typeIndex <= ExportExtensions.size())
        SaveDialog->setDefaultExt(ExportExtensions[typeIndex - 1]);
}

bool TFrameQGrid::ExportGrid(bool openAfterwards)
{
    SaveDialog->setDefaultExt(QStringLiteral("csv"));
    SaveDialog->setFilter(ExportFilter);
    SaveDialog->setTitle(QStringLiteral("Export Grid"));
    if (!DocumentName.isEmpty()) {
        SaveDialog->setFileName(QFileInfo(DocumentName).completeBaseName());
    } else {
        const Proposal proposal = proposalOf(cxGridFrameQGrid->levelView(0));
        SaveDialog->setFileName(proposal.name);
        if (!proposal.title.isEmpty())
            SaveDialog->setTitle(QStringLiteral("Export - ") + proposal.title);
    }
    SaveDialog->setFilterIndex(ExportFileTypeIndex);
    SaveDialog->setInitialDir(TDMFolderUtils().GetDocumentsFolder());
    if (!SaveDialog->execute(this) || SaveDialog->fileName().isEmpty())
        return false;
    ExportFileTypeIndex = SaveDialog->filterIndex();
    repaint();
    ExportGridToFile(SaveDialog->fileName(), SaveDialog->filterIndex());
    if (openAfterwards)
        OpenFileWithAssociatedApplication(DocumentName, true);
    return true;
}

void TFrameQGrid::ExportGridToFile(const QString &fileName, int typeIndex)
{
    if (typeIndex < 1 || typeIndex > ExportExtensions.size())
        throw VdError(QStringLiteral("Unknown export type %1.").arg(typeIndex));
    DocumentName = fileName;
    const QString extension = ExportExtensions[typeIndex - 1];
    const QString target = Sys::ChangeFileExtension(fileName, extension);
    auto *view = qobject_cast<Ui::GridTableView *>(cxGridFrameQGrid->levelView(0));
    const bool selectedOnly = view && view->selectedRecordCount() > 0;
    if (typeIndex == 6) {
        Ui::GridPrintLink *link = dxComponentPrinterFrameQGrid->currentLink();
        if (!link) {
            link = dxComponentPrinterFrameQGrid->addLink(cxGridFrameQGrid);
            dxComponentPrinterFrameQGrid->setCurrentLink(link);
        }
        link->settings.pdfTitle = fileName;
        link->exportToPdf(target);
    } else if (view) {
        const Ui::GridExportTable table = Ui::CollectGridExportTable(view, selectedOnly);
        switch (typeIndex) {
        case 1: Ui::WriteGridCsv(table, target); break;
        case 2: Ui::WriteGridXlsx(table, target, QFileInfo(target).completeBaseName()); break;
        case 3: Ui::WriteGridHtml(table, target, QFileInfo(target).completeBaseName()); break;
        case 4: Ui::WriteGridText(table, target); break;
        default: Ui::WriteGridXml(table, target); break;
        }
    }
    DocumentName = target;
}

QString ExportGridToHtml(Ui::Grid *grid, bool ask, bool openAfterwards)
{
    if (!grid || grid->levelCount() == 0)
        return {};
    Ui::FileDialog dialog(Ui::FileDialog::Mode::Save, QStringLiteral("SaveDialogHtml"), nullptr);
    dialog.setDefaultExt(QStringLiteral("html"));
    dialog.setFilter(QStringLiteral("HTML files (*.html)|*.html"));
    dialog.setFilterIndex(1);
    const QString documents = TDMFolderUtils().GetDocumentsFolder();
    dialog.setInitialDir(documents);
    dialog.setTitle(QStringLiteral("Export Grid to HTML"));
    QWidget *active = grid->activeView();
    ApplyGridBestFit(active);
    const QString proposed = proposalOf(active).name;
    dialog.setFileName(proposed);
    bool confirmed = true;
    if (ask)
        confirmed = dialog.execute(grid);
    else
        dialog.setFileName(QDir(documents).filePath(proposed));
    if (!confirmed || dialog.fileName().isEmpty())
        return dialog.fileName();
    Ui::GridTableView *view = qobject_cast<Ui::GridTableView *>(active);
    if (!view)
        view = firstTableView(grid);
    const QString target = Sys::ChangeFileExtension(dialog.fileName(), QStringLiteral("html"));
    if (view)
        Ui::WriteGridHtml(Ui::CollectGridExportTable(view, false), target, QFileInfo(target).completeBaseName());
    if (openAfterwards)
        OpenFileWithAssociatedApplication(target, true);
    return target;
}
