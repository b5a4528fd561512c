#pragma once

#include <QObject>
#include <QString>
#include <memory>
#include <vector>

#include "Platform/Ui/Print/GridPrintLink.h"
#include "Platform/Ui/Print/ReportLink.h"

class QWidget;
QT_BEGIN_NAMESPACE
class QChartView;
QT_END_NAMESPACE

namespace Ui {

class ChartPrintLink;
class Grid;
class PivotGrid;
class PivotPrintLink;

// Keeps the report links of the components a screen prints, one of them current.
class ComponentPrinter : public QObject {
    Q_OBJECT
public:
    explicit ComponentPrinter(QObject *parent = nullptr) : QObject(parent) {}

    QString printTitle;

    GridPrintLink *addLink(Grid *grid);
    PivotPrintLink *addLink(PivotGrid *grid);
    ChartPrintLink *addLink(QChartView *chart);
    void removeAllLinks();
    int linkCount() const { return int(m_links.size()); }
    ReportLink *link(int index) const { return m_links.at(size_t(index)).get(); }
    // The current link as the kind of link it is; null when it is of another kind.
    template <class Link = GridPrintLink>
    Link *currentLink() const
    {
        return dynamic_cast<Link *>(m_current);
    }
    void setCurrentLink(ReportLink *link) { m_current = link; }

    // Shows the current link's pages in a modal print preview, from which the user prints;
    // beforePreview comes first.
    void preview(QWidget *parent);
    // Asks for a PDF file and writes the current link's pages to it; false when there is no
    // current link or the user cancelled. A file that cannot be written raises a VdError.
    bool exportToPdf(QWidget *parent);

signals:
    void beforePreview(Ui::ReportLink *link);

private:
    std::vector<std::unique_ptr<ReportLink>> m_links;
    ReportLink *m_current = nullptr;
};

} // namespace Ui
