#pragma once

#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "Helper/Monitor/FileSystemMonitor.h"
#include "Shell/FrameLayout.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QSplitter;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TDMFastReportTicket;
class TFrameTicketDateFilter;

namespace Data {
class DataSource;
class Dataset;
class MemTable;
} // namespace Data

namespace Report {
class PreviewControl;
}

namespace Ui {
class Grid;
class GridTableView;
class ImageList;
class LayoutGroup;
class LayoutItem;
} // namespace Ui

// The Reports page: the site's report layouts (".fr3" files of the reports folder and its
// sub-folders) as a tree that follows files added and removed by any program, the clicked layout
// in a preview on the page, restricted to a ticket table and days by the embedded date filter, a
// grid of the report's first dataset whose column filters narrow the report further, and the
// chosen period written into the layout. Design, print, preview in a window, the exports and the
// PDF by e-mail are the page's own report module's.
class TFrameLayoutFastReport : public TFrameLayout {
    Q_OBJECT
public:
    explicit TFrameLayoutFastReport(QWidget *owner = nullptr);
    ~TFrameLayoutFastReport() override;

    void AfterConstruction() override;
    void BeforeDestruction() override;

    // Whether the user may save, design and set up layouts: an administrator, or a process with
    // administrator rights. Tests replace the answer; none restores the system's.
    using RightsCheck = std::function<bool()>;
    static void SetRightsCheck(RightsCheck check);

    // The height of the date-filter area for a main window client height.
    static int FilterAreaHeight(int clientHeight);

    static const QString ReportMask;
    static const QString ReportExtension;

    // Components.
    TDMFastReportTicket *FReportModule = nullptr;
    TFrameTicketDateFilter *FDateFilter = nullptr;
    Data::MemTable *FFilterTable = nullptr;
    std::shared_ptr<IFileSystemMonitor> FFolderMonitor;
    QString FReportFolder;
    // One entry per tree node: a report's full path, or empty for a folder.
    std::vector<std::unique_ptr<QString>> FReportPaths;
    // Whether the module could export to Excel when the page was made.
    bool FExcelInstalled = false;

    Ui::LayoutGroup *dxLayoutGroupReports;
    Ui::LayoutGroup *dxLayoutGroupFilterControl;
    Ui::LayoutItem *dxLayoutItemFrameTicketDateFilter;
    // Divides the report list from the folder tree.
    QSplitter *dxLayoutSplitterItem3;
    QSplitter *SplitterRight;
    // The report's datasets and their fields.
    QTreeWidget *dxTreeViewControl1;
    // Shows the report's pages on screen.
    Report::PreviewControl *frxPreview1;
    QComboBox *cxComboBoxZoomMode;
    QComboBox *cxCheckComboBoxGroupHeader;
    QToolButton *ButtonSaveAs;
    QToolButton *ButtonFolderSelect;
    QLabel *LabelFilter;
    // The reports grid.
    Ui::Grid *cxGrid1;
    // The report files, one row each.
    Ui::GridTableView *cxGrid1DBTableView1;
    Data::DataSource *DataSourceFilterTable;

    QAction *ActionFolderSelect;
    QAction *ActionLoadReportTree;
    QAction *ActionSaveAs;
    QAction *ActionReportDesigner;
    QAction *ActionReportSettings;
    QAction *ActionPrint;
    QAction *ActionPreview;
    QAction *ActionDOCExport;
    QAction *ActionODSExport;
    QAction *ActionODTExport;
    QAction *ActionPDFExport;
    QAction *ActionXLSExport;
    QAction *ActionPDFEmail;
    QAction *ActionDebug;
    QAction *ActionCopySQLToClipboard;
    QAction *ActionFilterAfterApply;
    QAction *ActionConstructWhereClauseAfter;
    QAction *ActionTicketTableChange;
    QAction *ActionOnBeginDoc;
    QAction *ActionOnEndDoc;

    void AddReportNodes(QTreeWidgetItem *parentNode, const QString &folder, const QString &mask);
    void SelectReportNode(const QString &path);
    void ReportFolderChanged(IFileSystemMonitor *sender, const QString &path, TFileChangeType changeType);
    void FilterTableAfterOpen(Data::Dataset *dataset);

public slots:
    void ActionFolderSelectExecute();
    void ActionLoadReportTreeExecute();
    void ActionReportDesignerExecute();
    void ActionPreviewExecute();
    void ActionPDFEmailExecute();
    void ActionDebugExecute();
    void ActionCopySQLToClipboardExecute();
    void ActionFilterAfterApplyExecute();
    void ActionConstructWhereClauseAfterExecute();
    void ActionTicketTableChangeExecute();
    void ActionOnBeginDocExecute();
    void ActionOnEndDocExecute();
    void dxTreeViewControl1Click();
    void cxGrid1DBTableView1DataControllerFilterChanged();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createActions();
    void createControls();
    void placeControls();
    QAction *pageAction(const char *name, const QString &caption, const QString &hint, const QKeySequence &shortcut = {});
    void forward(QAction *pageAction, QAction *moduleAction);
    void embedDateFilter();
    void watchReportFolder();
    void mirrorModuleActions();
    void applyFilterToReport();
    void updateFilterAreaHeight();
    void logDroppedError(const char *step, const std::exception &error) const;
    // Scrolls the embedded preview by one wheel step; false when the report shows elsewhere.
    bool scrollPreview(QWheelEvent *event);

    QPointer<QWidget> frxPreviewViewport;
};

// Registers the Reports page and the PDF viewer as the pages of their tiles.
void RegisterReportScreens();
