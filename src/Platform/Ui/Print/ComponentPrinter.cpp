/*
 * Owns the report links of a screen and runs preview and PDF export on the one made current.
 * Adding a link does not make it current, so a caller sets that before either action; without it
 * both do nothing. The links do the drawing, while this code prepares the printer, the dialogs and
 * the file name.
 */
#include "Platform/Ui/Print/ComponentPrinter.h"

#include <QPrintPreviewDialog>
#include <QPrinter>

#include "Platform/Print/PrintServer.h"
#include "Platform/Ui/Print/ChartPrintLink.h"
#include "Platform/Ui/Print/PrintDialog.h"
#include "Platform/Ui/Dialogs/FileDialog.h"
#include "Platform/Ui/Pivot/PivotPrintLink.h"

namespace Ui {

GridPrintLink *ComponentPrinter::addLink(Grid *grid)
{
    auto link = std::make_unique<GridPrintLink>(grid);
    // Taken before the move, which empties the unique_ptr; the list owns the link and the caller
    // only borrows it.
    GridPrintLink *added = link.get();
    m_links.push_back(std::move(link));
    return added;
}

PivotPrintLink *ComponentPrinter::addLink(PivotGrid *grid)
{
    auto link = std::make_unique<PivotPrintLink>(grid);
    PivotPrintLink *added = link.get();
    m_links.push_back(std::move(link));
    return added;
}

ChartPrintLink *ComponentPrinter::addLink(QChartView *chart)
{
    auto link = std::make_unique<ChartPrintLink>(chart);
    ChartPrintLink *added = link.get();
    m_links.push_back(std::move(link));
    return added;
}

void ComponentPrinter::removeAllLinks()
{
    // The current link points into the list, so it is dropped before the links are destroyed.
    m_current = nullptr;
    m_links.clear();
}

void ComponentPrinter::preview(QWidget *parent)
{
    ReportLink *link = m_current;
    if (!link)
        return;
    // Sent before the link's layout is read, so changes a handler makes to the link still count in
    // the preview.
    emit beforePreview(link);
    const std::unique_ptr<QPrinter> printer = Print::PrintServer::FilePrinter(QPrinter::HighResolution);
    if (const std::optional<QPageLayout> layout = link->previewPageLayout())
        printer->setPageLayout(*layout);
    else
        printer->setPageOrientation(link->orientation());
    if (!printTitle.isEmpty())
        printer->setDocName(printTitle);
    QPrintPreviewDialog dialog(printer.get(), parent);
    dialog.setWindowTitle(QStringLiteral("Print Preview"));
    // Draws on the printer the signal brings, not on the preview's own: printing from the preview
    // sends this signal again with the printer the user chose. The link must live until the dialog
    // closes.
    connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [link](QPrinter *target) { link->print(target); });
    PreparePrintPreview(&dialog);
    dialog.exec();
}

bool ComponentPrinter::exportToPdf(QWidget *parent)
{
    ReportLink *link = m_current;
    if (!link)
        return false;
    FileDialog dialog(FileDialog::Mode::Save, QStringLiteral("SaveDialogPDF"), this);
    dialog.setTitle(QStringLiteral("Export to PDF"));
    dialog.setFilter(QStringLiteral("PDF files (*.pdf)|*.pdf"));
    dialog.setDefaultExt(QStringLiteral("pdf"));
    if (!dialog.execute(parent))
        return false;
    link->exportToPdf(dialog.fileName());
    return true;
}

} // namespace Ui
