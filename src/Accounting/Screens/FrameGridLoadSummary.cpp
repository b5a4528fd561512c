/*
 * Runs SQL report files picked in a folder tree and shows their rows in an editor grid, with a
 * ticket date filter, a view of the processed SQL and the elapsed time. The tree reports a choice
 * through hooks; that names the layout files and executes the text, which either refreshes the
 * open ReportQuery or closes it and runs it anew, directly or through the filter. The query's own
 * signals then set parameters, captions, timing and button states, whoever opened it. The
 * constructor builds and places the widgets, but the filter exists only after AfterConstruction,
 * which starts the tree last.
 */
#include "Accounting/Screens/FrameGridLoadSummary.h"
#include "Accounting/Screens/WeightUnitLabels.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "Database/DMDatabase.h"
#include "Database/Lookups/DMLookupTables.h"
#include "Database/Helpers/Dbhelpers.h"
#include "Database/Helpers/Fdhelpers.h"
#include "Grids/Screens/FrameQGrid.h"
#include "Grids/InitQGrid.h"
#include "Grids/QGridHelpers.h"
#include "Helper/System/DiagnosticHelpers.h"
#include "Helper/Ui/LayoutControlHelpers.h"
#include "Helper/Ui/MenuImages.h"
#include "Helper/System/SystemHelpers.h"
#include "MasterData/Editors/Base/FrameEditor.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Data/Sql/SqlPreprocessor.h"
#include "Platform/Ui/Core/ActionRoutine.h"
#include "Platform/Ui/Core/Component.h"
#include "Platform/Sys/Files/FileWriter.h"
#include "Platform/Ui/Controls/DateNavigator.h"
#include "Platform/Ui/Core/ImageList.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/Controls/MarkupLabel.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Shell/TileScreens.h"
#include "Tickets/Tables/TicketTableFamily.h"
#include "Tickets/Filter/FrameTicketDateFilter.h"

namespace {

const QString elapsedText = QStringLiteral("Elapsed time: %1");
const QString titlePrefix = QStringLiteral("Report: ");
// The main-menu image that marks "Processed SQL" after a failed run.
constexpr int failedRunImage = 163;
// The width of the reports group.
constexpr int reportsWidth = 300;

// Names the button after its action by dropping the first six characters, the word "Action":
// ActionSave gives cxButtonSave. An action with another prefix would get a garbled name. Text,
// tooltip and enabled state follow the action through setDefaultAction.
QToolButton *imageButton(QWidget *parent, QAction *action)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QStringLiteral("cxButton") + action->objectName().mid(6));
    button->setDefaultAction(action);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setFixedSize(25, 25);
    return button;
}

// The control may be null: the item then only holds a place, which setUpEditor or setUpFilter
// fills later with replaceControl.
Ui::LayoutItem *bareItem(Ui::LayoutGroup *group, const char *name, QWidget *control)
{
    Ui::LayoutItem *item = group->addItem(QString::fromLatin1(name), QString(), control);
    item->setCaptionVisible(false);
    return item;
}

// Cuts at the last dot only, so "Sales.May.sql" becomes "Sales.May". A name without a dot, or with
// its only dot at the start such as ".sql", comes back unchanged, so the result is not emptied by
// the cut.
QString withoutLastExtension(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? name.left(dot) : name;
}

} // namespace

TFrameGridLoadSummary::TFrameGridLoadSummary(QWidget *owner) : QFrame(owner)
{
    setObjectName(QStringLiteral("FrameGridLoadSummary"));
    createComponents();
    placeControls();
    setUpEditor();
    // The SQL area starts hidden: the action turns itself off when run once.
    ActionSQLEditorVisible->toggle();
    // toggle() emits toggled but not triggered, and the handler is connected to triggered, so it
    // is called by hand. The action must be off by now: the handler's other branch uses the date
    // filter, which does not exist until AfterConstruction.
    ActionSQLEditorVisibleExecute();
}

TFrameGridLoadSummary::~TFrameGridLoadSummary()
{
    // The layout is saved first, while the grid and its columns still exist.
    if (FrameEditor && FrameEditor->GetFrameQGrid())
        FrameEditor->GetFrameQGrid()->SaveLayout();
    // ReportQuery is a child of the frame and is destroyed only after this body, by the base
    // class. Without the disconnect, a signal it sends on the way could run a handler that uses
    // the editor or filter deleted below.
    if (ReportQuery)
        ReportQuery->disconnect(this);
    if (FrameTicketDateFilter)
        FrameTicketDateFilter->BeforeDestruction();
    // Deleted by hand so that the editor and the filter go while the ReportQuery they work on
    // still exists. Left to the frame's child list, they could outlive it.
    delete FrameEditor;
    FrameEditor = nullptr;
    delete FrameTicketDateFilter;
    FrameTicketDateFilter = nullptr;
}

// The order matters: the tree comes before the code that copies its widgets and actions, and the
// query before the data source, the editor and the signal connections that use it.
void TFrameGridLoadSummary::createComponents()
{
    ReportQuery = new Data::Query(this);
    ReportQuery->setObjectName(QStringLiteral("ReportQuery"));
    DataSourceReportQuery = new Data::DataSource(ReportQuery, this);
    DataSourceReportQuery->setObjectName(QStringLiteral("DataSourceReportQuery"));

    // The hooks capture the frame and look up FrameEditor, FrameTicketDateFilter and
    // ActionExecuteSQL when they are called, so they can be set up before those exist. They must
    // not be called earlier than that, as most of them use these pointers without a test.
    TReportFolderTree::Hooks hooks;
    hooks.readFolder = [] { return DMDatabase ? DMDatabase->GetReportsFolderName() : QString(); };
    hooks.storeFolder = [](const QString &folder) {
        if (DMDatabase)
            DMDatabase->SetReportsFolderName(folder);
    };
    // Saves the grid layout under the old report's file name, before reportChosen switches the
    // grid to the names of the new one.
    hooks.beforeChoose = [this] { FrameEditor->GetFrameQGrid()->SaveLayout(); };
    hooks.chosen = [this](const QString &file) { reportChosen(file); };
    hooks.fileMissing = [this] { FrameTicketDateFilter->setEnabled(false); };
    hooks.runReport = [this] { ActionExecuteSQLExecute(); };
    hooks.copyLayoutFiles = [this](const QString &oldFile, const QString &newFile) { CopyReportLayoutFiles(oldFile, newFile); };
    // Closing the query turns the Execute action off; an edit of the text makes it available again
    // without a successful open.
    hooks.editorChanged = [this] { ActionExecuteSQL->setEnabled(true); };
    FTree = new TReportFolderTree(TReportFolderTree::Kind::Grid, this, std::move(hooks));
    // These members are second pointers to objects the tree has made, so that the rest of the
    // screen can place and connect them like its own.
    cxTreeView1 = FTree->cxTreeView1;
    cxMemoSQL = FTree->cxMemoSQL;
    ActionSave = FTree->ActionSave;
    ActionSaveAs = FTree->ActionSaveAs;
    ActionUndo = FTree->ActionUndo;
    ActionSQLEditorVisible = FTree->ActionSQLEditorVisible;
    connect(ActionSQLEditorVisible, &QAction::triggered, this, &TFrameGridLoadSummary::ActionSQLEditorVisibleExecute);

    auto makeAction = [this](const char *name, const QString &caption, const QString &hint, QStyle::StandardPixmap icon) {
        auto *action = new QAction(QApplication::style()->standardIcon(icon), caption, this);
        action->setObjectName(QString::fromLatin1(name));
        action->setToolTip(hint);
        // The shortcut works only while the focus is in this frame or one of its children. That
        // also needs the addAction below, which ties the action to the frame.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(action);
        return action;
    };
    ActionExecuteSQL = makeAction("ActionExecuteSQL", QStringLiteral("Execute SQL"), QStringLiteral("Execute SQL"), QStyle::SP_MediaPlay);
    ActionExecuteSQL->setShortcut(QKeySequence(Qt::Key_F9));
    ActionFolderSelect = makeAction("ActionFolderSelect", QStringLiteral("Select Folder"), QStringLiteral("Select Folder"), QStyle::SP_DirOpenIcon);
    ActionFolderRefresh = makeAction("ActionFolderRefresh", QStringLiteral("Refresh Folder"), QStringLiteral("Refresh"), QStyle::SP_BrowserReload);
    ActionLoadReportTree = makeAction("ActionLoadReportTree", QStringLiteral("Load Report Tree"), QString(), QStyle::SP_FileDialogListView);
    Ui::ConnectShowingErrors(ActionExecuteSQL, this, &TFrameGridLoadSummary::ActionExecuteSQLExecute);
    connect(ActionFolderSelect, &QAction::triggered, FTree, &TReportFolderTree::ActionFolderSelectExecute);
    connect(ActionFolderRefresh, &QAction::triggered, FTree, &TReportFolderTree::ActionFolderRefreshExecute);
    Ui::ConnectShowingErrors(ActionLoadReportTree, FTree, &TReportFolderTree::ActionLoadReportTreeExecute);

    cxMemoSQLText = new QPlainTextEdit(this);
    cxMemoSQLText->setObjectName(QStringLiteral("cxMemoSQLText"));
    cxMemoSQLText->setFont(cxMemoSQL->font());
    cxMemoSQLText->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Edits of the processed SQL count as edits of the report, as the editor's do.
    connect(cxMemoSQLText, &QPlainTextEdit::textChanged, this, [this] {
        // Reached by the user's typing: setProcessedText blocks this signal while it fills the
        // box, so showing a run's SQL does not mark the report as edited.
        if (cxMemoSQLText->document()->isModified())
            FTree->SetModified(true);
        FTree->cxMemoSQLPropertiesChange();
    });

    dxLayoutLabelReportTitle = new Ui::MarkupLabel(QStringLiteral("Report:"), this);
    dxLayoutLabelReportTitle->setObjectName(QStringLiteral("dxLayoutLabelReportTitle"));
    cxLabelElapsedTime = new QLabel(QStringLiteral("Elapsed time:"), this);
    cxLabelElapsedTime->setObjectName(QStringLiteral("cxLabelElapsedTime"));
    cxLabelElapsedTime->setContentsMargins(0, 0, 32, 0);
    dxLayoutCheckBoxEnableLabeling = new QCheckBox(QStringLiteral("Use label settings"), this);
    dxLayoutCheckBoxEnableLabeling->setObjectName(QStringLiteral("dxLayoutCheckBoxEnableLabeling"));
    dxLayoutCheckBoxEnableLabeling->setChecked(true);
    // clicked comes from the user's click and not from setChecked, so setting the default state
    // above starts no run.
    connect(dxLayoutCheckBoxEnableLabeling, &QCheckBox::clicked, this, &TFrameGridLoadSummary::dxLayoutCheckBoxEnableLabelingClick);

    cxButtonReportsCollapse = new QToolButton(this);
    cxButtonReportsCollapse->setObjectName(QStringLiteral("cxButtonReportsCollapse"));
    cxButtonReportsCollapse->setArrowType(Qt::LeftArrow);
    cxButtonReportsCollapse->setFixedSize(25, 25);
    cxButtonReportsCollapse->setToolTip(QStringLiteral("Collapse"));
    connect(cxButtonReportsCollapse, &QToolButton::clicked, this, [this] {
        if (FCollapsed)
            dxLayoutGroupReportsExpanded();
        else
            dxLayoutGroupReportsCollapsed();
    });

    FrameEditor = Ui::Create<TFrameEditor>(this, QStringLiteral("FrameEditor"));
    // The work around an open hangs on these signals and not on runQuery, so it is also done when
    // the date filter opens the query or something else refreshes it.
    connect(ReportQuery, &Data::Dataset::beforeOpen, this, &TFrameGridLoadSummary::ReportQueryBeforeOpen);
    connect(ReportQuery, &Data::Dataset::afterOpen, this, &TFrameGridLoadSummary::ReportQueryAfterOpen);
    connect(ReportQuery, &Data::Dataset::beforeRefresh, this, &TFrameGridLoadSummary::ReportQueryBeforeRefresh);
    connect(ReportQuery, &Data::Dataset::afterRefresh, this, &TFrameGridLoadSummary::ReportQueryAfterRefresh);
    connect(ReportQuery, &Data::Dataset::afterClose, this, &TFrameGridLoadSummary::ReportQueryAfterClose);
    connect(ReportQuery, &Data::Dataset::afterPost, this, &TFrameGridLoadSummary::ReportQueryAfterPost);
}

void TFrameGridLoadSummary::placeControls()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    dxLayoutControl1 = new Ui::LayoutControl(this);
    dxLayoutControl1->setObjectName(QStringLiteral("dxLayoutControl1"));
    outer->addWidget(dxLayoutControl1);
    Ui::LayoutGroup *root = dxLayoutControl1->root();
    // Groups that only arrange their items show neither border nor caption.
    auto plainGroup = [](Ui::LayoutGroup *parent, const char *name) {
        Ui::LayoutGroup *group = parent->addGroup(QString::fromLatin1(name), QStringLiteral("New Group"));
        group->setCaptionVisible(false);
        group->setShowBorder(false);
        return group;
    };
    // A divider line between the parts, which the splitter items hold.
    auto divider = [this](QFrame::Shape shape) {
        auto *line = new QFrame(this);
        line->setFrameShape(shape);
        line->setFrameShadow(QFrame::Sunken);
        return line;
    };
    root->setDirection(Ui::LayoutGroup::Direction::Horizontal);

    dxLayoutGroupReports = root->addGroup(QStringLiteral("dxLayoutGroupReports"), QStringLiteral("Reports"));
    dxLayoutGroupReports->setShowBorder(false);
    dxLayoutGroupReports->setCaptionVisible(false);
    dxLayoutGroupReportsHeader = plainGroup(dxLayoutGroupReports, "dxLayoutGroupReportsHeader");
    dxLayoutGroupReportsHeader->setDirection(Ui::LayoutGroup::Direction::Horizontal);
    auto *reportsLabel = new QLabel(QStringLiteral("Reports"), this);
    reportsLabel->setObjectName(QStringLiteral("dxLayoutLabelReports"));
    // The label takes what the five buttons leave of the group's width.
    reportsLabel->setFixedWidth(reportsWidth - 5 * 31);
    bareItem(dxLayoutGroupReportsHeader, "dxLayoutLabelReports", reportsLabel);
    // These four buttons and the collapse button after them are the five in the label's width, 300
    // - 5 * 31 = 145 pixels. Adding an action here means changing that count too. The temporary
    // name string lives until the end of the statement, so the pointer from qPrintable stays valid
    // during the call.
    for (QAction *action : {ActionSQLEditorVisible, ActionSaveAs, ActionFolderSelect, ActionFolderRefresh})
        bareItem(dxLayoutGroupReportsHeader, qPrintable(QStringLiteral("dxLayoutItem") + action->objectName().mid(6)), imageButton(this, action));
    bareItem(dxLayoutGroupReportsHeader, "dxLayoutItemReportsCollapse", cxButtonReportsCollapse);
    cxTreeView1->setFixedWidth(reportsWidth);
    // Fixed, so that the result takes the width the reports group leaves.
    cxTreeView1->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    dxLayoutItemTree = bareItem(dxLayoutGroupReports, "dxLayoutItemTree", cxTreeView1);
    QFrame *treeDivider = divider(QFrame::HLine);
    treeDivider->setFixedWidth(reportsWidth);
    bareItem(dxLayoutGroupReports, "dxLayoutSplitterItem3", treeDivider);
    dxLayoutGroupFilterControl = plainGroup(dxLayoutGroupReports, "dxLayoutGroupFilterControl");
    // An empty place for the date filter, which is made later, in setUpFilter.
    dxLayoutItemFrameTicketDateFilter = bareItem(dxLayoutGroupFilterControl, "dxLayoutItemFrameTicketDateFilter", nullptr);

    dxLayoutSplitterItem2 = bareItem(root, "dxLayoutSplitterItem2", divider(QFrame::VLine));

    Ui::LayoutGroup *right = plainGroup(root, "dxLayoutGroupResult");
    // An empty place too; setUpEditor puts FrameEditor into it.
    dxLayoutItemFrameEditor = right->addItem(QStringLiteral("dxLayoutItemFrameEditor"), QStringLiteral("Grid:"), nullptr);
    dxLayoutItemFrameEditor->setCaptionVisible(false);
    dxLayoutSplitterItem1 = bareItem(right, "dxLayoutSplitterItem1", divider(QFrame::HLine));
    dxLayoutGroupSQL = plainGroup(right, "dxLayoutGroupSQL");
    dxLayoutGroupSQL->setDirection(Ui::LayoutGroup::Direction::Horizontal);
    cxMemoSQL->setMinimumHeight(140);
    cxMemoSQLText->setMinimumHeight(140);
    dxLayoutGroupSQL->addItem(QStringLiteral("dxLayoutItemSQL"), QStringLiteral("SQL Source"), cxMemoSQL);
    // This item is kept in a member because showFailedRunImage sets its image.
    dxLayoutItemSQLText = dxLayoutGroupSQL->addItem(QStringLiteral("dxLayoutItemSQLText"), QStringLiteral("Processed SQL"), cxMemoSQLText);

    Ui::LayoutGroup *bottom = plainGroup(right, "dxLayoutGroupBottom");
    bottom->setDirection(Ui::LayoutGroup::Direction::Horizontal);
    // Beside an open navigation bar on a small screen the buttons go on in a second line.
    bottom->setWrapItems(true);
    dxLayoutLabelReportTitle->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    bareItem(bottom, "dxLayoutLabelReportTitle", dxLayoutLabelReportTitle);
    bareItem(bottom, "dxLayoutItemElapsedTime", cxLabelElapsedTime);
    bareItem(bottom, "dxLayoutCheckBoxEnableLabeling", dxLayoutCheckBoxEnableLabeling);
    for (QAction *action : {ActionUndo, ActionSave, ActionExecuteSQL})
        bareItem(bottom, qPrintable(QStringLiteral("dxLayoutItem") + action->objectName().mid(6)), imageButton(this, action));
}

void TFrameGridLoadSummary::setUpEditor()
{
    TFrameQGrid *grid = FrameEditor->GetFrameQGrid();
    // No layout is stored before a report is chosen.
    grid->SetLayoutFileName(QString());
    dxLayoutItemFrameEditor->replaceControl(FrameEditor);
    FrameEditor->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Only the grid and its navigator show.
    FrameEditor->dxLayoutControl1GroupEditControls->setVisible(false);
    FrameEditor->dxLayoutControlFrameEditorSplitterItem1->setVisible(false);
    // These items are found by object name among the editor's children. A name that is not found
    // is passed over without a message, so renaming an item in the editor would make it show up
    // here again.
    for (const char *name : {"dxLayoutItemLayoutVisibleEditControls", "dxLayoutItemLayoutVisibleInspector", "dxLayoutItemLayoutVisibleGrid"})
        if (auto *item = FrameEditor->findChild<Ui::LayoutItem *>(QString::fromLatin1(name)))
            item->setVisible(false);
    FrameEditor->ActionLayoutVisibleEditControls->setChecked(false);
    FrameEditor->SetDataSource(DataSourceReportQuery);
}

// Must run after the constructor and before the screen is used. Start comes last because the
// tree's hooks use the date filter, and a report run from there needs the connection. Without
// DMDatabase the query is left without a connection.
void TFrameGridLoadSummary::AfterConstruction()
{
    HideLayoutGroupBorders(dxLayoutControl1);
    if (DMDatabase) {
        ReportQuery->setConnection(DMDatabase->GetConnection());
    }
    // Report texts that users edit only read.
    ReportQuery->setSelectOnly(true);
    setUpFilter();
    FTree->Start();
}

void TFrameGridLoadSummary::setUpFilter()
{
    // The filter reads the first ticket day of its table at once: on a new database the
    // registered ticket tables are made first, as the weighing screen makes them.
    if (DMLookupTables)
        TicketTableFamily::Update(DMLookupTables->FDMemTableTicketNumber);
    // Made with plain new, so its AfterConstruction is called here by hand, and the destructor
    // calls the matching BeforeDestruction.
    FrameTicketDateFilter = new TFrameTicketDateFilter(this);
    FrameTicketDateFilter->setObjectName(QStringLiteral("TFrameGridLoadSummary_TFrameTicketDateFilter"));
    FrameTicketDateFilter->AfterConstruction();
    FrameTicketDateFilter->dxLayoutGroupTicketState->setVisible(false);
    // Ties the filter to the query, so that runQuery can hand over a text with macros or
    // parameters to it.
    FrameTicketDateFilter->SetDataSet(ReportQuery);
    // Our date navigator always shows one month.
    FrameTicketDateFilter->setFixedWidth(reportsWidth);
    FrameTicketDateFilter->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    dxLayoutItemFrameTicketDateFilter->replaceControl(FrameTicketDateFilter);
    // Stays off until there is a text to filter: reportChosen turns it on, and so does showing the
    // SQL area. A missing report file turns it off again.
    FrameTicketDateFilter->setEnabled(false);
}

QObject *TFrameGridLoadSummary::GetResultEditor() const
{
    return FrameEditor;
}

// Points the grid at the files beside the report and then runs it. "Sales.sql" gives
// "Sales_grid.ini" and "Sales_print.bin" in the same folder. The names must be set before the run,
// because runQuery restores the layout from them. CopyReportLayoutFiles builds the same two names,
// so the suffixes must be changed in both places.
void TFrameGridLoadSummary::reportChosen(const QString &reportFile)
{
    FrameTicketDateFilter->setEnabled(true);
    const QFileInfo info(reportFile);
    const QString name = withoutLastExtension(info.fileName());
    TFrameQGrid *grid = FrameEditor->GetFrameQGrid();
    grid->SetSettingsFolder(info.absolutePath());
    grid->SetLayoutFileName(name + QStringLiteral("_grid.ini"));
    grid->SetPrintFileName(name + QStringLiteral("_print.bin"));
    grid->DocumentName = name;
    SetReportName(name);
    ActionExecuteSQLExecute();
}

void TFrameGridLoadSummary::SetReportName(const QString &name)
{
    FReportName = withoutLastExtension(name);
    dxLayoutLabelReportTitle->setMarkup(titlePrefix + QStringLiteral("[B]") + FReportName + QStringLiteral("[/B]"));
}

// Gives a report saved under a new name the layout of the old one: for "Sales.sql" saved as
// "Copy.sql", "Sales_grid.ini" is copied to "Copy_grid.ini", and the print file likewise. The
// current layout is saved first, so that the copy holds the columns as they are on screen.
void TFrameGridLoadSummary::CopyReportLayoutFiles(const QString &oldReportFile, const QString &newReportFile)
{
    FrameEditor->GetFrameQGrid()->SaveLayout();
    if (oldReportFile.isEmpty())
        return;
    const QFileInfo oldInfo(oldReportFile);
    const QFileInfo newInfo(newReportFile);
    const QString oldName = withoutLastExtension(oldInfo.fileName());
    const QString newName = withoutLastExtension(newInfo.fileName());
    const QDir oldFolder(oldInfo.absolutePath());
    const QDir newFolder(newInfo.path().isEmpty() ? oldInfo.absolutePath() : newInfo.absolutePath());
    for (const QString &suffix : {QStringLiteral("_grid.ini"), QStringLiteral("_print.bin")}) {
        const QString source = oldFolder.filePath(oldName + suffix);
        // A report whose layout or print settings were never stored has no such file; the other
        // one is still copied.
        if (!QFileInfo::exists(source))
            continue;
        const QString target = newFolder.filePath(newName + suffix);
        // Saving under the same name and folder makes source and target one file, which needs no
        // copy.
        if (QFileInfo(target) == QFileInfo(source))
            continue;
        Sys::CopyFileReplacing(source, target);
    }
}

void TFrameGridLoadSummary::ActionSQLEditorVisibleExecute()
{
    const bool shown = ActionSQLEditorVisible->isChecked();
    dxLayoutGroupSQL->setVisible(shown);
    dxLayoutSplitterItem1->setVisible(shown);
    if (shown) {
        // With the editor open a text can be typed and run without a chosen report, and a text
        // with parameters needs the filter.
        if (!FrameTicketDateFilter->isEnabled())
            FrameTicketDateFilter->setEnabled(true);
        // The area is placed by the layout's next rebuild; the editor can take the focus after it.
        dxLayoutControl1->rebuildIfPending();
        cxMemoSQL->setFocus();
    } else if (isVisible()) {
        // The focus stays on the screen, where its shortcuts work.
        cxTreeView1->setFocus();
    }
}

// Hides the header's items one by one, not the header itself, because the collapse button in it
// must stay as the way back.
void TFrameGridLoadSummary::dxLayoutGroupReportsCollapsed()
{
    FCollapsed = true;
    for (Ui::LayoutItemBase *item : dxLayoutGroupReports->items())
        if (item != dxLayoutGroupReportsHeader)
            item->setVisible(false);
    for (Ui::LayoutItemBase *item : dxLayoutGroupReportsHeader->items())
        if (item->objectName() != QLatin1String("dxLayoutItemReportsCollapse"))
            item->setVisible(false);
    cxButtonReportsCollapse->setArrowType(Qt::RightArrow);
    cxButtonReportsCollapse->setToolTip(QStringLiteral("Expand"));
    dxLayoutSplitterItem2->setVisible(false);
}

// Shows all items of both groups without remembering earlier states. An item hidden for another
// reason would therefore reappear here.
void TFrameGridLoadSummary::dxLayoutGroupReportsExpanded()
{
    FCollapsed = false;
    for (Ui::LayoutItemBase *item : dxLayoutGroupReports->items())
        item->setVisible(true);
    for (Ui::LayoutItemBase *item : dxLayoutGroupReportsHeader->items())
        item->setVisible(true);
    cxButtonReportsCollapse->setArrowType(Qt::LeftArrow);
    cxButtonReportsCollapse->setToolTip(QStringLiteral("Collapse"));
    dxLayoutSplitterItem2->setVisible(true);
}

void TFrameGridLoadSummary::dxLayoutCheckBoxEnableLabelingClick()
{
    ActionExecuteSQLExecute();
}

void TFrameGridLoadSummary::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    FrameResize();
}

// Gives the filter a share of the whole window's height, not of the frame's: a window 1000 pixels
// high gives 452, the fraction being cut off. It is a fixed height, so it has to be set anew on
// each resize.
void TFrameGridLoadSummary::FrameResize()
{
    QWidget *mainWindow = window();
    const int clientHeight = mainWindow ? mainWindow->height() : height();
    const int height = int(float(clientHeight) * 0.4525f);
    dxLayoutGroupFilterControl->setProperty("height", height);
    FrameTicketDateFilter->setFixedHeight(height);
}

// The blocked signal and the cleared modified flag keep text set by the program apart from the
// user's edits, which count as edits of the report.
void TFrameGridLoadSummary::setProcessedText(const QString &text)
{
    QSignalBlocker blocker(cxMemoSQLText);
    cxMemoSQLText->setPlainText(text);
    cxMemoSQLText->document()->setModified(false);
}

// With false the icon stays null, which clears the mark of an earlier run. Without the menu images
// the style's warning icon takes their place.
void TFrameGridLoadSummary::showFailedRunImage(bool shown)
{
    QIcon image;
    if (shown)
        image = MenuImages ? MenuImages->MainMenu->icon(failedRunImage) : QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
    dxLayoutItemSQLText->setImage(image);
}

// Runs the current text or, when nothing changed since it last opened, only reads the rows again.
// All three conditions are needed: after an edit, after a new choice that has not run yet, or with
// a closed query, the text must be set and opened anew.
void TFrameGridLoadSummary::ActionExecuteSQLExecute()
{
    // A report that was not edited since it opened is only refreshed; a refresh the database
    // refuses is told where a run's error is.
    const bool refreshOnly = !FTree->IsModified() && !FTree->IsRunPending() && ReportQuery->isActive();
    QElapsedTimer stopwatch;
    stopwatch.start();
    if (!refreshOnly)
        ReportQuery->close();
    try {
        showFailedRunImage(false);
        // A report only reads: every text runs as a query, under its guard.
        if (refreshOnly)
            ReportQuery->refresh();
        else
            runQuery(stopwatch);
    } catch (const VdError &error) {
        showFailedRunImage(true);
        PlaySystemSound(QStringLiteral("SystemAsterisk"));
        QString processed;
        // Getting the prepared text can fail as well, for example for the same reason as the run.
        // The text as it was set is shown then, so that the error message always has its SQL
        // beneath it.
        try {
            processed = ReportQuery->preparedText();
        } catch (const VdError &) {
            processed = ReportQuery->sql();
        }
        setProcessedText(error.message() + QStringLiteral("\n\n") + processed);
    }
}

void TFrameGridLoadSummary::runQuery(QElapsedTimer &stopwatch)
{
    ReportQuery->setSql(cxMemoSQL->toPlainText());
    ReportQuery->setSqlFile(QFileInfo(FTree->GetCurrentReportFile()).fileName(), QStringLiteral("report file"));
    try {
        // A text with macros or parameters, such as the macro "rate", needs values first, so the
        // filter runs it. A text with neither is opened directly, and the dates in the filter have
        // no effect on it.
        if (ReportQuery->macros().count() > 0 || ReportQuery->params().count() > 0)
            FrameTicketDateFilter->ActionFilterApplyExecute();
        else
            ReportQuery->open();
    } catch (const VdError &error) {
        setProcessedText(error.message());
    }
    // Replaces the time that ReportQueryAfterOpen has just shown. This stopwatch started in
    // ActionExecuteSQLExecute, so it also counts the closing of the old result and the work of the
    // filter.
    cxLabelElapsedTime->setText(elapsedText.arg(FormatElapsedTime(stopwatch)));
    stopwatch.restart();
    // The columns are made from the query's fields, whose captions ReportQueryAfterOpen has
    // already set during the open. The stored layout comes after them, as it arranges existing
    // columns, and only for a query that did open.
    InitQGridFromFields(FrameEditor->GetFrameQGrid(), FrameEditor->GetFrameQGrid()->cxGridFrameQGridDBTableView1, DataSourceReportQuery);
    if (ReportQuery->isActive())
        FrameEditor->GetFrameQGrid()->RestoreLayout();
}

// Runs before each open, including one started by the filter. A report need not have these names:
// a lookup that finds nothing is skipped. The range from 1 to 2147483647, the largest signed
// 32-bit integer, lets all positive invoice numbers through, and a rate of 1 leaves multiplied
// amounts as they are.
void TFrameGridLoadSummary::ReportQueryBeforeOpen()
{
    ReportQuery->disableControls();
    if (Data::Param *first = ReportQuery->findParam(QStringLiteral("invoice_number_first")))
        first->setAsInteger(1);
    if (Data::Param *last = ReportQuery->findParam(QStringLiteral("invoice_number_last")))
        last->setAsInteger(2147483647);
    if (Data::Macro *rate = ReportQuery->findMacro(QStringLiteral("rate")))
        rate->setAsRaw(QStringLiteral("1"));
    // Started last, so that the time shown covers the open and not the preparation above.
    FStopwatch.restart();
}

void TFrameGridLoadSummary::applyLabelSettings()
{
    if (!dxLayoutCheckBoxEnableLabeling->isChecked())
        return;
    LoadFieldLabelsFromFolder(ReportQuery, FTree->GetReportFolder());
    LoadFieldSettingsFromFolder(ReportQuery, FTree->GetReportFolder());
    // Comes after the two loads because it works on the captions they have set. With the box
    // unchecked none of the three runs.
    ShowWeightUnitInLabels(ReportQuery, {QStringLiteral("net_total"), QStringLiteral("Quantity")});
}

// An error while preparing the text is shown in its place and goes no further, so it cannot turn
// an open that succeeded into a failed one.
void TFrameGridLoadSummary::showProcessedText()
{
    QString text;
    try {
        text = ReportQuery->preparedText();
    } catch (const VdError &error) {
        text = error.message();
    }
    setProcessedText(text);
}

// Finishes an open, whether runQuery or the filter started it. enableControls matches the
// disableControls in ReportQueryBeforeOpen, and SetRunDone is what lets the next Execute only
// refresh.
void TFrameGridLoadSummary::ReportQueryAfterOpen()
{
    // The captions first: the grid fits its columns to their texts when the rows reach it, and a
    // caption that grows after ("Net Total (lb)") would be cut.
    applyLabelSettings();
    ReportQuery->enableControls();
    ShowElapsedTime(FStopwatch);
    ActionExecuteSQL->setEnabled(true);
    showProcessedText();
    // The text ran; an edit of it is still the user's until it is saved or undone.
    FTree->SetRunDone();
    ReportQuery->setProperty("Tag", FReportName);
}

void TFrameGridLoadSummary::ReportQueryBeforeRefresh()
{
    // Refreshes and opens share this stopwatch, so the label shows the time of whichever came
    // last.
    FStopwatch.restart();
}

void TFrameGridLoadSummary::ReportQueryAfterRefresh()
{
    ShowElapsedTime(FStopwatch);
}

void TFrameGridLoadSummary::ReportQueryAfterClose()
{
    // ReportQueryAfterOpen turns the action on again, as does an edit in the SQL editor.
    ActionExecuteSQL->setEnabled(false);
}

// Stores a row edited in the grid as soon as it is posted. While changes are still pending the
// refresh is left out, since reading the rows anew could lose what has not been stored.
void TFrameGridLoadSummary::ReportQueryAfterPost()
{
    ApplyAndCommitUpdates(ReportQuery, 0);
    if (!ReportQuery->updatesPending())
        ReportQuery->refresh();
}

void TFrameGridLoadSummary::ShowElapsedTime(const QElapsedTimer &stopwatch)
{
    cxLabelElapsedTime->setText(elapsedText.arg(FormatElapsedTime(stopwatch)));
}

void RegisterGridLoadSummaryScreen()
{
    TTileScreen screen;
    // Only a factory is registered here; the screen itself is built when the factory is called,
    // with the main window as its owner.
    screen.create = [](TTileScreenContext &context) -> QWidget * { return Ui::Create<TFrameGridLoadSummary>(context.mainWindow); };
    // Its date filter chooses the ticket table from the register.
    screen.listsTheTicketTables = true;
    TileScreens::Register(QStringLiteral("TFrameGridLoadSummary"), std::move(screen));
}
