#pragma once

#include <QElapsedTimer>
#include <QFrame>

#include "Accounting/Screens/ReportFolderTree.h"

class QAction;
class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QToolButton;
class QTreeWidget;
class TFrameEditor;
class TFrameTicketDateFilter;
namespace Data {
class DataSource;
class Dataset;
class Query;
}
namespace Ui {
class LayoutControl;
class LayoutGroup;
class LayoutItem;
class MarkupLabel;
}

// The Reports tile's screen: the report files of the reports folder as a tree, the chosen
// report run through the ticket date filter, and its result in a record editor's grid that keeps
// its column layout and print settings per report. A text that starts as a query opens in the
// grid; any other text runs as a script of statements with a success or error text.
//
// Make it with Ui::Create, so that AfterConstruction runs (which reads the reports folder and
// runs the folder's first report).
class TFrameGridLoadSummary : public QFrame {
    Q_OBJECT
public:
    explicit TFrameGridLoadSummary(QWidget *owner = nullptr);
    ~TFrameGridLoadSummary() override;
    void AfterConstruction();
    void BeforeDestruction() {}

    // The record editor whose actions the navigation bar runs for the result grid.
    Q_INVOKABLE QObject *GetResultEditor() const;

    void SetReportName(const QString &name);
    void CopyReportLayoutFiles(const QString &oldReportFile, const QString &newReportFile);
    QString GetReportName() const { return FReportName; }
    TReportFolderTree *GetReportTree() const { return FTree; }

    // Components.
    Ui::LayoutControl *dxLayoutControl1;
    Ui::LayoutGroup *dxLayoutGroupReports;
    Ui::LayoutGroup *dxLayoutGroupReportsHeader;
    Ui::LayoutGroup *dxLayoutGroupFilterControl;
    Ui::LayoutItem *dxLayoutItemTree;
    Ui::LayoutItem *dxLayoutItemFrameTicketDateFilter;
    // The upright line between the folder tree and the grid.
    Ui::LayoutItem *dxLayoutSplitterItem2;
    Ui::LayoutItem *dxLayoutItemFrameEditor;
    // The line across between the grid and the parts under it.
    Ui::LayoutItem *dxLayoutSplitterItem1;
    Ui::LayoutGroup *dxLayoutGroupSQL;
    Ui::LayoutItem *dxLayoutItemSQLText;
    Ui::MarkupLabel *dxLayoutLabelReportTitle;
    QLabel *cxLabelElapsedTime;
    QCheckBox *dxLayoutCheckBoxEnableLabeling;
    QToolButton *cxButtonReportsCollapse;
    // The folders of the report files.
    QTreeWidget *cxTreeView1;
    QPlainTextEdit *cxMemoSQL;
    QPlainTextEdit *cxMemoSQLText;
    TFrameEditor *FrameEditor;
    TFrameTicketDateFilter *FrameTicketDateFilter;
    Data::Query *ReportQuery;
    Data::DataSource *DataSourceReportQuery;

    QAction *ActionExecuteSQL;
    QAction *ActionFolderSelect;
    QAction *ActionFolderRefresh;
    QAction *ActionLoadReportTree;
    QAction *ActionSave;
    QAction *ActionSaveAs;
    QAction *ActionUndo;
    QAction *ActionSQLEditorVisible;

public slots:
    void ActionExecuteSQLExecute();
    void ActionSQLEditorVisibleExecute();
    void dxLayoutGroupReportsCollapsed();
    void dxLayoutGroupReportsExpanded();
    void dxLayoutCheckBoxEnableLabelingClick();
    void FrameResize();
    void ReportQueryBeforeOpen();
    void ReportQueryAfterOpen();
    void ReportQueryBeforeRefresh();
    void ReportQueryAfterRefresh();
    void ReportQueryAfterClose();
    void ReportQueryAfterPost();
    void ShowElapsedTime(const QElapsedTimer &stopwatch);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void createComponents();
    void placeControls();
    void setUpEditor();
    void setUpFilter();
    void reportChosen(const QString &reportFile);
    void runQuery(QElapsedTimer &stopwatch);
    void applyLabelSettings();
    void showProcessedText();
    void showFailedRunImage(bool shown);
    void setProcessedText(const QString &text);

    TReportFolderTree *FTree = nullptr;
    QString FReportName;
    QElapsedTimer FStopwatch;
    bool FCollapsed = false;
};

// Makes the Reports tile open the screen.
void RegisterGridLoadSummaryScreen();
