#pragma once

#include <QChartView>
#include <QColor>
#include <QMarginsF>
#include <QPageLayout>
#include <QPointer>
#include <QSizeF>
#include <QString>

#include "Platform/Ui/Print/PageTitles.h"
#include "Platform/Ui/Print/ReportLink.h"

namespace Ui {

// A component printer's link to one chart: a single page with a shaded page header, the chart
// scaled into the printable area and a page footer. The page set-up is that of the grid links:
// Letter paper, margins of 12.7 mm, header and footer bands of 5.08 mm.
class ChartPrintLink : public ReportLink {
public:
    explicit ChartPrintLink(QChartView *chart);
    QChartView *chart() const { return m_chart; }

    PageTitles pageHeader;
    PageTitles pageFooter;
    QString pdfTitle;
    QPageLayout::Orientation pageOrientation = QPageLayout::Portrait;
    // On: the chart is scaled to the printable area, its proportions kept. Off: it prints at its
    // size on the screen, cut off where the page ends.
    bool fitToPage = true;
    QSizeF paperSize{215.9, 279.4};            // millimetres
    QMarginsF margins{12.7, 12.7, 12.7, 12.7}; // millimetres
    double headerHeight = 5.08;                // millimetres
    double footerHeight = 5.08;                // millimetres
    QColor shading = QColor(0xC0, 0xC0, 0xC0); // the page header's band

    void print(QPagedPaintDevice *device) const override;
    void exportToPdf(const QString &fileName) const override;
    QPageLayout::Orientation orientation() const override { return pageOrientation; }
    QPageLayout pageLayout() const;

private:
    QPointer<QChartView> m_chart;
};

} // namespace Ui
