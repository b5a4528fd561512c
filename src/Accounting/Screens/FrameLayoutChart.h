#pragma once

#include <QPointer>

#include "Shell/FrameLayout.h"

class QSplitter;
QT_BEGIN_NAMESPACE
class QBarSeries;
class QBarSet;
class QChart;
class QChartView;
class QLabel;
class QPieSeries;
class QScrollArea;
QT_END_NAMESPACE

namespace Data {
class DataSource;
}
namespace Ui {
class ChartLeastWidth;
class ChartPrintLink;
class ChartSliceLabels;
class ChartValueCaptions;
class ComponentPrinter;
}

// One load summary result as two charts side by side: the bar chart of "Quantity" and the
// doughnut of "Loads", both per "Group Name". The owner binds the data source and gives the
// title; the charts follow the dataset as it opens, refreshes, closes and is filtered. Either
// chart prints through the frame's own printer (the one last clicked is the current link) and
// exports to PDF. Make it with Ui::Create.
class TFrameLayoutChart : public TFrameLayout {
    Q_OBJECT
public:
    explicit TFrameLayoutChart(QWidget *owner = nullptr);
    ~TFrameLayoutChart() override;

    void AfterConstruction() override;
    void BeforeDestruction() override;

    void SetDataSource(Data::DataSource *dataSource);
    void SetTitle(const QString &title);

    // The bar chart of the loads.
    QChartView *dxChartControl1;
    // The axes and bars of the bar chart.
    QChart *dxChartControl1XYDiagram1;
    QBarSeries *dxChartControl1XYSeriesQuantity;
    // The doughnut chart of the shares.
    QChartView *dxChartControl2;
    // The doughnut of the doughnut chart.
    QChart *dxChartControl2SimpleDiagram1;
    QPieSeries *dxChartControl2SimpleSeriesLoads;
    QSplitter *dxLayoutGroupCharts;
    // Holds the bar chart and scrolls it across where its bars need more than the pane's room.
    QScrollArea *barsChartPanel;
    // The bars' title over the pane while the pane scrolls, and the pane with it.
    QLabel *barsScrolledTitle;
    QWidget *barsPane;
    QWidget *doughnutChartPanel;
    Ui::ComponentPrinter *dxComponentPrinterFrameLayoutChart;
    // Prints the bar chart, landscape.
    Ui::ChartPrintLink *dxComponentPrinterFrameLayoutChartLink1;
    // Prints the doughnut chart, portrait.
    Ui::ChartPrintLink *dxComponentPrinterFrameLayoutChartLink2;
    // The frame's actions, which its buttons, menus and keys run.
    Ui::ActionList *ActionList1;
    QAction *ActionExportToPDF;

public slots:
    void ActionFilePrintExecute();
    void ActionExportToPDFExecute();
    void dxChartControl1Click();
    void dxChartControl2Click();
    void FrameResize();
    // Makes the link of the chart the menu opens on current; another control leaves it alone.
    void PopupMenuFrameLayoutPopup(QWidget *openedOn);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QChartView *makeChartView(const char *name, QChart *chart);
    void rebuildSeries();
    void keepLeastWidth();
    void placeBarsTitle();
    static constexpr double DoughnutSize = 0.65;
    static constexpr double DoughnutHole = 0.45;
    static constexpr int SmallestRing = 90;

    QPointer<Data::DataSource> FDataSource;
    QList<QMetaObject::Connection> FDataConnections;
    QString FTitle;
    Ui::ChartValueCaptions *FQuantityCaptions = nullptr;
    // The bars' view keeps a line of room for each bar's figure and name.
    Ui::ChartLeastWidth *FBarsLeastWidth = nullptr;
    // Keeps the slices' names whole and apart beside the ring.
    Ui::ChartSliceLabels *FSliceNames = nullptr;
};
