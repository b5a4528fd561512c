#pragma once

#include <QMarginsF>
#include <QPageLayout>
#include <QPointer>
#include <QString>

#include "Platform/Ui/Print/PageTitles.h"
#include "Platform/Ui/Pivot/PivotGrid.h"
#include "Platform/Ui/Print/ReportLink.h"
#include "Platform/Ui/Print/ReportNote.h"

namespace Ui {

enum class PrefilterPrinting { Never, NonEmpty, Always };

struct PivotPrintOptions {
    bool rowsAutoExpanded = true;    // print every row group open, whatever the screen shows
    bool columnsAutoExpanded = true; // the same for column groups
    PrefilterPrinting prefilter = PrefilterPrinting::NonEmpty;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    int scaleFactor = 100; // per cent of the natural size ("adjust")
};

// A component printer's link to a pivot grid: the report title, the pivot (wider than a page it
// goes on over further pages, its leading columns repeated), the prefilter and the footnotes,
// under a page header and above a page footer on every page. The expand buttons are never
// printed.
class PivotPrintLink : public ReportLink {
public:
    explicit PivotPrintLink(PivotGrid *grid);
    PivotGrid *grid() const { return m_grid; }

    PivotPrintOptions options;
    ReportNote reportTitle;
    ReportNote reportFootnotes;
    PageTitles pageHeader;
    PageTitles pageFooter;
    QString pdfTitle;
    QMarginsF margins{12.7, 12.7, 12.7, 12.7}; // millimetres, for PDF files

    void print(QPagedPaintDevice *device) const override;
    void exportToPdf(const QString &fileName) const override;
    QPageLayout::Orientation orientation() const override { return options.orientation; }

private:
    QPointer<PivotGrid> m_grid;
};

} // namespace Ui
