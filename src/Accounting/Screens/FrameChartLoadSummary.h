#pragma once

#include <QFrame>
#include <QPointer>
#include <QStringList>
#include <memory>

#include "Platform/Sys/Program/WindowMessages.h"

class QAction;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TFrameLayoutChart;
class TModuleEventWindow;
class TReportFolderTree;
class TFrameTicketDateFilter;
namespace Data {
class DataSource;
class Dataset;
class Query;
}
namespace Ui {
class ActionList;
class ComponentPrinter;
class Grid;
class GridPrintLink;
class GridTableView;
class MarkupLabel;
}

// When set, the chart screen chooses and runs the first chart of its tree at the end of its
// construction. The main window clears it for a start with the switch tile=charts and sets it
// again when the Charts tile closes.
extern bool AutoSelectFirstChart;

// The screen behind the Charts tile: the chart SQL files of the data source's charts folder as
// a tree; the chosen one runs through the ticket date filter and shows in two charts above a
// read-only filter grid, whose filter narrows the charts. The grid and either chart print with
// the report period in the page header. The result refreshes itself whenever a ticket or a
// ticket item is added, changed or deleted on any computer. Make it with Ui::Create.
class TFrameChartLoadSummary : public QFrame {
    Q_OBJECT
public:
    explicit TFrameChartLoadSummary(QWidget *owner = nullptr);
    ~TFrameChartLoadSummary() override;
    void AfterConstruction();
    void BeforeDestruction();

    // The longest a chart query may run before it is stopped, in milliseconds.
    static constexpr int ChartQueryTimeout = 10000;

    QString GetReportName() const { return FReportName; }

    // The details group's left and right offsets (0 with the SQL page, -12 with the Filter page).
    int DetailsGroupOffset() const { return FDetailsGroupOffset; }

    // Components. The tree of chart files with the SQL editor and its actions.
    TReportFolderTree *ReportFolderTree;
    // The folders of the report files.
    QTreeWidget *cxTreeView1;
    QPlainTextEdit *cxMemoSQL;
    QAction *ActionSave;
    QAction *ActionSaveAs;
    QAction *ActionUndo;
    QAction *ActionSQLEditorVisible;
    // The frame's root layout; every group and item below sits in it.
    QSplitter *dxLayoutControl1;
    QWidget *dxLayoutGroupCharts;
    QToolButton *dxLayoutGroupChartsButton;
    QWidget *dxLayoutGroupChartsContent;
    QSplitter *dxLayoutGroupChartsSplitter;
    QWidget *dxLayoutGroupFilterControl;
    QSplitter *dxLayoutGroupRight;
    QWidget *dxLayoutItemFrameChart;
    QWidget *dxLayoutGroupChartDetails1;
    QLabel *dxLayoutGroupChartDetails1Caption;
    QTabWidget *dxLayoutGroupChartDetails2;
    // The panel that holds the filter grid under the chart.
    QWidget *dxLayoutGroupGrid2;
    QWidget *dxLayoutGroupSQL;
    Ui::Grid *cxGridFilter;
    // The rows of the load summary that filter the chart.
    Ui::GridTableView *cxGridFilterDBTableView1;
    QPushButton *cxButtonUndo;
    QPushButton *cxButtonSaveAs;
    QPushButton *cxButtonSave;
    QPushButton *cxButtonExecuteSQL;
    Ui::MarkupLabel *dxLayoutLabelReportTitle;
    Data::Query *ReportQuery;
    Data::DataSource *DataSourceReportQuery;
    // Prints the frame's grids and charts as they are on screen.
    Ui::ComponentPrinter *dxComponentPrinter1;
    // Prints the filter grid.
    Ui::GridPrintLink *dxComponentPrinter1Link1;
    // The frame's actions, which its buttons, menus and keys run.
    Ui::ActionList *ActionList1;
    QAction *ActionExecuteSQL;
    QAction *ActionPrint;
    // Shows the chart (Ctrl+Alt+V).
    QAction *Action1;
    QAction *ActionFilterAfterApply;

    TFrameTicketDateFilter *GetDateFilter() const { return FrameTicketDateFilter; }
    TFrameLayoutChart *GetChartFrame() const { return FrameChart; }

public slots:
    void ActionExecuteSQLExecute();
    void ActionPrintExecute();
    void Action1Execute();
    void ActionFilterAfterApplyExecute();
    void ActionSQLEditorVisibleExecute();
    // The steps of choosing a chart after its file was loaded (none: a folder or a missing file).
    void ChartChosen(const QString &reportFile);
    void cxTreeView1Exit();
    void cxGridFilterEnter();
    void cxGridFilterExit();
    void cxGridFilterDBTableView1DataControllerFilterChanged();
    void dxComponentPrinter1AfterPreview();
    void ReportQueryBeforeOpen();
    void ReportQueryAfterOpen();
    void ReportQueryAfterClose();
    void dxLayoutGroupChartsCollapsed();
    void dxLayoutGroupChartsExpanded();
    void FrameResize();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void createComponents();
    void createActions();
    void placeComponents();
    void CreateWnd();
    void DestroyWnd();
    void WndProc(Sys::WindowMessage &message);
    void setPrintLinkEnabled(bool enabled);
    void runChart();
    void EnsureTicketTables();

    TFrameTicketDateFilter *FrameTicketDateFilter = nullptr;
    TFrameLayoutChart *FrameChart = nullptr;
    QString FReportName;
    int FDetailsGroupOffset = -12;
    // The ticket events that read the open chart again, while the frame is built.
    std::unique_ptr<TModuleEventWindow> FTicketEvents;
    bool FBeforeDestructionDone = false;
};
