#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPageLayout>
#include <QPointer>
#include <QVariant>
#include <QPointF>
#include <functional>
#include <optional>
#include <memory>

#include "Platform/Report/Layout/Layout.h"
#include "Platform/Report/Engine/PreparedPage.h"
#include "Platform/Report/Engine/ReportDataset.h"

class QPrinter;
class QWidget;

namespace Report {

class MailExportFilter;
class PdfExportFilter;
class PreviewControl;

enum class PrintMode { Default = 0, Split = 1, Join = 2, Scale = 3 };

struct PrintOptions {
    QString printer = QStringLiteral("Default");
    int copies = 1;
    bool collate = true;
    PrintMode printMode = PrintMode::Default;
    int printOnSheet = 0;
    bool showDialog = true;
    QString pageNumbers; // "1,3-5"; empty for every page
};

// How the preview sizes its pages: at its zoom factor, the whole page in view, or the page's width.
enum class ZoomMode { Default = 0, WholePage = 1, PageWidth = 2 };

struct PreviewOptions {
    bool modal = true;
    bool maximized = false; // the preview window fills the screen
    bool thumbnailVisible = false;
    bool outlineVisible = false;
    int outlineWidth = 180; // pixels
    double zoom = 1.0;
    ZoomMode zoomMode = ZoomMode::Default;
};

// The document facts a PDF carries.
struct PdfInfo {
    QString title, author, subject, keywords, creator, producer;
    QDateTime creationTime;
};

// The report component: one layout, the datasets it reads by their user names, print and
// preview options; it prepares pages and shows, prints or writes them. Its signals are the
// report's events, raised inside prepareReport, print and the preview.
class ReportEngine : public QObject {
    Q_OBJECT
public:
    explicit ReportEngine(QObject *parent = nullptr);
    ~ReportEngine() override;

    // Clears the layout, then reads the file. A file that does not exist leaves the report
    // empty and gives false; one that is no layout raises LayoutError.
    bool loadFromFile(const QString &fileName);
    void loadFromData(const QByteArray &data, const QString &fileName = {});
    void setLayout(std::unique_ptr<Layout> layout);
    void clear();
    Layout *layout() const { return m_layout.get(); }
    QString fileName() const { return m_layout ? m_layout->fileName : QString(); }
    // What reading the layout and the last preparation skipped.
    QStringList warnings() const;
    // Of those, what the prepared pages do not show as the layout asks (a barcode whose value
    // its kind of code cannot hold): the preview tells of these.
    const QStringList &drawingProblems() const { return m_drawingProblems; }
    // The datasets the layout prints the rows of that had none in the last preparation ("Ticket
    // has no rows", "Ticket could not be read"): the preview says why its pages show no data.
    const QStringList &datasetsWithoutRows() const { return m_datasetsWithoutRows; }

    // Datasets, by user name (letter case ignored).
    void addDataset(ReportDataset *dataset);
    void removeDataset(ReportDataset *dataset);
    ReportDataset *findDataset(const QString &userName) const;
    QList<ReportDataset *> datasets() const;

    // Report variables that expressions read by name.
    void setVariable(const QString &name, const QVariant &value) { m_variables.insert(name.toLower(), value); }

    // Pages, bands and objects by name, letter case ignored; null when there is none.
    Component *findObject(const QString &name) const;

    PrintOptions &printOptions() { return m_printOptions; }
    PreviewOptions &previewOptions() { return m_previewOptions; }
    QString reportName() const { return m_reportName; }
    void setReportName(const QString &name) { m_reportName = name; }

    // Prepares the pages from the layout and the datasets. Layout errors raise LayoutError.
    bool prepareReport(bool clearLastReport = true);
    // Whether the prepared pages have gone to a printer since they were prepared.
    bool pagesPrinted() const { return m_pagesPrinted; }
    // The layout objects that say a page was printed ("Printed 2026-12-31 11:22"): a file of pages
    // that have not gone to a printer (PDF, Word, spreadsheet) leaves them out; the paper, and a
    // file of printed pages, show them.
    void setPrintedOnlyObjects(const QStringList &names) { m_printedOnlyObjects = names; }
    QStringList printedOnlyObjects() const { return m_printedOnlyObjects; }
    // The prepared pages as every file export writes them: without the printed-only objects
    // while the pages have not been printed. The copy that needs goes to `unprinted`; otherwise
    // the prepared pages themselves are returned.
    const std::vector<PreparedPage> &pagesForFile(std::vector<PreparedPage> &unprinted) const;
    std::vector<PreparedPage> &preparedPages() { return m_pages; }
    const std::vector<PreparedPage> &preparedPages() const { return m_pages; }
    // What the bands' outline texts gave in the last preparation.
    const std::vector<OutlineEntry> &outline() const { return m_outline; }

    // The preview control the report shows in: the one a screen embeds, or the preview window's
    // while it is open. None when the report is not shown.
    void setPreviewControl(PreviewControl *control);
    PreviewControl *previewControl() const;
    // Prepares the report in the active preview again from its datasets' current rows and shows
    // the new pages there, on the page shown before. Nothing without an active preview.
    void refreshPreview();

    // Shows the prepared pages in the preview window; modal by the preview options.
    void showPreparedReport(QWidget *parent = nullptr);
    // Prints the prepared pages with the print options: on the given printer, on the one the
    // print dialog chooses (when the options show it), or on the one the printer factory makes
    // for the options' printer name. False when the dialog was cancelled or nothing was printed.
    bool print(QPrinter *printer = nullptr);
    // Writes the prepared pages as a PDF file; false with the reason when it could not.
    bool exportToPdf(const QString &fileName, const PdfInfo &info, QString *error = nullptr);
    // The export the preview's PDF button uses (its file and document facts); none: the
    // preview asks for a file and writes the report's name as the title.
    void setPdfExport(PdfExportFilter *filter);
    PdfExportFilter *pdfExport() const;
    // The export the preview's e-mail button uses; none: the preview offers no e-mail.
    void setMailExport(MailExportFilter *filter);
    MailExportFilter *mailExport() const;

    // Makes the printer for a printer name ("Default": the system's default printer). The
    // printer back end replaces it; tests give one that prints to a file. None restores the
    // system's printers.
    using PrinterFactory = std::function<std::unique_ptr<QPrinter>(const QString &printerName)>;
    static void setPrinterFactory(PrinterFactory factory);
    // Selects a paper source (the printer set-up's bin number) before a page is printed.
    using PaperSourceSelector = std::function<void(QPrinter &printer, int binNumber)>;
    static void setPaperSourceSelector(PaperSourceSelector selector);

signals:
    void beginDoc();
    void endDoc();
    void printReport();
    void printPage(Report::PreparedPage *page, int copyNo);
    void afterPrintReport();
    void preview();
    void closePreview();
    // Before an object or band is printed: handlers may change its text or visibility, as the
    // layouts' own scripts did.
    void beforePrint(Report::Component *object);

private:
    void buildPages();
    friend class ReportPreview;
    std::unique_ptr<Layout> m_layout;
    QList<QPointer<ReportDataset>> m_datasets;
    QHash<QString, QVariant> m_variables;
    PrintOptions m_printOptions;
    PreviewOptions m_previewOptions;
    QString m_reportName;
    std::vector<PreparedPage> m_pages;
    bool m_pagesPrinted = false;
    QStringList m_printedOnlyObjects;
    std::vector<OutlineEntry> m_outline;
    QPointer<PreviewControl> m_previewControl;
    bool m_refreshing = false;
    QStringList m_prepareWarnings;
    QStringList m_drawingProblems;
    QStringList m_datasetsWithoutRows;
    QPointer<QObject> m_pdfExport;
    QPointer<QObject> m_mailExport;
};

// The paper of a prepared page, without margins.
QPageLayout PaperLayout(const PreparedPage &page);

// How prepared pages go onto paper: each on its own paper (Default and Split, or without a
// sheet), scaled to fit the sheet (Scale), or one below the other while they fit (Join). The
// sheet is a paper code: 1 Letter, 3 Ledger, 5 Legal, 8 A3, 9 A4, 11 A5; 0 none.
struct Placement {
    int page;
    QPointF offsetMm;
    double scale;
};
struct Sheet {
    QPageLayout layout;
    std::vector<Placement> placements;
};
std::vector<Sheet> PlanSheets(const std::vector<PreparedPage> &pages, const QList<int> &selected, PrintMode mode,
                              int printOnSheet);

// Which pages of `count` a page selection ("1,3-5", empty for all) names, 0-based.
QList<int> SelectedPages(const QString &selection, int count);

} // namespace Report
