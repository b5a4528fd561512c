/*
 * Builds a page that lists report layout files from a folder as a tree, shows the chosen one in an
 * embedded preview, and offers a date filter and a read-only grid beside it. One report module,
 * created first, owns the report engine and the real actions; the page's own actions forward to it
 * or wrap it, and their enabled state is copied from it after a report is loaded. A click in the
 * tree is what loads a report, while the code that selects nodes only moves the highlight. Tree
 * nodes hold raw pointers to path strings that the page owns, so tree and strings are rebuilt
 * together. A folder monitor reloads the tree when layouts come or go, and teardown undoes these
 * links in a fixed order.
 */
#include "Reports/Screens/FrameLayoutFastReport.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "Database/DMDatabase.h"
#include "Database/Log/DMLog.h"
#include "Helper/Services/DMSystem.h"
#include "Helper/Ui/MenuImages.h"
#include "Helper/System/OnlineHelp.h"
#include "Helper/System/SystemHelpers.h"
#include "Grids/QGridHelpers.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Report/Preview/PreviewControl.h"
#include "Platform/Report/Engine/ReportEngine.h"
#include "Platform/Ui/Core/ActionList.h"
#include "Platform/Ui/Core/ActionRoutine.h"
#include "Platform/Ui/DataControls/DBNavigator.h"
#include "Platform/Ui/Core/Component.h"
#include "Platform/Ui/Core/Application.h"
#include "Platform/Ui/DataControls/EditRepository.h"
#include "Platform/Ui/Dialogs/FileDialog.h"
#include "Platform/Ui/Grid/Grid.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Platform/Ui/Core/ImageList.h"
#include "Platform/Ui/Layout/FlowLayout.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Reports/Tickets/DMFastReportTicket.h"
#include "Tickets/Filter/FrameTicketDateFilter.h"

// The mask selects files when the tree is filled, and the extension below tests the paths the
// folder monitor reports. Both must name the same kind of file, or the tree would list files whose
// arrival goes unnoticed.
const QString TFrameLayoutFastReport::ReportMask = QStringLiteral("*.fr3");
const QString TFrameLayoutFastReport::ReportExtension = QStringLiteral(".fr3");

namespace {

// Tree images: closed folder, open folder, report, selected report.
enum TreeImage { ImageFolder, ImageFolderOpen, ImageReport, ImageReportSelected };
constexpr int ReportsGroupWidth = 300;
// Scroll bar units moved per wheel event, whatever the size of the wheel's delta.
constexpr int WheelStep = 20;
// The share of the main window's client height that the date filter gets, a single-precision
// constant (0.45249998569...).
constexpr float FilterAreaShare = 0.4525f;
const QString ReportFilterHelpTopic = QStringLiteral("fastreports_filter.htm");

// Holds the one replaceable rights check that all pages share. A static inside a function is built
// on first use, so SetRightsCheck can be called before any page exists.
TFrameLayoutFastReport::RightsCheck &rightsCheck()
{
    static TFrameLayoutFastReport::RightsCheck check;
    return check;
}

// A check that has been set decides alone; the administrator and elevation tests count only when
// none is set. The answer is not cached, so each caller gets the state of that moment.
bool hasRights()
{
    if (rightsCheck())
        return rightsCheck()();
    return IsUserInAdministratorsGroup() || IsProcessElevated();
}

// The style has one file icon, so a report looks the same selected or not; only folders change
// their picture.
QIcon treeIcon(TreeImage image)
{
    QStyle *style = QApplication::style();
    switch (image) {
    case ImageFolder:
        return style->standardIcon(QStyle::SP_DirClosedIcon);
    case ImageFolderOpen:
        return style->standardIcon(QStyle::SP_DirOpenIcon);
    case ImageReport:
    case ImageReportSelected:
        return style->standardIcon(QStyle::SP_FileIcon);
    }
    return {};
}

// Returns the path stored on a report node. Folder nodes carry no user data, so the variant is
// empty and the result is null, as it is for a null node. The string belongs to FReportPaths and
// the pointer is good only until that list is cleared.
const QString *nodePath(const QTreeWidgetItem *node)
{
    return node ? static_cast<const QString *>(node->data(0, Qt::UserRole).value<void *>()) : nullptr;
}

} // namespace

// Replaces the check for every page, but an open page takes notice only when it next copies the
// module's action states, which happens on choosing a report. An empty check brings back the
// default test.
void TFrameLayoutFastReport::SetRightsCheck(RightsCheck check)
{
    rightsCheck() = std::move(check);
}

// Turns the main window's client height into the height wanted for the date filter, cutting off
// the fraction: 1000 gives 452.
int TFrameLayoutFastReport::FilterAreaHeight(int clientHeight)
{
    // The single-precision share is widened before the product, so 800 gives 361, not 362.
    return int(double(clientHeight) * double(FilterAreaShare));
}

// The order of the steps is fixed: actions copy icons from the module, controls use those actions
// and the module's engine, the placing needs the controls, and the date filter needs the layout
// item that the placing creates.
TFrameLayoutFastReport::TFrameLayoutFastReport(QWidget *owner) : TFrameLayout(owner, QStringLiteral("FrameLayoutFastReport"))
{
    // Layouts saved under the first name are of an older design of the page and are not read.
    SetLayoutFileName(QFileInfo(LayoutFileName()).completeBaseName() + QStringLiteral("_rev2.ini"));

    FReportModule = new TDMFastReportTicket(nullptr);
    createActions();
    createControls();
    // Remembers the module's first answer, because ActionDebugExecute overwrites ExcelAvailable
    // and needs the real value to restore it.
    FExcelInstalled = FReportModule->ExcelAvailable;
    ActionXLSExport->setVisible(FExcelInstalled);

    FReportModule->frxReport1->setPreviewControl(frxPreview1);
    // The two check marks are taken from the preview as createControls left it, thumbnails on and
    // outline off, so the buttons agree with what is on screen from the start.
    FReportModule->ActionThumbnailVisible->setChecked(frxPreview1->thumbnailVisible());
    FReportModule->ActionOutlineVisible->setChecked(frxPreview1->outlineVisible());
    cxComboBoxZoomMode->setCurrentIndex(0);

    FReportModule->BeginDocAction = ActionOnBeginDoc;
    FReportModule->EndDocAction = ActionOnEndDoc;

    placeControls();
    embedDateFilter();

    // A layout may leave the date filter out of view, and the page cannot do without it, so the
    // layout is then reset. The filter is asked isHidden and not isVisible, since a widget on a
    // page not yet shown is never visible.
    if (!dxLayoutItemFrameTicketDateFilter->isVisible() || FDateFilter->isHidden()) {
        // Customization is switched on just for the reset and then put back, so the user's own
        // setting survives.
        const bool allowed = ActionLayoutAllowCustomization->isChecked();
        if (!allowed)
            ActionLayoutAllowCustomization->setChecked(true);
        ActionLayoutReset->trigger();
        ActionLayoutAllowCustomization->setChecked(allowed);
        dxLayoutItemFrameTicketDateFilter->setCaptionVisible(false);
    }

    // With no usable folder the user is asked for one at once. The prompt can be cancelled, so the
    // folder is tested again below, and without one the tree stays empty.
    FReportFolder = DMDatabase ? DMDatabase->GetFastReportFolderName() : QString();
    if (FReportFolder.isEmpty() || !QDir(FReportFolder).exists())
        ActionFolderSelect->trigger();
    if (!FReportFolder.isEmpty() && QDir(FReportFolder).exists()) {
        // The folder prompt above may already have run, but its call to watchReportFolder had no
        // monitor to work with. Watching therefore starts here, once the monitor exists.
        FFolderMonitor = CreateFileSystemMonitor();
        watchReportFolder();
        ActionLoadReportTree->trigger();
    }

    // Given to the filter last, so until this point it has none of these page actions to run while
    // the page is still being built.
    FDateFilter->ActionAfterWhereClause = ActionConstructWhereClauseAfter;
    FDateFilter->ActionAfterApply = ActionFilterAfterApply;
    FDateFilter->ActionTicketTableChanged = ActionTicketTableChange;
}

// Takes the page apart from the outside in: first what can call back into it, then the preview,
// then the data, and the module last because the others refer to it.
TFrameLayoutFastReport::~TFrameLayoutFastReport()
{
    // Does nothing when the teardown has already run, since BeforeDestruction marks the page.
    // Called here, it covers a page that is deleted directly.
    BeforeDestruction();
    // By now the filter is out of the layout and has no parent, so this is its one deletion.
    delete FDateFilter;
    FDateFilter = nullptr;
    // Ends the folder monitoring before the objects that ReportFolderChanged uses are gone.
    FFolderMonitor.reset();
    // The preview shows the module's pages: it goes before them.
    FReportModule->frxReport1->setPreviewControl(nullptr);
    if (frxPreviewViewport)
        frxPreviewViewport->removeEventFilter(this);
    // Deleted by hand, though the page is its parent: child widgets are otherwise destroyed only
    // after this destructor body, when the module and its engine would already be gone.
    delete frxPreview1;
    frxPreview1 = nullptr;
    // The data source is a child of the page and outlives this body, so it must let go of the
    // table before the table is deleted.
    DataSourceFilterTable->setDataSet(nullptr);
    delete FFilterTable;
    FFilterTable = nullptr;
    delete FReportModule;
    FReportModule = nullptr;
    FReportFolder.clear();
    FReportPaths.clear();
}

void TFrameLayoutFastReport::AfterConstruction()
{
    TFrameLayout::AfterConstruction();
    // Settles the state before any report is chosen. Settings were switched off in createActions
    // and come on here for users with rights; mirrorModuleActions takes over from the first report
    // loaded.
    const bool rights = hasRights();
    for (QAction *action : {ActionReportDesigner, ActionReportSettings})
        action->setEnabled(rights);
    // A copy is made of the layout chosen: until one is chosen there is nothing to save.
    ActionSaveAs->setEnabled(rights && FReportModule->ActionSaveAs->isEnabled());
}

// Can be called more than once, by the owner and again by the destructor. The mark is a dynamic
// property on the object itself, so each page is torn down once.
void TFrameLayoutFastReport::BeforeDestruction()
{
    static const char doneMark[] = "reportsPageBeforeDestructionDone";
    if (property(doneMark).toBool())
        return;
    setProperty(doneMark, true);
    TFrameLayout::BeforeDestruction();
    // Taken out of the layout item first, so that the layout no longer holds a control that the
    // destructor is going to delete.
    if (FDateFilter && dxLayoutItemFrameTicketDateFilter->control() == FDateFilter)
        dxLayoutItemFrameTicketDateFilter->replaceControl(nullptr);
    // Without a parent the filter is not deleted along with the page's children; the destructor
    // does that itself.
    if (FDateFilter)
        FDateFilter->setParent(nullptr);
    FReportPaths.clear();
}

// ---- Construction ----

QAction *TFrameLayoutFastReport::pageAction(const char *name, const QString &caption, const QString &hint, const QKeySequence &shortcut)
{
    QAction *action = ActionListUser->add(QLatin1String(name), caption, hint, -1, shortcut);
    // The shortcut works only while the focus is in this page or in one of its children, so pages
    // that share keys such as Ctrl+P do not compete. Qt finds it only if the action is also added
    // to the widget, hence the next line.
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(action);
    return action;
}

// A page action that runs the module's action of the same purpose, with its glyph.
void TFrameLayoutFastReport::forward(QAction *pageAction, QAction *moduleAction)
{
    // Only the icon and the trigger are linked here. The enabled state is not, so a change in the
    // module shows on the page only after mirrorModuleActions. The icon is copied once, as it is
    // at this moment.
    pageAction->setIcon(moduleAction->icon());
    Ui::ActionList::setImageIndex(pageAction, Ui::ActionList::imageIndexOf(moduleAction));
    connect(pageAction, &QAction::triggered, moduleAction, &QAction::trigger);
}

// Must run after the module is created and before the controls: icons come from the module's
// actions, and the tool buttons choose their style by whether an action has an icon.
void TFrameLayoutFastReport::createActions()
{
    ActionListUser->setImages(MenuImages ? MenuImages->MainMenu : nullptr);
    ActionFolderSelect = pageAction("ActionFolderSelect", QStringLiteral("Select Folder"), QStringLiteral("Select Folder"));
    ActionLoadReportTree = pageAction("ActionLoadReportTree", QStringLiteral("Load Report Tree"), QStringLiteral("Load Report Tree"));
    ActionSaveAs = pageAction("ActionSaveAs", QStringLiteral("Save As..."), QStringLiteral("Save As..."), QKeySequence(QStringLiteral("Ctrl+Shift+S")));
    ActionReportDesigner = pageAction("ActionReportDesigner", QStringLiteral("Report Designer..."), QStringLiteral("Report Designer..."));
    ActionReportSettings = pageAction("ActionReportSettings", QStringLiteral("Report Settings..."), QStringLiteral("Report Settings..."));
    ActionPrint = pageAction("ActionPrint", QStringLiteral("&Print..."), QStringLiteral("Print..."), QKeySequence(QStringLiteral("Ctrl+P")));
    ActionPreview = pageAction("ActionPreview", QStringLiteral("Preview..."), QStringLiteral("Preview..."));
    // Each export names what it writes, the report shown, and the kind of file: in the side bar
    // five items that begin alike are told apart by their words, not by their hints.
    ActionDOCExport = pageAction("ActionDOCExport", QStringLiteral("Export Report as Word..."), QStringLiteral("Export the report as a Word document..."));
    ActionODSExport = pageAction("ActionODSExport", QStringLiteral("Export Report as ODS..."),
                                 QStringLiteral("Export the report as an OpenDocument Spreadsheet..."));
    ActionODTExport = pageAction("ActionODTExport", QStringLiteral("Export Report as ODT..."),
                                 QStringLiteral("Export the report as an OpenDocument Text..."));
    ActionPDFExport = pageAction("ActionPDFExport", QStringLiteral("Export Report as PDF..."), QStringLiteral("Export the report as a PDF file..."));
    ActionXLSExport = pageAction("ActionXLSExport", QStringLiteral("Export Report as Excel..."),
                                 QStringLiteral("Export the report as an Excel workbook..."));
    ActionPDFEmail = pageAction("ActionPDFEmail", QStringLiteral("Email PDF..."), QStringLiteral("Email PDF..."));
    ActionDebug = pageAction("ActionDebug", QStringLiteral("ActionDebug"), QStringLiteral("ActionDebug"), QKeySequence(QStringLiteral("Ctrl+Alt+D")));
    ActionDebug->setCheckable(true);
    ActionCopySQLToClipboard = pageAction("ActionCopySQLToClipboard", QStringLiteral("Copy SQL to Clipboard"),
                                          QStringLiteral("Copy SQL to Clipboard"), QKeySequence(QStringLiteral("Ctrl+Alt+Q")));
    // These five are used as callbacks: the constructor hands them to the module or the date
    // filter, which then run them. Their names serve as captions and they have no hint.
    ActionFilterAfterApply = pageAction("ActionFilterAfterApply", QStringLiteral("ActionFilterAfterApply"), QString());
    ActionConstructWhereClauseAfter = pageAction("ActionConstructWhereClauseAfter", QStringLiteral("ActionConstructWhereClauseAfter"), QString());
    ActionTicketTableChange = pageAction("ActionTicketTableChange", QStringLiteral("ActionTicketTableChange"), QString());
    ActionOnBeginDoc = pageAction("ActionOnBeginDoc", QStringLiteral("ActionOnBeginDoc"), QString());
    ActionOnEndDoc = pageAction("ActionOnEndDoc", QStringLiteral("ActionOnEndDoc"), QString());
    Ui::ActionList::setImageIndex(ActionFolderSelect, 291);
    ActionFolderSelect->setIcon(MenuImages && MenuImages->MainMenu ? MenuImages->MainMenu->icon(291) : QIcon());

    forward(ActionSaveAs, FReportModule->ActionSaveAs);
    forward(ActionReportSettings, FReportModule->ActionReportSettings);
    forward(ActionPrint, FReportModule->ActionPrint);
    forward(ActionDOCExport, FReportModule->ActionDOCExport);
    forward(ActionODSExport, FReportModule->ActionODSExport);
    forward(ActionODTExport, FReportModule->ActionODTExport);
    forward(ActionPDFExport, FReportModule->ActionPDFExport);
    forward(ActionXLSExport, FReportModule->ActionXLSExport);
    // These three take only the icon and are not forwarded, because their handlers do more than
    // run the module's action. Forwarding them as well would run that action twice.
    ActionReportDesigner->setIcon(FReportModule->ActionReportDesigner->icon());
    ActionPreview->setIcon(FReportModule->ActionPreview->icon());
    ActionPDFEmail->setIcon(FReportModule->ActionPDFEmail->icon());
    // Nothing can be printed, exported or saved before a report is loaded. Mirroring the module's
    // states after a load switches these on as far as the module allows.
    for (QAction *action : {ActionPrint, ActionPreview, ActionDOCExport, ActionODSExport, ActionODTExport, ActionPDFExport, ActionXLSExport,
                            ActionPDFEmail, ActionSaveAs, ActionReportSettings})
        action->setEnabled(false);

    Ui::ConnectShowingErrors(ActionFolderSelect, this, &TFrameLayoutFastReport::ActionFolderSelectExecute);
    Ui::ConnectShowingErrors(ActionLoadReportTree, this, &TFrameLayoutFastReport::ActionLoadReportTreeExecute);
    Ui::ConnectShowingErrors(ActionReportDesigner, this, &TFrameLayoutFastReport::ActionReportDesignerExecute);
    Ui::ConnectShowingErrors(ActionPreview, this, &TFrameLayoutFastReport::ActionPreviewExecute);
    Ui::ConnectShowingErrors(ActionPDFEmail, this, &TFrameLayoutFastReport::ActionPDFEmailExecute);
    Ui::ConnectShowingErrors(ActionDebug, this, &TFrameLayoutFastReport::ActionDebugExecute);
    Ui::ConnectShowingErrors(ActionCopySQLToClipboard, this, &TFrameLayoutFastReport::ActionCopySQLToClipboardExecute);
    Ui::ConnectShowingErrors(ActionFilterAfterApply, this, &TFrameLayoutFastReport::ActionFilterAfterApplyExecute);
    Ui::ConnectShowingErrors(ActionConstructWhereClauseAfter, this, &TFrameLayoutFastReport::ActionConstructWhereClauseAfterExecute);
    Ui::ConnectShowingErrors(ActionTicketTableChange, this, &TFrameLayoutFastReport::ActionTicketTableChangeExecute);
    Ui::ConnectShowingErrors(ActionOnBeginDoc, this, &TFrameLayoutFastReport::ActionOnBeginDocExecute);
    Ui::ConnectShowingErrors(ActionOnEndDoc, this, &TFrameLayoutFastReport::ActionOnEndDocExecute);

    // Zooming here is the preview's, through the module's zoom actions; the layout's own zoom
    // does nothing on this page.
    for (QAction *zoom : {TFrameLayout::ActionZoomIn, TFrameLayout::ActionZoomOut, ActionZoomReset})
        disconnect(zoom, &QAction::triggered, this, nullptr);
    // The handler connected earlier is replaced, not added to, so that the reset runs once and the
    // date filter's caption is hidden after it.
    disconnect(ActionLayoutReset, &QAction::triggered, this, nullptr);
    Ui::ConnectShowingErrors(ActionLayoutReset, this, [this] {
        TFrameLayout::ActionLayoutResetExecute();
        dxLayoutItemFrameTicketDateFilter->setCaptionVisible(false);
    });
}

// Creates the widgets with the page as parent for now; placeControls moves them into their panels.
// The module and the actions must exist already.
void TFrameLayoutFastReport::createControls()
{
    dxTreeViewControl1 = new QTreeWidget(this);
    dxTreeViewControl1->setObjectName(QStringLiteral("dxTreeViewControl1"));
    dxTreeViewControl1->setHeaderHidden(true);
    dxTreeViewControl1->setColumnCount(1);
    Ui::ConnectShowingErrors(dxTreeViewControl1, &QTreeWidget::itemClicked, this, &TFrameLayoutFastReport::dxTreeViewControl1Click);
    // Only folders swap their picture when they open and close. A report node has a path and keeps
    // its icon.
    connect(dxTreeViewControl1, &QTreeWidget::itemExpanded, this, [](QTreeWidgetItem *item) {
        if (!nodePath(item) || nodePath(item)->isEmpty())
            item->setIcon(0, treeIcon(ImageFolderOpen));
    });
    connect(dxTreeViewControl1, &QTreeWidget::itemCollapsed, this, [](QTreeWidgetItem *item) {
        if (!nodePath(item) || nodePath(item)->isEmpty())
            item->setIcon(0, treeIcon(ImageFolder));
    });

    frxPreview1 = new Report::PreviewControl(FReportModule->frxReport1, this);
    frxPreview1->setObjectName(QStringLiteral("frxPreview1"));
    frxPreview1->setThumbnailVisible(true);
    frxPreview1->setOutlineVisible(false);
    frxPreview1->setOutlineWidth(200);
    // The page area is found by object name. If the preview has no such child, no event filter is
    // installed and the preview handles the wheel in its own way.
    if (auto *pages = frxPreview1->findChild<QScrollArea *>(QStringLiteral("Pages"))) {
        frxPreviewViewport = pages->viewport();
        frxPreviewViewport->installEventFilter(this);
    }

    // The editors come from the module's repository, so their content is defined there. Both
    // repository items must create combo boxes, because the results of the casts are used
    // directly.
    cxComboBoxZoomMode = qobject_cast<QComboBox *>(FReportModule->EditRepositoryComboBoxZoomMode->createEditor(this));
    cxComboBoxZoomMode->setObjectName(QStringLiteral("cxComboBoxZoomMode"));
    cxComboBoxZoomMode->setFixedWidth(150);
    // An index of -1 means that nothing is chosen, as when the list is emptied, and is not passed
    // on as a zoom mode.
    Ui::ConnectShowingErrors(cxComboBoxZoomMode, &QComboBox::currentIndexChanged, FReportModule, [this](int index) {
        if (index >= 0)
            FReportModule->EditRepositoryComboBoxZoomModePropertiesChange(index);
    });
    cxCheckComboBoxGroupHeader = qobject_cast<QComboBox *>(FReportModule->EditRepositoryCheckComboBoxGroupHeader->createEditor(this));
    cxCheckComboBoxGroupHeader->setObjectName(QStringLiteral("cxCheckComboBoxGroupHeader"));
    cxCheckComboBoxGroupHeader->setFixedWidth(283);

    auto button = [this](const char *name, QAction *action) {
        auto *made = new QToolButton(this);
        made->setObjectName(QLatin1String(name));
        made->setDefaultAction(action);
        // Decided once, when the button is made: an action without an icon shows its text, since
        // an icon-only button would be blank.
        made->setToolButtonStyle(action->icon().isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly);
        made->setAutoRaise(true);
        return made;
    };
    ButtonSaveAs = button("ButtonSaveAs", ActionSaveAs);
    ButtonFolderSelect = button("ButtonFolderSelect", ActionFolderSelect);

    cxGrid1 = new Ui::Grid(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1DBTableView1 = new Ui::GridTableView(cxGrid1);
    cxGrid1DBTableView1->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    cxGrid1->addLevel(QStringLiteral("cxGrid1Level1"), cxGrid1DBTableView1);
    cxGrid1DBTableView1->options.deleting = false;
    cxGrid1DBTableView1->options.editing = false;
    cxGrid1DBTableView1->options.appending = false;
    cxGrid1DBTableView1->options.groupByBox = false;
    // The options above are plain fields, so the view is told once after the last of them is set.
    cxGrid1DBTableView1->optionsChanged();
    // The filter row under the header narrows the grid, and with it the report.
    cxGrid1DBTableView1->setFilterRowVisible(true);
    cxGrid1DBTableView1->setNavigatorVisible(true);
    // The grid only shows the report's rows: nothing to insert, change or bookmark.
    using Button = Ui::DBNavigator::Button;
    for (Button hidden : {Button::Insert, Button::Append, Button::Delete, Button::Edit, Button::Post, Button::Cancel, Button::SaveBookmark,
                          Button::GotoBookmark})
        cxGrid1DBTableView1->navigator()->setButtonVisible(hidden, false);
    cxGrid1DBTableView1->navigator()->setInfoPanelVisible(true);
    cxGrid1DBTableView1->setContextMenuPolicy(Qt::DefaultContextMenu);
    // Has no table yet. The grid stays bound to this source, so a table can be attached or taken
    // away without touching the grid.
    DataSourceFilterTable = new Data::DataSource(this);
    DataSourceFilterTable->setObjectName(QStringLiteral("DataSourceFilterTable"));
    cxGrid1DBTableView1->setDataSource(DataSourceFilterTable);
    connect(cxGrid1DBTableView1, &Ui::GridTableView::filterChanged, this, &TFrameLayoutFastReport::cxGrid1DBTableView1DataControllerFilterChanged);

    LabelFilter = new QLabel(this);
    LabelFilter->setObjectName(QStringLiteral("LabelFilter"));
    LabelFilter->setText(QStringLiteral("<a href=\"%1\">Filter</a>").arg(OnlineHelpAddress() + ReportFilterHelpTopic));
    LabelFilter->setOpenExternalLinks(true);
}

// Moves the widgets into two sides: the tree above the date filter on the left, the preview above
// the grid on the right. It also creates the empty layout item that embedDateFilter fills.
void TFrameLayoutFastReport::placeControls()
{
    // Left: the header row, the tree and below a splitter the date filter's area.
    auto *left = new QWidget(this);
    left->setObjectName(QStringLiteral("PanelReports"));
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    auto *header = new QHBoxLayout;
    auto *caption = new QLabel(QStringLiteral("Reports"), left);
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    // The caption takes all the spare width, which pushes the two buttons to the right edge.
    header->addWidget(caption, 1);
    header->addWidget(ButtonSaveAs);
    header->addWidget(ButtonFolderSelect);
    leftLayout->addLayout(header);

    auto *filterArea = new Ui::LayoutControl(left);
    filterArea->setObjectName(QStringLiteral("LayoutControlFilterArea"));
    // The area's height is the page's to set (it scrolls when the filter needs more).
    filterArea->setMinimumHeight(100);
    dxLayoutGroupFilterControl = filterArea->root()->addGroup(QStringLiteral("dxLayoutGroupFilterControl"), QString());
    dxLayoutGroupFilterControl->setCaptionVisible(false);
    dxLayoutGroupFilterControl->setShowBorder(false);
    // Created without a control; the date filter is put in later by embedDateFilter.
    dxLayoutItemFrameTicketDateFilter =
        dxLayoutGroupFilterControl->addItem(QStringLiteral("dxLayoutItemFrameTicketDateFilter"), QStringLiteral("Date filter"), nullptr);

    dxLayoutSplitterItem3 = new QSplitter(Qt::Vertical, left);
    dxLayoutSplitterItem3->setObjectName(QStringLiteral("dxLayoutSplitterItem3"));
    dxLayoutSplitterItem3->addWidget(dxTreeViewControl1);
    dxLayoutSplitterItem3->addWidget(filterArea);
    // Dragging a splitter handle can shrink the tree or the filter area but not make it vanish.
    dxLayoutSplitterItem3->setChildrenCollapsible(false);
    leftLayout->addWidget(dxLayoutSplitterItem3, 1);
    left->setFixedWidth(ReportsGroupWidth);

    // Right: the preview with its tool row, and below a splitter the filter grid.
    auto *top = new QWidget(this);
    auto *topLayout = new QVBoxLayout(top);
    topLayout->setContentsMargins(0, 0, 0, 0);
    topLayout->addWidget(frxPreview1, 1);
    // The tools go on as many lines as the preview's width needs, each choice beside its caption.
    auto *tools = new QWidget(top);
    tools->setObjectName(QStringLiteral("PanelPreviewTools"));
    auto *toolsLayout = new Ui::FlowLayout(tools);
    toolsLayout->setContentsMargins(0, 0, 0, 0);
    const auto captioned = [tools, toolsLayout](const QString &caption, QWidget *choice) {
        auto *pair = new QWidget(tools);
        auto *pairLayout = new QHBoxLayout(pair);
        pairLayout->setContentsMargins(0, 0, 0, 0);
        pairLayout->addWidget(new QLabel(caption, pair));
        pairLayout->addWidget(choice);
        toolsLayout->addWidget(pair);
    };
    captioned(QStringLiteral("Zoom mode:"), cxComboBoxZoomMode);
    captioned(QStringLiteral("Page break on:"), cxCheckComboBoxGroupHeader);
    auto *glyphRow = new QWidget(tools);
    auto *glyphLayout = new QHBoxLayout(glyphRow);
    glyphLayout->setContentsMargins(0, 0, 0, 0);
    const std::pair<QAction *, QStyle::StandardPixmap> glyphs[] = {
        {FReportModule->ActionZoomIn, QStyle::SP_ArrowUp},
        {FReportModule->ActionZoomOut, QStyle::SP_ArrowDown},
        {FReportModule->ActionThumbnailVisible, QStyle::SP_FileDialogListView},
        {FReportModule->ActionOutlineVisible, QStyle::SP_FileDialogDetailedView}};
    for (const auto &[action, glyph] : glyphs) {
        // These buttons show only icons, so an action without one gets a standard picture. It is
        // set on the module's action itself and thus shows wherever that action is used.
        if (action->icon().isNull())
            action->setIcon(style()->standardIcon(glyph));
        auto *made = new QToolButton(glyphRow);
        made->setObjectName(QStringLiteral("Button") + action->objectName());
        made->setDefaultAction(action);
        made->setToolButtonStyle(Qt::ToolButtonIconOnly);
        made->setAutoRaise(true);
        glyphLayout->addWidget(made);
    }
    toolsLayout->addWidget(glyphRow);
    topLayout->addWidget(tools);

    auto *bottom = new QWidget(this);
    bottom->setObjectName(QStringLiteral("PanelFilter"));
    auto *bottomLayout = new QVBoxLayout(bottom);
    bottomLayout->setContentsMargins(0, 4, 0, 0);
    bottomLayout->addWidget(LabelFilter);
    bottomLayout->addWidget(cxGrid1, 1);

    SplitterRight = new QSplitter(Qt::Vertical, this);
    SplitterRight->setObjectName(QStringLiteral("SplitterRight"));
    SplitterRight->addWidget(top);
    SplitterRight->addWidget(bottom);
    // Favours the preview when the height is shared out. Qt multiplies these factors by the
    // initial sizes of the widgets, so the result is not an exact three to one.
    SplitterRight->setStretchFactor(0, 3);
    SplitterRight->setStretchFactor(1, 1);
    SplitterRight->setChildrenCollapsible(false);

    Ui::LayoutGroup *root = dxLayoutControlFrameLayoutGroup_Root;
    root->setDirection(Ui::LayoutGroup::Direction::Horizontal);
    dxLayoutGroupReports = root->addGroup(QStringLiteral("dxLayoutGroupReports"), QStringLiteral("Reports"));
    dxLayoutGroupReports->setCaptionVisible(false);
    dxLayoutGroupReports->addItem(QStringLiteral("dxLayoutItemReports"), QString(), left)->setCaptionVisible(false);
    Ui::LayoutGroup *right = root->addGroup(QStringLiteral("dxLayoutGroupPreview"), QString());
    right->setCaptionVisible(false);
    right->addItem(QStringLiteral("dxLayoutItemPreview"), QString(), SplitterRight)->setCaptionVisible(false);
    // The reports group keeps its width; the preview side takes what the window gives.
    connect(dxLayoutControlFrameLayout, &Ui::LayoutControl::layoutChanged, this, [this] {
        // The containers are looked up by name at each layout change instead of being remembered,
        // so the size policies also reach widgets that were replaced in between. A name that is
        // not found is skipped.
        for (const char *name : {"dxLayoutGroupReports", "dxLayoutGroupPreview"})
            if (auto *container = dxLayoutControlFrameLayout->findChild<QWidget *>(QLatin1String(name)))
                container->setSizePolicy(qstrcmp(name, "dxLayoutGroupReports") == 0 ? QSizePolicy::Maximum : QSizePolicy::Expanding,
                                         QSizePolicy::Preferred);
    });
    // The page fills the window: the layout's own scrolling would only add a second bar.
    dxLayoutControlFrameLayout->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    dxLayoutControlFrameLayout->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void TFrameLayoutFastReport::embedDateFilter()
{
    // Created without a parent, because the page deletes it explicitly in its destructor.
    FDateFilter = Ui::Create<TFrameTicketDateFilter>(nullptr);
    // The name joins the two class names with an underscore. This runs inside the constructor,
    // where metaObject() answers for this class even when a derived page is being built.
    FDateFilter->setObjectName(QLatin1String(metaObject()->className()) + QStringLiteral("_") +
                               QLatin1String(FDateFilter->metaObject()->className()));
    // The page works on active tickets: the choice of deleted ones is not offered.
    FDateFilter->dxLayoutGroupTicketState->setVisible(false);
    // Stays disabled until a report is clicked in the tree; dxTreeViewControl1Click enables it.
    FDateFilter->setEnabled(false);
    dxLayoutItemFrameTicketDateFilter->setCaptionVisible(false);
    // replaceControl hands back the control it removes, which is deleted here so that it does not
    // linger. Deleting null does nothing, so an empty item is fine.
    delete dxLayoutItemFrameTicketDateFilter->replaceControl(nullptr);
    dxLayoutItemFrameTicketDateFilter->replaceControl(FDateFilter);
    dxLayoutItemFrameTicketDateFilter->setVisible(true);
    // The calendar shows a single month.
}

// Watches the current FReportFolder. ActionFolderSelectExecute later removes the watch with the
// same folder and an equal handler, so both places must build the handler alike.
void TFrameLayoutFastReport::watchReportFolder()
{
    if (!FFolderMonitor)
        return;
    FFolderMonitor->AddDirectory(FReportFolder, TMonitorChangeHandler(this, &TFrameLayoutFastReport::ReportFolderChanged), true,
                                 nfFileName | nfDirName | nfSize | nfLastWrite | nfCreation);
}

// ---- The report tree ----

void TFrameLayoutFastReport::ActionLoadReportTreeExecute()
{
    // Drawing is suspended while the tree is rebuilt. The guard below turns it on again on every
    // way out, also when an exception passes through.
    dxTreeViewControl1->setUpdatesEnabled(false);
    struct EndUpdate {
        QWidget *tree;
        ~EndUpdate() { tree->setUpdatesEnabled(true); }
    } endUpdate{dxTreeViewControl1};
    dxTreeViewControl1->clear();
    dxTreeViewControl1->clearSelection();
    // The nodes point into these strings, so the tree is emptied first and the strings are freed
    // after it.
    FReportPaths.clear();
    AddReportNodes(nullptr, FReportFolder, ReportMask);
    // The rebuild loses the selection, so the report the module has loaded is highlighted again
    // without being loaded anew.
    SelectReportNode(FReportModule->ReportFileName);
}

// Adds one folder's reports, then its subfolders, calling itself for each of them. A null parent
// means the top level of the tree. Nodes are added to what is there, so the caller clears the tree
// first.
void TFrameLayoutFastReport::AddReportNodes(QTreeWidgetItem *parentNode, const QString &folder, const QString &mask)
{
    // Nothing in here is told: a folder that cannot be listed keeps what it gave so far.
    if (folder.isEmpty() || !QDir(folder).exists())
        return;
    auto addNode = [this, parentNode](const QString &caption) {
        return parentNode ? new QTreeWidgetItem(parentNode, {caption}) : new QTreeWidgetItem(dxTreeViewControl1, {caption});
    };
    // By name, letter case ignored: a Linux folder lists in no order of its own, and the tree would
    // differ between computers.
    const QDir dir(folder);
    const QDir::SortFlags byName = QDir::Name | QDir::IgnoreCase;
    // Name filters ignore letter case by default, so "Daily.FR3" is listed too. Hidden and system
    // files are included.
    for (const QFileInfo &file : dir.entryInfoList({mask}, QDir::Files | QDir::Hidden | QDir::System, byName)) {
        // Each path lives in its own heap string, because the node keeps its address. When the
        // list grows only the owning pointers move; the strings stay where they are.
        auto text = std::make_unique<QString>(file.filePath());
        // Only the last extension is dropped from the caption: "Daily.Summary.fr3" shows as
        // "Daily.Summary".
        QTreeWidgetItem *node = addNode(file.completeBaseName());
        node->setIcon(0, treeIcon(ImageReport));
        node->setData(0, Qt::UserRole, QVariant::fromValue<void *>(text.get()));
        FReportPaths.push_back(std::move(text));
    }
    // The mask does not apply to folders, so one that holds no reports still gets a node.
    for (const QFileInfo &sub : dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, byName)) {
        QTreeWidgetItem *node = addNode(sub.fileName());
        node->setIcon(0, treeIcon(ImageFolder));
        FReportPaths.push_back(std::make_unique<QString>());
        AddReportNodes(node, sub.filePath(), mask);
    }
}

// Highlights a report without loading it, since itemClicked is sent for mouse clicks only. There
// are three outcomes: the matching node, no selection when the file exists but is not in the tree,
// or the first node when the path is empty or the file is gone.
void TFrameLayoutFastReport::SelectReportNode(const QString &path)
{
    if (FReportModule->ActionReportDesigner->isChecked() || dxTreeViewControl1->topLevelItemCount() == 0)
        return;
    dxTreeViewControl1->clearSelection();
    dxTreeViewControl1->setCurrentItem(nullptr);
    if (!path.isEmpty() && QFileInfo::exists(path)) {
        for (QTreeWidgetItemIterator it(dxTreeViewControl1); *it; ++it) {
            const QString *text = nodePath(*it);
            // The comparison is exact, letter case and separators included, so the path must be
            // spelled the way the directory listing gave it.
            if (text && *text == path) {
                dxTreeViewControl1->setCurrentItem(*it);
                (*it)->setSelected(true);
                return;
            }
        }
        // Leaving nothing selected is a signal: ActionReportDesignerExecute reads it as a report
        // saved outside the folder.
        return;
    }
    // Reports are added before subfolders, so this is a report whenever the top folder holds one,
    // and otherwise a folder.
    QTreeWidgetItem *first = dxTreeViewControl1->topLevelItem(0);
    dxTreeViewControl1->setCurrentItem(first);
    first->setSelected(true);
}

void TFrameLayoutFastReport::ReportFolderChanged(IFileSystemMonitor *, const QString &path, TFileChangeType changeType)
{
    // The text from the last dot on must equal the extension, letter case ignored. For "a.b/Daily"
    // that text is ".b/Daily", which does not match, so a dot in a folder name does no harm.
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || path.mid(dot).compare(ReportExtension, Qt::CaseInsensitive) != 0)
        return;
    // The monitor also reports size and time changes, but those leave the list of names as it is,
    // so the tree is not rebuilt for them.
    if (changeType != fcAdded && changeType != fcRemoved)
        return;
    ActionLoadReportTree->trigger();
    // The reload has just highlighted the loaded report; for an added file the highlight moves on
    // to the new one.
    if (changeType == fcAdded)
        SelectReportNode(path);
}

void TFrameLayoutFastReport::ActionFolderSelectExecute()
{
    TDMSystem *system = GetDMSystem();
    if (!system)
        return;
    Ui::FileDialog *dialog = system->cxShellBrowserDialog1;
    const QString current = DMDatabase ? DMDatabase->GetFastReportFolderName() : QString();
    dialog->setTitle(system->ActionBrowseForFolder->text());
    dialog->setInitialDir(current);
    dialog->setFileName(current);
    if (!dialog->execute(Ui::MainForm()))
        return;
    const TMonitorChangeHandler handler(this, &TFrameLayoutFastReport::ReportFolderChanged);
    // The old watch is removed while FReportFolder still names the old folder; after the
    // assignment below it could no longer be found.
    if (FFolderMonitor)
        FFolderMonitor->RemoveDirectory(FReportFolder, handler);
    FReportFolder = dialog->fileName();
    // Stored in the database, from which the constructor reads the folder for the next page.
    if (DMDatabase)
        DMDatabase->SetFastReportFolderName(FReportFolder);
    ActionLoadReportTree->trigger();
    watchReportFolder();
}

// ---- Choosing, designing and showing a report ----

void TFrameLayoutFastReport::logDroppedError(const char *step, const std::exception &error) const
{
    // The user is not told; the site finds it in the log.
    if (!DMLog) {
        // Without a log object the message goes to Qt's warning output, so it is not lost
        // altogether.
        qWarning("%s: %s", step, error.what());
        return;
    }
    // Called from a catch block, so a failure to write the log is dropped too and does not replace
    // the error being handled. The step text is read as Latin-1 and the error text as UTF-8.
    try {
        DMLog->Add(QStringLiteral("Reports"), QStringLiteral("Error"), QString::fromLatin1(step), QString::fromUtf8(error.what()),
                   FReportModule->ReportFileName);
    } catch (const std::exception &) {
    }
}

// Loads the report that was clicked. An error is logged, the remaining steps are skipped, and the
// date filter is enabled all the same.
void TFrameLayoutFastReport::dxTreeViewControl1Click()
{
    // Works on the current node and also requires it to be selected. Folders have no path and end
    // here, so a click on one keeps the loaded report.
    QTreeWidgetItem *node = dxTreeViewControl1->currentItem();
    const QString *path = nodePath(node);
    if (!node || !node->isSelected() || !path || path->isEmpty())
        return;
    // The filter cannot be used while the report is changing underneath it.
    FDateFilter->setEnabled(false);
    try {
        FReportModule->LoadReport(*path);
        // Copied right after the load, so the buttons match the new report even if a later step
        // fails.
        mirrorModuleActions();
        applyFilterToReport();
        cxGrid1DBTableView1->beginUpdate();
        ApplyGridBestFit(cxGrid1DBTableView1);
        cxGrid1DBTableView1->endUpdate();
    } catch (const std::exception &error) {
        logDroppedError("Choosing a report", error);
    }
    FDateFilter->setEnabled(true);
    dxTreeViewControl1->setFocus();
}

// Copies the enabled states from the module to the page. There is no live link, so this must run
// again after whatever changes them in the module.
void TFrameLayoutFastReport::mirrorModuleActions()
{
    TDMFastReportTicket *module = FReportModule;
    const std::pair<QAction *, QAction *> mirrored[] = {
        {ActionPreview, module->ActionPreview},     {ActionPrint, module->ActionPrint},         {ActionDOCExport, module->ActionDOCExport},
        {ActionODSExport, module->ActionODSExport}, {ActionODTExport, module->ActionODTExport}, {ActionPDFExport, module->ActionPDFExport},
        {ActionXLSExport, module->ActionXLSExport}, {ActionPDFEmail, module->ActionPDFEmail}};
    for (const auto &[page, own] : mirrored)
        page->setEnabled(own->isEnabled());
    // The rights keep these off whatever layout is chosen.
    const std::pair<QAction *, QAction *> guarded[] = {
        {ActionSaveAs, module->ActionSaveAs}, {ActionReportDesigner, module->ActionReportDesigner}, {ActionReportSettings, module->ActionReportSettings}};
    // Both conditions must hold: an action the module allows stays off without rights, and rights
    // alone do not switch on what the module has off.
    const bool rights = hasRights();
    for (const auto &[page, own] : guarded)
        page->setEnabled(rights && own->isEnabled());
}

// Runs the module's designer and refreshes the tree only if the report's file name differs
// afterwards. Saving under the same name leaves the tree valid, as it shows names only.
void TFrameLayoutFastReport::ActionReportDesignerExecute()
{
    const QString before = FReportModule->ReportFileName;
    FReportModule->ActionReportDesigner->trigger();
    if (FReportModule->ReportFileName == before)
        return;
    ActionLoadReportTree->trigger();
    SelectReportNode(FReportModule->ReportFileName);
    // After the attempt to highlight the report, an empty selection means that the tree has no
    // node for it.
    if (dxTreeViewControl1->selectedItems().isEmpty())
        Ui::MessageDlg(QStringLiteral("The Report was not saved in the default folder so it is not visible in the Report tree."),
                       Ui::MsgDlgType::Information, Ui::mbOK);
}

void TFrameLayoutFastReport::ActionPreviewExecute()
{
    Report::ReportEngine *report = FReportModule->frxReport1;
    // The engine is detached from the page's preview while the module's preview action runs. The
    // guard attaches it again on every way out, exceptions included, and the QPointer gives null
    // if the control was deleted meanwhile.
    report->setPreviewControl(nullptr);
    struct Relink {
        Report::ReportEngine *report;
        QPointer<Report::PreviewControl> preview;
        ~Relink() { report->setPreviewControl(preview); }
    } relink{report, frxPreview1};
    FReportModule->ActionPreview->trigger();
}

void TFrameLayoutFastReport::ActionPDFEmailExecute()
{
    // The order matters. The page's export action triggers the module's export through a direct
    // connection, so that call has returned before the mail action starts.
    ActionPDFExport->trigger();
    FReportModule->ActionPDFEmail->trigger();
}

void TFrameLayoutFastReport::ActionDebugExecute()
{
    const bool on = ActionDebug->isChecked();
    ActionXLSExport->setVisible(on);
    // The switch stands in for an installed Excel, also for the layouts loaded while it is on.
    FReportModule->ExcelAvailable = FExcelInstalled || on;
    FReportModule->ActionXLSExport->setEnabled(on);
}

// ---- Screen details ----

bool TFrameLayoutFastReport::scrollPreview(QWheelEvent *event)
{
    // Acts only while the engine shows in the page's own preview. During ActionPreviewExecute the
    // engine has no preview control, so the result is false and the event is left to others.
    Report::PreviewControl *preview = FReportModule->frxReport1->previewControl();
    if (!preview || preview != frxPreview1)
        return false;
    auto *pages = preview->findChild<QScrollArea *>(QStringLiteral("Pages"));
    if (!pages)
        return false;
    // Only the direction of the wheel counts. Turning down gives a negative delta and a step of
    // -20, so a bar at 100 moves to 120; turning up moves it to 80. The bar keeps the value within
    // its range.
    const int step = event->angleDelta().y() < 0 ? -WheelStep : WheelStep;
    // With Shift held, the same step moves the pages sideways.
    const bool sideways = event->modifiers().testFlag(Qt::ShiftModifier);
    QScrollBar *bar = sideways ? pages->horizontalScrollBar() : pages->verticalScrollBar();
    bar->setValue(bar->value() - step);
    return true;
}

// Takes wheel events that reach the page itself, so the preview also scrolls with the pointer
// elsewhere on the page. An ignored event goes on to the parent widget.
void TFrameLayoutFastReport::wheelEvent(QWheelEvent *event)
{
    if (scrollPreview(event))
        event->accept();
    else
        event->ignore();
}

// Returning true keeps the event from the viewport, which would otherwise scroll a second time by
// its own step. When the preview cannot be scrolled here, the viewport gets the event as usual.
bool TFrameLayoutFastReport::eventFilter(QObject *watched, QEvent *event)
{
    // The preview's pages take the page's wheel steps, not their own.
    if (event->type() == QEvent::Wheel && FReportModule && watched == frxPreviewViewport)
        return scrollPreview(static_cast<QWheelEvent *>(event));
    return TFrameLayout::eventFilter(watched, event);
}

void TFrameLayoutFastReport::resizeEvent(QResizeEvent *event)
{
    TFrameLayout::resizeEvent(event);
    // The splitter takes its new size after this event: the share is set once it has.
    QMetaObject::invokeMethod(this, &TFrameLayoutFastReport::updateFilterAreaHeight, Qt::QueuedConnection);
}

// Divides the left splitter between tree and date filter. It runs after every resize of the page,
// so a position the user dragged the handle to lasts until the next one.
void TFrameLayoutFastReport::updateFilterAreaHeight()
{
    QWidget *main = Ui::MainForm();
    // The share is taken from the main window, not from the page; the page's own height serves
    // only when there is no main window.
    const int clientHeight = main ? main->contentsRect().height() : height();
    const int filterHeight = FilterAreaHeight(clientHeight);
    const QList<int> sizes = dxLayoutSplitterItem3->sizes();
    const int total = sizes.value(0) + sizes.value(1);
    // With a client height of 800 the filter wants 361: a splitter total of 600 leaves 239 for the
    // tree. A total of 301 is too small for that and is halved into 150 and 151, the odd pixel
    // going to the filter.
    if (total > filterHeight)
        dxLayoutSplitterItem3->setSizes({total - filterHeight, filterHeight});
    else
        dxLayoutSplitterItem3->setSizes({total / 2, total - total / 2});
}
