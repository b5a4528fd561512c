/*
 * Turns a layout and its datasets into prepared pages, keeps them, and puts them in a preview
 * window or on paper. Loading ends in setLayout, prepareReport runs a ReportBuilder over that
 * layout and appends what it gives to m_pages, and preview, print and pagesForFile all work on
 * those same pages, so preparation has to come first. For paper, SelectedPages turns the page
 * selection into indexes, PlanSheets places those pages on sheets, and print paints sheet after
 * sheet into one job. The printer factory and the paper source selector are shared by all engines
 * of the process; the other state belongs to one engine.
 */
#include "Platform/Report/Engine/ReportEngine.h"

#include <QFileInfo>
#include <algorithm>
#include <QMetaMethod>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QApplication>

#include "Platform/Print/PrintServer.h"
#include "Platform/Report/Layout/LayoutReader.h"
#include "Platform/Ui/Core/Application.h"
#include "Platform/Report/Layout/LayoutFileCache.h"
#include "Platform/Report/Engine/PagePainter.h"
#include "Platform/Report/Engine/QueueJob.h"
#include "Platform/Report/Engine/ReportBuilder.h"
#include "Platform/Report/Preview/PreviewControl.h"
#include "Platform/Report/Preview/ReportPreview.h"
#include "Platform/Ui/Print/PrintDialog.h"

namespace Report {

namespace {

// The comparison is exact: "default" in small letters counts as the name of a queue.
bool byDefault(const QString &name)
{
    return name.isEmpty() || name == QLatin1String("Default");
}

// The scheduler is asked for its queues beside the window first: one that does not answer is
// told, and never waited on in the window's thread. A print needs nothing more from it until its
// job is handed over beside the window.
std::unique_ptr<QPrinter> systemPrinter(const QString &name)
{
    const Print::PrintServer::Queues queues = Print::PrintServer::AskQueues();
    const QString shown = byDefault(name) ? QStringLiteral("Default") : name;
    // Cancelling is tested before failure, so a user who gave up waiting is told of the cancelling
    // and not of an unreachable printer.
    if (queues.cancelled)
        throw LayoutError(QStringLiteral("Printing on \"%1\" was cancelled.").arg(shown));
    if (!queues.failure.isEmpty())
        throw LayoutError(QStringLiteral("The printer \"%1\" could not be reached: %2.").arg(shown, queues.failure));
    const QString queue = byDefault(name) ? queues.defaultName : name;
    // No name was asked for and the system has no default queue. The null goes back to print,
    // which raises the "not available" error for it.
    if (queue.isEmpty())
        return std::unique_ptr<QPrinter>();
    return Print::PrintServer::JobPrinter(queues, queue, QPrinter::HighResolution);
}

// A test's printers; none: the system's.
ReportEngine::PrinterFactory &printerFactory()
{
    // Made on first use and kept for the life of the process. An empty function is the normal
    // state, and print tests for it before calling.
    static ReportEngine::PrinterFactory factory;
    return factory;
}

ReportEngine::PaperSourceSelector &paperSourceSelector()
{
    static ReportEngine::PaperSourceSelector selector;
    return selector;
}

} // namespace

QPageLayout PaperLayout(const PreparedPage &page)
{
    // Page sizes are kept upright; the orientation turns them.
    const double w = page.paperWidth, h = page.paperHeight;
    // A page of 297 x 210 mm becomes the size 210 x 297 with Landscape. Giving the wide size
    // together with Landscape would turn the page twice.
    const QPageSize size(QSizeF(std::min(w, h), std::max(w, h)), QPageSize::Millimeter);
    return QPageLayout(size, w > h ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
}

// Pages come in the order they are named and once each: "3,1-3" gives 2, 0, 1. Numbers outside 1
// to count are cut off, so "1,3-5" with four pages gives 0, 2, 3. An empty result means that a
// selection was given but names no page that exists.
QList<int> SelectedPages(const QString &selection, int count)
{
    QList<int> pages;
    if (selection.trimmed().isEmpty()) {
        for (int i = 0; i < count; ++i)
            pages << i;
        return pages;
    }
    for (const QString &part : selection.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList range = part.split(QLatin1Char('-'));
        // toIsNumber starts true because a part without a dash has no second number to read; its
        // end is then its start.
        bool fromIsNumber = false, toIsNumber = true;
        const int from = range[0].trimmed().toInt(&fromIsNumber);
        const int to = range.size() > 1 ? range[1].trimmed().toInt(&toIsNumber) : from;
        // A part that is not a number, or a range with an open end such as "4-", is passed over
        // while the other parts still count. A backward range such as "5-3" passes here, but the
        // loop below finds nothing in it.
        if (!fromIsNumber || !toIsNumber)
            continue;
        for (int p = std::max(1, from); p <= std::min(to, count); ++p)
            if (!pages.contains(p - 1))
                pages << p - 1;
    }
    return pages;
}

// A code that is not listed, 0 among them, gives no size, and PlanSheets then puts each page on
// its own paper.
std::optional<QPageSize> SheetSize(int printOnSheet)
{
    switch (printOnSheet) {
    case 1: return QPageSize(QPageSize::Letter);
    case 3: return QPageSize(QPageSize::Tabloid);
    case 5: return QPageSize(QPageSize::Legal);
    case 8: return QPageSize(QPageSize::A3);
    case 9: return QPageSize(QPageSize::A4);
    case 11: return QPageSize(QPageSize::A5);
    default: return std::nullopt;
    }
}

// The indexes in selected must be valid for pages, as those from SelectedPages with the same count
// are. The sheets keep the order of the selection, and each has at least one placement, which
// print relies on when it takes the front one as the lead page.
std::vector<Sheet> PlanSheets(const std::vector<PreparedPage> &pages, const QList<int> &selected, PrintMode mode,
                              int printOnSheet)
{
    std::vector<Sheet> sheets;
    const std::optional<QPageSize> sheetSize = SheetSize(printOnSheet);
    for (int index : selected) {
        const PreparedPage &page = pages[index];
        if (!sheetSize || (mode != PrintMode::Scale && mode != PrintMode::Join)) {
            sheets.push_back({PaperLayout(page), {{index, QPointF(), 1.0}}});
            continue;
        }
        const QSizeF upright = sheetSize->size(QPageSize::Millimeter);
        // The smaller of the two ratios, so that neither side runs over the sheet. An A5 page of
        // 148 x 210 mm on A4 gives 1.414 upright (297 / 210) but 1.0 on the turned sheet, so Scale
        // keeps that sheet upright.
        auto fit = [&](const QSizeF &sheet) {
            return std::min(sheet.width() / page.paperWidth, sheet.height() / page.paperHeight);
        };
        // The sheet turns when the page is too wide for it upright (Join), or when turned it
        // takes the page larger (Scale).
        const bool landscape = mode == PrintMode::Scale ? fit(upright.transposed()) > fit(upright)
                                                        : page.paperWidth > upright.width();
        // The turned size serves the arithmetic here, while the layout below gets the upright size
        // and an orientation, as in PaperLayout.
        const QSizeF sheet = landscape ? upright.transposed() : upright;
        const QPageLayout layout(*sheetSize, landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF());
        if (mode == PrintMode::Scale) {
            sheets.push_back({layout, {{index, QPointF(), fit(sheet)}}});
            continue;
        }
        // Join: pages one below the other on a sheet while they fit; a page larger than the
        // sheet prints on its own paper.
        if (page.paperWidth > sheet.width() || page.paperHeight > sheet.height()) {
            sheets.push_back({PaperLayout(page), {{index, QPointF(), 1.0}}});
            continue;
        }
        // Only the last sheet can take another page; going back to fill an earlier one would
        // change the page order. If its paper or orientation differs, used stays 0 and a new sheet
        // begins.
        Sheet *last = sheets.empty() ? nullptr : &sheets.back();
        double used = 0;
        if (last && last->layout.pageSize().isEquivalentTo(layout.pageSize()) && last->layout.orientation() == layout.orientation()) {
            const Placement &bottom = last->placements.back();
            used = bottom.offsetMm.y() + pages[bottom.page].paperHeight;
        }
        // Two pages of 140 mm share an A4 sheet, the second at 140 mm, since 280 is within 297; a
        // third would need 420 and opens a new sheet. The 0.01 mm absorbs rounding, so that pages
        // which fill the sheet exactly still fit.
        if (last && used > 0 && used + page.paperHeight <= sheet.height() + 0.01)
            last->placements.push_back({index, QPointF(0, used), 1.0});
        else
            sheets.push_back({layout, {{index, QPointF(), 1.0}}});
    }
    return sheets;
}

ReportEngine::ReportEngine(QObject *parent) : QObject(parent) {}

ReportEngine::~ReportEngine() = default;

void ReportEngine::setPrinterFactory(PrinterFactory factory)
{
    printerFactory() = std::move(factory);
}

void ReportEngine::setPaperSourceSelector(PaperSourceSelector selector)
{
    paperSourceSelector() = std::move(selector);
}

// Datasets, variables, options and the report name stay, so another layout can be loaded into an
// engine that is already set up.
void ReportEngine::clear()
{
    m_layout.reset();
    m_pages.clear();
    m_outline.clear();
    m_prepareWarnings.clear();
    m_drawingProblems.clear();
    m_datasetsWithoutRows.clear();
}

bool ReportEngine::loadFromFile(const QString &fileName)
{
    clear();
    if (fileName.isEmpty() || !QFileInfo(fileName).isFile())
        return false;
    setLayout(LayoutFileCache::read(fileName));
    return true;
}

void ReportEngine::loadFromData(const QByteArray &data, const QString &fileName)
{
    clear();
    setLayout(LayoutReader::read(data, fileName));
}

// Takes ownership of the layout. The pages go with the old one, and prepareReport has to run again
// before anything can be shown or printed.
void ReportEngine::setLayout(std::unique_ptr<Layout> layout)
{
    m_layout = std::move(layout);
    m_pages.clear();
    // A layout without a name leaves the name set earlier in place.
    if (m_layout && !m_layout->reportName.isEmpty())
        m_reportName = m_layout->reportName;
}

QStringList ReportEngine::warnings() const
{
    QStringList list = m_layout ? m_layout->warnings : QStringList();
    list += m_prepareWarnings;
    return list;
}

// The engine does not own its datasets. It holds guarded pointers, which turn null when a dataset
// is destroyed, so the readers of the list test each entry.
void ReportEngine::addDataset(ReportDataset *dataset)
{
    if (dataset && !m_datasets.contains(dataset))
        m_datasets.append(dataset);
}

void ReportEngine::removeDataset(ReportDataset *dataset)
{
    m_datasets.removeAll(dataset);
}

QList<ReportDataset *> ReportEngine::datasets() const
{
    QList<ReportDataset *> list;
    for (const auto &dataset : m_datasets)
        if (dataset)
            list << dataset.data();
    return list;
}

// When two datasets have the same user name, the one added first is found.
ReportDataset *ReportEngine::findDataset(const QString &userName) const
{
    for (const auto &dataset : m_datasets)
        if (dataset && dataset->userName().compare(userName, Qt::CaseInsensitive) == 0)
            return dataset;
    return nullptr;
}

Component *ReportEngine::findObject(const QString &name) const
{
    return m_layout ? m_layout->findComponent(name) : nullptr;
}

// With clearLastReport false the new pages are added behind those already held, which joins
// several reports into one. The result tells whether any pages are held at all, so it can be true
// although this run added none.
bool ReportEngine::prepareReport(bool clearLastReport)
{
    if (clearLastReport) {
        m_pages.clear();
        m_outline.clear();
    }
    m_prepareWarnings.clear();
    m_drawingProblems.clear();
    m_datasetsWithoutRows.clear();
    m_pagesPrinted = false;
    emit beginDoc();
    try {
        buildPages();
    } catch (...) {
        // The document ends however its preparation does, so that what began with it is undone.
        emit endDoc();
        throw;
    }
    emit endDoc();
    return !m_pages.empty();
}

void ReportEngine::buildPages()
{
    if (m_layout) {
        ReportBuilder::Environment env;
        // The functions given to the builder capture this engine, and the lists are passed as
        // pointers to its members. The builder is local, so it does not outlive them.
        env.findDataset = [this](const QString &name) { return findDataset(name); };
        env.variable = [this](const QString &name, QVariant &value) {
            // Looked up in lower case because setVariable stores the names that way.
            auto it = m_variables.find(name.toLower());
            if (it == m_variables.end())
                return false;
            value = *it;
            return true;
        };
        // The hook is set only when something is connected to the signal; otherwise the builder
        // gets none to call.
        if (isSignalConnected(QMetaMethod::fromSignal(&ReportEngine::beforePrint)))
            env.beforePrint = [this](Component &object) { emit beforePrint(&object); };
        env.warnings = &m_prepareWarnings;
        env.problems = &m_drawingProblems;
        env.noRows = &m_datasetsWithoutRows;
        ReportBuilder builder(*m_layout, std::move(env));
        std::vector<PreparedPage> pages = builder.build();
        // Taken before the new pages are appended. The builder counts from 0, so with three pages
        // already held an entry for its page 0 becomes page 3. Since build has returned by now, a
        // failure in it leaves m_pages as it was.
        const int offset = int(m_pages.size());
        for (OutlineEntry &entry : builder.takeOutline()) {
            entry.page += offset;
            m_outline.push_back(std::move(entry));
        }
        for (auto &page : pages)
            m_pages.push_back(std::move(page));
    }
}

void ReportEngine::setPreviewControl(PreviewControl *control)
{
    m_previewControl = control;
}

PreviewControl *ReportEngine::previewControl() const
{
    return m_previewControl;
}

void ReportEngine::refreshPreview()
{
    // A refresh that the preparation itself sets off (a dataset opened while preparing) is one
    // too many.
    if (!m_previewControl || m_refreshing)
        return;
    m_refreshing = true;
    try {
        prepareReport(true);
    } catch (...) {
        m_refreshing = false;
        // The old pages are already gone when the preparation fails, so the control is told in
        // this case too. It is tested again because a handler that ran during the preparation may
        // have destroyed it.
        if (m_previewControl)
            m_previewControl->pagesChanged();
        throw;
    }
    m_refreshing = false;
    if (m_previewControl)
        m_previewControl->pagesChanged();
}

void ReportEngine::showPreparedReport(QWidget *parent)
{
    // The window's control is the active preview while it is open; an embedded one is again
    // afterwards.
    const QPointer<PreviewControl> embedded = m_previewControl;
    {
        ReportPreview dialog(this, parent);
        m_previewControl = dialog.control();
        if (m_previewOptions.maximized)
            dialog.setWindowState(dialog.windowState() | Qt::WindowMaximized);
        emit preview();
        // Always modal: a preview that outlived the call would outlive the pages it shows.
        dialog.exec();
        emit closePreview();
    }
    // Restored after the block has destroyed the window. The guarded pointer is null if the
    // embedded control went away meanwhile.
    m_previewControl = embedded;
}

const std::vector<PreparedPage> &ReportEngine::pagesForFile(std::vector<PreparedPage> &unprinted) const
{
    // Pages that have not been printed do not say they were.
    if (m_pagesPrinted || m_printedOnlyObjects.isEmpty())
        return m_pages;
    // The items are removed from a copy, so the preview and a later print still have them. The
    // result refers to either the engine's pages or the caller's vector, and holds only while that
    // one lives unchanged.
    unprinted = m_pages;
    for (PreparedPage &page : unprinted)
        std::erase_if(page.items, [this](const PreparedItem &item) { return m_printedOnlyObjects.contains(item.objectName); });
    return unprinted;
}

bool ReportEngine::print(QPrinter *given)
{
    std::unique_ptr<QPrinter> own;
    QPrinter *printer = given;
    int copies = std::max(1, m_printOptions.copies);
    // The print dialog chooses the printer (and the copies) itself, starting from the report's;
    // a test's printers are taken as they are made.
    const bool choosing = !given && !printerFactory() && m_printOptions.showDialog;
    if (choosing) {
        // Tested before the dialog opens, so the user is not asked for a printer when the
        // selection names no page.
        if (SelectedPages(m_printOptions.pageNumbers, int(m_pages.size())).isEmpty())
            return false;
        own = Ui::ChoosePrinter(Ui::DialogOwner(), QString(), QPrinter::HighResolution,
                                byDefault(m_printOptions.printer) ? QString() : m_printOptions.printer, copies);
        if (!own)
            return false;
        // Read here because the printer's own count is set to 1 further down.
        copies = own->copyCount();
        printer = own.get();
    } else if (!printer) {
        own = printerFactory() ? printerFactory()(m_printOptions.printer) : systemPrinter(m_printOptions.printer);
        printer = own.get();
    }
    if (!printer || !printer->isValid())
        throw LayoutError(QStringLiteral("The printer \"%1\" is not available.").arg(m_printOptions.printer));
    const QList<int> selected = SelectedPages(m_printOptions.pageNumbers, int(m_pages.size()));
    if (selected.isEmpty())
        return false;
    // Raised once a valid printer and at least one page are certain. A failure after this point
    // raises an error, and afterPrintReport does not follow.
    emit printReport();
    // Places on the page are measured from the corner of the paper, not from the printable area.
    printer->setFullPage(true);
    // The loop below paints each copy itself, which gives whole sets one after another and lets
    // printPage report the copy number. A count left at 3 would print three times three.
    printer->setCopyCount(1);
    if (!m_reportName.isEmpty())
        printer->setDocName(m_reportName);
    QueueJob job(*printer);
    QPagedPaintDevice &target = job.target();
    QPainter painter;
    bool first = true;
    for (int copy = 1; copy <= copies; ++copy) {
        // Planned again for each copy, because printPage handlers receive the pages themselves and
        // may have changed them during the copy before.
        for (const Sheet &sheet : PlanSheets(m_pages, selected, m_printOptions.printMode, m_printOptions.printOnSheet)) {
            PreparedPage &lead = m_pages[sheet.placements.front().page];
            for (const Placement &placement : sheet.placements)
                emit printPage(&m_pages[placement.page], copy);
            // The layout has to be set before the page begins, that is before painter.begin for
            // the first sheet and before newPage for later ones. On a page already begun it would
            // come too late.
            target.setPageLayout(sheet.layout);
            // The job's first sheet takes bin and later ones binOtherPages; a negative
            // binOtherPages means bin again. On a joined sheet the top page decides for all.
            const int bin = first || lead.binOtherPages < 0 ? lead.bin : lead.binOtherPages;
            if (paperSourceSelector() && bin >= 0)
                paperSourceSelector()(*printer, bin);
            if (first) {
                if (!painter.begin(&target))
                    throw LayoutError(QStringLiteral("The printer \"%1\" cannot print.").arg(m_printOptions.printer));
                first = false;
            } else if (!target.newPage()) {
                painter.end();
                throw LayoutError(QStringLiteral("The printer \"%1\" cannot start a new page.").arg(m_printOptions.printer));
            }
            const double dpi = job.resolution();
            for (const Placement &placement : sheet.placements) {
                painter.save();
                // Millimetres to dots: an offset of 140 mm at 600 dpi is about 3307 dots. save and
                // restore keep this shift from adding up over the pages of a sheet.
                painter.translate(placement.offsetMm * dpi / 25.4);
                // Scaling is done through the resolution: at 600 dpi and a scale of 0.5 the page
                // is painted as if for 300 dpi, so it takes half the length on paper.
                PagePainter(painter, dpi * placement.scale).paint(m_pages[placement.page]);
                painter.restore();
            }
        }
    }
    painter.end();
    // Sent after the painter has ended, when the last page is complete. The pages count as printed
    // from here on, so an error on the way leaves pagesForFile omitting the printed-only objects.
    job.send();
    m_pagesPrinted = true;
    emit afterPrintReport();
    return true;
}

} // namespace Report
