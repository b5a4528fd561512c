#pragma once

#include <QByteArray>
#include <QFrame>
#include <QList>
#include <QPointer>
#include <QToolButton>
#include <functional>

class QAction;
class QCheckBox;
class QMenu;
class QTimer;
class QToolButton;
class TDMImportExport;
class TFrameQGrid;
class TRefusedRecordKeeper;
namespace Data {
class DataSource;
class Dataset;
class Field;
} // namespace Data
namespace Sys {
struct WindowMessage;
}
namespace Ui {
class ActionList;
class DBNavigator;
class EditRepository;
class EditRepositoryItem;
class GridTableView;
class LayoutControl;
class LayoutGroup;
class LayoutItem;
class MarkupLabel;
class PendingEditActions;
class NewRowActions;
class PropertiesStore;
class VerticalGrid;
} // namespace Ui

// The editor of one table: the edit controls a subclass designs, the record inspector and the
// standard grid over the same data source, with a record navigator and view buttons under them.
// New, save, cancel, delete and undo work on the grid that has the focus or else on the bound
// dataset. The layout a user customises is kept per editor class in "<name>_layout.ini" (only
// when something changed) and the view switches in "<name>_ui.ini" (always, when the editor
// goes), both in the folder "<layout folder>/<name>".
//
// Make editors with Ui::Create so that AfterConstruction runs; the host binds one with
// SetDataSource, sets up its inspector and grid and frees it when its page is left.
// Asks "Save changes?" once for the pending edits of the datasets (an editor's record and the
// lists typed into beside it): Yes posts them in their order, No cancels them. False when a store
// failed (its error is told): that edit stays, to be put right. Where the screen may stay (it is
// being left, not freed), the question offers Cancel too, which keeps the edits as typed and
// answers false.
enum class TSaveQuestion { YesNo, YesNoCancel };
bool AskToSaveChanges(const QList<Data::Dataset *> &datasets, TSaveQuestion question = TSaveQuestion::YesNo);

class TFrameEditor : public QFrame {
    Q_OBJECT
public:
    explicit TFrameEditor(QWidget *owner = nullptr, const QString &name = QStringLiteral("FrameEditor"));
    ~TFrameEditor() override;

    virtual void AfterConstruction();
    // Asks "Save changes?" for a pending edit, then writes the UI file (also when the post fails;
    // the post's error is raised after it). The destructor runs it when nobody did.
    virtual void BeforeDestruction();
    // Before the screen is left: the pending edit asked about (AskToSaveChanges). The static
    // form is the tile screens' leave step: true for a page that is no editor.
    bool AskToSaveChangesBeforeLeaving();
    static bool AskToSaveChangesOf(QWidget *page);
    // The editor's message map. The database module's lost, recover and restored messages are
    // swallowed; every other one goes on to DefaultHandler.
    virtual void MessageHandler(Sys::WindowMessage &message);

    void SetDataSource(Data::DataSource *dataSource);
    Data::DataSource *GetDataSource() const;
    TFrameQGrid *GetFrameQGrid() const { return FFrameQGrid; }
    void InitInspectorFromFields();
    void InitGridFromFields();
    // Sets up the views that are made from the records' fields (the grid's columns, the
    // inspector's rows): now, and where the records are not open yet (left closed by a table
    // another computer holds, read once it is free) once more as they open.
    void SetUpViewsFromTheRecords(const std::function<void()> &setUp);
    void AddToolButton(QAction *action);
    // Gives a button of the tool bar its menu. Showing its glyph, the glyph and the menu's arrow
    // keep to glyphWidth pixels; showing its caption (no glyph), it is as wide as the caption and
    // the arrow need, its caption changed later included.
    static void SetToolButtonMenu(QToolButton *button, QMenu *menu, QToolButton::ToolButtonPopupMode mode, int glyphWidth);

    // Whether this user may open a report designer: a member of an administrators group, or
    // else a program that runs elevated. Decided by each editor once, after construction; tests
    // replace the answer.
    static bool (*&DesignerRightsCheck())();

    QString SettingsFolder() const { return FSettingsFolder; }
    QString LayoutFileName() const { return FLayoutFileName; }
    QString UIFileName() const { return FUIFileName; }

    // The grid (of any of the editor's grids) whose view has the keyboard focus, directly or
    // through its in-place editor; null when none has.
    TFrameQGrid *ActiveGrid() const;
    // The list view that holds the focus: a view of one of the grids, or a list of the record's
    // details made without a grid (a material's drying table); null when none has it.
    QWidget *FocusedListView() const;
    // The rows New starts a row in now: those of the list holding the focus, else the bound ones.
    Data::DataSource *NewRowSource() const;
    // Puts the typing into the first field of the row just started: the first edit control where
    // they show, else the first cell of the list, else the vertical grid of fields.
    void FocusNewRow();

    // The frame's root layout; every group and item below sits in it.
    Ui::LayoutControl *dxLayoutControl1;
    Ui::LayoutGroup *dxLayoutControl1Group_Root;
    Ui::LayoutGroup *dxLayoutGroupFrameEditor;
    Ui::LayoutGroup *dxLayoutControl1GroupEditControls;
    // The hidden divider between the grid and the record.
    Ui::LayoutItem *dxLayoutControlFrameEditorSplitterItem1;
    Ui::LayoutGroup *dxLayoutControl1GroupGridControls;
    Ui::LayoutGroup *dxLayoutControl1GroupInspector;
    Ui::LayoutItem *dxLayoutControl1SplitterItemGridControls;
    Ui::LayoutGroup *dxLayoutControl1GroupGrid;
    Ui::LayoutItem *dxLayoutControl1ItemGrid;
    Ui::LayoutItem *dxLayoutControl1ItemInspector;
    Ui::LayoutGroup *dxLayoutControl1GroupNavigator;
    Ui::LayoutGroup *dxLayoutGroupUserButtons;
    Ui::LayoutItem *dxLayoutItemImportExportProgress;

    Ui::VerticalGrid *cxDBVerticalGridFrameEditor;
    Ui::DBNavigator *cxDBNavigatorFrameEditor;
    Data::DataSource *DataSourceFrameEditor;
    QTimer *TimerDataSourceRefresh;
    // Which of the frame's properties are kept in its settings file between runs.
    Ui::PropertiesStore *cxPropertiesStore1;
    QCheckBox *cxCheckBoxQGridMode;
    QCheckBox *cxCheckBoxHideGroupedColumns;
    Ui::MarkupLabel *cxLabelImportExportProgress;
    Ui::EditRepository *cxEditRepositoryFrameEditor;
    Ui::EditRepositoryItem *cxEditRepositoryFrameEditorButtonSendEmail;
    QToolButton *cxButtonUser1;
    QToolButton *cxButtonUser2;
    QToolButton *cxButtonUser3;

    Ui::ActionList *ActionListLayout;
    Ui::ActionList *ActionListQGrid;
    Ui::ActionList *ActionListFrameEditor;
    Ui::ActionList *ActionListUser;
    // The layout menu: save, customize, reset, font.
    QMenu *PopupMenu1;
    QMenu *PopupMenuQGridLayout;
    QAction *gridModeMenuAction;
    QAction *hideGroupedColumnsMenuAction;
    QAction *gridLinesMenuAction;

    QAction *ActionLayoutVisibleEditControls;
    QAction *ActionLayoutVisibleInspector;
    QAction *ActionLayoutVisibleGrid;
    QAction *ActionLayoutSave;
    QAction *ActionLayoutCustomize;
    QAction *ActionLayoutAllowCustomization;
    QAction *ActionLayoutReset;
    QAction *ActionLayoutOpen;
    QAction *ActionLayoutSaveAs;
    QAction *ActionQGridFindPanelVisible;
    QAction *ActionQGridFilterBoxVisible;
    QAction *ActionQGridExpandAll;
    QAction *ActionQGridCollapseAll;
    QAction *ActionQGridExport;
    QAction *ActionQGridLayout;
    QAction *ActionQGridLayoutOpen;
    QAction *ActionQGridLayoutSave;
    QAction *ActionQGridLayoutSaveAs;
    QAction *ActionQGridLayoutReset;
    QAction *ActionQGridToggleGridLines;
    QAction *ActionQGridEmail;
    QAction *ActionQGridImmediateEditor;
    QAction *ActionQGridShowRulesManagerDialog;
    QAction *ActionQGridGridMode;
    QAction *ActionFilePrint;
    QAction *ActionFileNew;
    QAction *ActionFileSave;
    QAction *ActionFileDelete;
    QAction *ActionFileCancel;
    QAction *ActionUndo;
    QAction *ActionAutoRefreshEnabled;
    QAction *ActionImport;
    QAction *ActionExport;
    QAction *ActionImportProgress;
    QAction *ActionExportProgress;
    QAction *ActionExportExcel;
    QAction *ActionExportPDF;
    QAction *ActionEmail;
    QAction *ActionBestFit;
    QAction *ActionZoomIn;
    QAction *ActionZoomOut;
    QAction *ActionZoomReset;
    QAction *ActionFontChoose;
    QAction *ActionReportDesigner;
    QAction *ActionGoogleSheetsExport;
    QAction *ActionOnLost;
    QAction *ActionOnRestored;

public slots:
    // The view toggles, printing, e-mail and the table export are virtual: an editor that does
    // them its own way overrides them and may call the frame's.
    void ActionLayoutVisibleEditControlsExecute();
    virtual void ActionLayoutVisibleInspectorExecute();
    virtual void ActionLayoutVisibleGridExecute();
    void ActionLayoutSaveExecute();
    void ActionLayoutCustomizeExecute();
    void ActionLayoutAllowCustomizationExecute();
    virtual void ActionLayoutResetExecute();
    void ActionQGridFindPanelVisibleExecute();
    void ActionQGridFilterBoxVisibleExecute();
    virtual void ActionQGridExpandAllExecute();
    virtual void ActionQGridCollapseAllExecute();
    void ActionQGridExportExecute();
    void ActionQGridLayoutExecute();
    void ActionQGridLayoutOpenExecute();
    void ActionQGridLayoutSaveExecute();
    void ActionQGridLayoutSaveAsExecute();
    void ActionQGridLayoutResetExecute();
    virtual void ActionQGridToggleGridLinesExecute();
    void ActionQGridEmailExecute();
    void ActionQGridImmediateEditorExecute();
    void ActionQGridShowRulesManagerDialogExecute();
    virtual void ActionFilePrintExecute();
    void ActionFileNewExecute();
    virtual void ActionFileSaveExecute();
    void ActionFileDeleteExecute();
    void ActionFileCancelExecute();
    void ActionUndoExecute();
    void ActionAutoRefreshEnabledExecute();
    virtual void ActionEmailExecute();
    void ActionImportExecute();
    void ActionImportProgressExecute();
    virtual void ActionExportExecute();
    void ActionExportProgressExecute();
    void ActionExportExcelExecute();
    virtual void ActionExportPDFExecute();
    virtual void ActionBestFitExecute();
    void ActionZoomInExecute();
    void ActionZoomOutExecute();
    void ActionZoomResetExecute();
    void ActionFontChooseExecute();
    void ActionOnLostExecute() {}
    void ActionOnRestoredExecute() {}
    void TimerDataSourceRefreshTimer();
    void cxCheckBoxQGridModeClick();
    void Gridmode1Click();
    void dxLayoutControl1Customization();
    void cxEditRepositoryFrameEditorButtonSendEmailPropertiesButtonClick(QWidget *editor);
    void ApplicationEvents1SettingChange(int flag);
    virtual void FrameResize();
    void cxDBVerticalGridFrameEditorResize();

protected:
    // The grid frame that the grid export, its e-mail and the side bar's Excel and PDF exports
    // write: the frame's own grid unless an editor shows its records in a grid of its own.
    virtual TFrameQGrid *ExportGridFrame() const { return FFrameQGrid; }
    // The record and the inspector show the current row only while the list shows it (the
    // list is ExportGridFrame()); an editor with a grid of its own calls it whenever that grid's
    // shown rows change.
    void followShownRow();
    // A grid of the current row's details (a sale's lines, a carrier's drivers) shows them only
    // while the list shows that row, as the record and the inspector do; what is typed into it
    // and not stored is kept and asked about as the record's own edit is.
    void WithholdWithRecord(Ui::GridTableView *details);
    // The inspector's rows made by `makeRows` while the inspector is shown; a hidden inspector
    // lets go of its rows and its record.
    void ShowInspectorRows(const std::function<void()> &makeRows);
    // Called at the end of SetDataSource with the new source, which may be null.
    virtual void DataSourceChanged(Data::DataSource *dataSource);
    // Called by the navigator's button handler after the frame's own handling.
    virtual void NavigatorButtonClick(QObject *sender, int buttonIndex, bool &done);
    // Never called by the frame: a subclass that wants tool buttons overrides it and calls it at
    // the end of its AfterConstruction.
    virtual void AddToolButtons() {}
    // The state and data changes of DataSourceFrameEditor. Subclasses call the frame's state
    // handling first; the data handling is empty here.
    virtual void DataSourceFrameEditorStateChange();
    virtual void DataSourceFrameEditorDataChange(Data::Field *field);
    // Where the messages that the frame does not swallow go.
    virtual void DefaultHandler(Sys::WindowMessage &message);
    void cxDBNavigatorFrameEditorButtonsButtonClick(QObject *sender, int buttonIndex, bool &done);

    void resizeEvent(QResizeEvent *event) override;

    // The bound dataset; null when none is bound.
    Data::Dataset *BoundDataSet() const;
    // The rows leaving asks about: the bound record's, then the lists typed into beside it.
    QList<Data::Dataset *> editedRows() const;
    // Whether the frame's host has a screen of 96 dots per inch, where it takes the main
    // window's font.
    bool HostHas96Dpi() const;
    // Hands what the focused edit control holds to its field before a button acts on the record
    // (clicking a tool button leaves the focus where it was).
    void CommitFocusedEditor();
    // The view group's visibility from its action, and the grid-controls group and splitter
    // from the inspector's and grid's groups.
    void ShowGroupsFromActions();
    static void SetViewActionHint(QAction *action);

    QPointer<Data::DataSource> FDataSource;
    // Save, Cancel and Undo are enabled while a row of the editor is edited or a cell typed into.
    Ui::PendingEditActions *FPendingEdit = nullptr;
    Ui::NewRowActions *FNewRowActions = nullptr;
    // The grid's search or filter hides the current row: the record above it shows none.
    bool FRecordHidden = false;
    QList<QPointer<Ui::GridTableView>> FDetailViews;
    void withholdRecord(bool withheld);
    QMetaObject::Connection FRowMoves;
    TRefusedRecordKeeper *FRefusedRecordKeeper = nullptr;
    TFrameQGrid *FFrameQGrid = nullptr;
    // The table import and export module, made with the frame and kept for its lifetime.
    TDMImportExport *FImportExport = nullptr;
    QAction *FAfterExportAction = nullptr;
    QAction *FBeforeExportAction = nullptr;
    QAction *FAfterImportAction = nullptr;
    QAction *FBeforeImportAction = nullptr;

private:
    // Email stays at hand on a computer where mail is not set up: choosing it says so, and where to
    // set it up, before any file is written for a mail that cannot go.
    bool mailSetUpOrTold();
    void emailChosen();
    void gridEmailChosen();
    void createComponents();
    void createActions();
    void createLayout();
    void createMenus();
    void connectHandlers();
    void createGridFrame();
    void createImportExport();
    // The import and export actions are off while a run goes, so a click cannot start another.
    void setImportExportEnabled(bool enabled);
    QString importResultText() const;
    void freeGridFrame();
    void SetLayoutFileName(const QString &name);
    void SetUIFileName(const QString &name);
    void RestoreLayout();
    void RestoreUI();
    void SaveLayout();
    void takeMainWindowFont();
    void setFramePointSize(int points);
    // What the frame asks of its grid frame (none while it has none).
    void gridBestFit();
    void setGridImmediateEditor(bool on);
    void setGridMode(bool on);
    bool gridCustomizing() const;
    // The record action on the grid that has the focus; false when no grid has it.
    bool gridRecordAction(QAction *action);
    // Deletes the records selected in the grid when there are more than one.
    bool deleteGridSelection();
    bool printInspector();

    QByteArray FLayoutStream;
    QString FSettingsFolder;
    QString FLayoutFileName;
    QString FUIFileName;
    bool FBeforeDestructionDone = false;
};

// The items whose groups contain something the user can see.
bool GroupHasVisibleItem(const Ui::LayoutGroup *group);
