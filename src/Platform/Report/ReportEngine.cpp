/*
 * Carries a report from its layout to paper: a layout is loaded, prepareReport() builds pages from
 * it with the datasets and variables, and the preview and print() work on those pages. Loading or
 * setting a layout drops the prepared pages, so prepareReport() has to run again before there is
 * anything to show or print. The printer factory and the paper source selector are shared by all
 * engines in the process.
 */
#include "Platform/Report/ReportEngine.h"

#include <QFileInfo>
#include <QMetaMethod>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include "Platform/Report/LayoutReader.h"
#include "Platform/Report/PagePainter.h"
#include "Platform/Report/ReportBuilder.h"
#include "Platform/Report/ReportPreview.h"

namespace Report {

namespace {

// Looks up the printer by name, with an empty name or "Default" meaning the system's default
// printer. A null result means there is no such printer, which print() turns into a LayoutError.
ReportEngine::PrinterFactory &printerFactory()
{
    static ReportEngine::PrinterFactory factory = [](const QString &name) {
        const QPrinterInfo info = name.isEmpty() || name == QLatin1String("Default") ? QPrinterInfo::defaultPrinter()
                                                                                      : QPrinterInfo::printerInfo(name);
        if (info.isNull())
            return std::unique_ptr<QPrinter>();
        return std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    };
    return factory;
}

// Empty until one is set; print() then leaves the paper source alone.
ReportEngine::PaperSourceSelector &paperSourceSelector()
{
    static ReportEngine::PaperSourceSelector selector;
    return selector;
}

} // namespace

// A sheet of 297 x 210 becomes the size 210 x 297 with landscape orientation. Margins are zero
// because the page's coordinates start at the paper's edge.
QPageLayout PaperLayout(const PreparedPage &page)
{
    // Page sizes are kept upright; the orientation turns them.
    const double w = page.paperWidth, h = page.paperHeight;
    const QPageSize size(QSizeF(std::min(w, h), std::max(w, h)), QPageSize::Millimeter);
    return QPageLayout(size, w > h ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
}

// Turns a selection with numbers from 1 into indexes from 0, in the order written and without
// duplicates. For 5 pages, "2-4,3,9" gives 1, 2, 3: the second 3 is already there and 9 is past
// the end. A blank selection means all pages.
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
        bool ok1 = false, ok2 = true;
        const int from = range[0].trimmed().toInt(&ok1);
        const int to = range.size() > 1 ? range[1].trimmed().toInt(&ok2) : from;
        // A part that isn't a number or a closed range, such as "x" or "3-", is skipped and the
        // rest still counts.
        if (!ok1 || !ok2)
            continue;
        for (int p = std::max(1, from); p <= std::min(to, count); ++p)
            if (!pages.contains(p - 1))
                pages << p - 1;
    }
    return pages;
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

// The report name, datasets and variables stay.
void ReportEngine::clear()
{
    m_layout.reset();
    m_pages.clear();
    m_prepareWarnings.clear();
}

bool ReportEngine::loadFromFile(const QString &fileName)
{
    // Cleared before the file is checked, so a failed load leaves no earlier report behind.
    clear();
    if (fileName.isEmpty() || !QFileInfo(fileName).isFile())
        return false;
    setLayout(LayoutReader::readFile(fileName));
    return true;
}

void ReportEngine::loadFromData(const QByteArray &data, const QString &fileName)
{
    clear();
    setLayout(LayoutReader::read(data, fileName));
}

void ReportEngine::setLayout(std::unique_ptr<Layout> layout)
{
    m_layout = std::move(layout);
    m_pages.clear();
    // A layout without a name leaves the engine's present name in place.
    if (m_layout && !m_layout->reportName.isEmpty())
        m_reportName = m_layout->reportName;
}

QStringList ReportEngine::warnings() const
{
    QStringList list = m_layout ? m_layout->warnings : QStringList();
    list += m_prepareWarnings;
    return list;
}

void ReportEngine::addDataset(ReportDataset *dataset)
{
    if (dataset && !m_datasets.contains(dataset))
        m_datasets.append(dataset);
}

void ReportEngine::removeDataset(ReportDataset *dataset)
{
    m_datasets.removeAll(dataset);
}

// Letter case is ignored, and the first match in the order of adding wins.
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

// With clearLastReport false the new pages go after the earlier ones, which joins several reports
// into one. The result tells whether there are any pages at all, earlier ones included. Warnings
// are those of the latest run only.
bool ReportEngine::prepareReport(bool clearLastReport)
{
    if (clearLastReport)
        m_pages.clear();
    m_prepareWarnings.clear();
    emit beginDoc();
    if (m_layout) {
        ReportBuilder::Environment env;
        env.findDataset = [this](const QString &name) { return findDataset(name); };
        env.variable = [this](const QString &name, QVariant &value) {
            // Looked up in lower case, so the keys of m_variables must be in lower case too.
            auto it = m_variables.find(name.toLower());
            if (it == m_variables.end())
                return false;
            value = *it;
            return true;
        };
        // The callback is set only when something is connected to the signal.
        if (isSignalConnected(QMetaMethod::fromSignal(&ReportEngine::beforePrint)))
            env.beforePrint = [this](Component &object) { emit beforePrint(&object); };
        env.warnings = &m_prepareWarnings;
        std::vector<PreparedPage> pages = ReportBuilder(*m_layout, std::move(env)).build();
        for (auto &page : pages)
            m_pages.push_back(std::move(page));
    }
    emit endDoc();
    return !m_pages.empty();
}

void ReportEngine::showPreparedReport(QWidget *parent)
{
    ReportPreview dialog(this, parent);
    emit preview();
    if (m_previewOptions.modal)
        dialog.exec();
    else
        dialog.exec(); // a preview that outlives the call would outlive the prepared pages
    emit closePreview();
}

bool ReportEngine::print(QPrinter *given)
{
    // Declared before the painter, so the printer is destroyed after the painter that draws on it.
    std::unique_ptr<QPrinter> own;
    QPrinter *printer = given;
    if (!printer) {
        own = printerFactory()(m_printOptions.printer);
        printer = own.get();
    }
    if (!printer || !printer->isValid())
        throw LayoutError(QStringLiteral("The printer \"%1\" is not available.").arg(m_printOptions.printer));
    // Resolved before the dialog opens: with nothing to print, the user isn't asked.
    const QList<int> selected = SelectedPages(m_printOptions.pageNumbers, int(m_pages.size()));
    if (selected.isEmpty())
        return false;
    if (m_printOptions.showDialog) {
        QPrintDialog dialog(printer);
        if (dialog.exec() != QDialog::Accepted)
            return false;
    }
    emit printReport();
    // Puts the origin at the paper's corner instead of the printable area's, as the pages are laid
    // out from the paper's edge.
    printer->setFullPage(true);
    // The loop below makes the copies, whole set after whole set; a count on the printer would
    // multiply them.
    printer->setCopyCount(1);
    if (!m_reportName.isEmpty())
        printer->setDocName(m_reportName);
    QPainter painter;
    bool first = true;
    const int copies = std::max(1, m_printOptions.copies);
    for (int copy = 1; copy <= copies; ++copy) {
        for (int index : selected) {
            PreparedPage &page = m_pages[index];
            // Emitted before the page's size and bins are read, so a handler's changes to the page
            // still take effect.
            emit printPage(&page, copy);
            // A layout applies from the next page started, so it must be set before begin() or
            // newPage().
            printer->setPageLayout(PaperLayout(page));
            // The job's first sheet takes bin; later ones take binOtherPages, or bin where that is
            // negative. A negative result selects no source.
            const int bin = first || page.binOtherPages < 0 ? page.bin : page.binOtherPages;
            if (paperSourceSelector() && bin >= 0)
                paperSourceSelector()(*printer, bin);
            // begin() opens the first page itself, so newPage() is called from the second on;
            // otherwise a blank sheet would come first.
            if (first) {
                if (!painter.begin(printer))
                    throw LayoutError(QStringLiteral("The printer \"%1\" cannot print.").arg(m_printOptions.printer));
                first = false;
            } else if (!printer->newPage()) {
                painter.end();
                throw LayoutError(QStringLiteral("The printer \"%1\" cannot start a new page.").arg(m_printOptions.printer));
            }
            PagePainter(painter, printer->resolution()).paint(page);
        }
    }
    painter.end();
    // Reached only when all pages went out; a cancelled dialog or an exception skips it.
    emit afterPrintReport();
    return true;
}

} // namespace Report
