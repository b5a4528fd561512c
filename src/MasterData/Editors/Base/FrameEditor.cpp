#include "MasterData/Editors/Base/FrameEditor.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QTimer>
#include <QToolButton>

#include "Accounting/DMImportExport.h"
#include "Database/DMDatabase.h"
#include "Database/DMDbMessages.h"
#include "Grids/InitVerticalGrid.h"
#include "Helper/Ui/LayoutControlHelpers.h"
#include "Helper/Ui/MenuImages.h"
#include "MasterData/Editors/Base/RefusedRecordKeeper.h"
#include "Mail/Data/DMSendMail.h"
#include "Mail/Screens/SendEmailShortcuts.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Sys/Security/Privileges.h"
#include "Platform/Sys/Program/WindowMessages.h"
#include "Platform/Ui/Core/ActionList.h"
#include "Platform/Ui/Core/Application.h"
#include "Platform/Ui/DataControls/DBNavigator.h"
#include "Platform/Ui/DataControls/EditRepository.h"
#include "Platform/Ui/Dialogs/FontDialog.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/Controls/MarkupLabel.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Platform/Ui/Core/PropertiesStore.h"
#include "Platform/Ui/VerticalGrid/VerticalGrid.h"
#include "Settings/Store/AppSettings.h"
#include "Settings/Folders/DMFolderUtils.h"
#include "Settings/Store/FDConnectionSettings.h"

namespace {

// The system setting change after which the frame takes the main window's font again.
constexpr int SPI_SETLOGICALDPIOVERRIDE = 0x9F;

int pointSizeOf(const QFont &font)
{
    if (font.pointSize() > 0)
        return font.pointSize();
    return qMax(1, qRound(font.pixelSize() * 72.0 / 96.0));
}

struct TEditorConnectionSettings {
    bool ConfirmDelete = true;
    int EditorRefreshInterval = 0;
};

TEditorConnectionSettings connectionSettings()
{
    TEditorConnectionSettings result;
    if (DMDatabase && DMDatabase->GetConnectionSettings()) {
        result.ConfirmDelete = DMDatabase->GetConnectionSettings()->ConfirmDelete;
        result.EditorRefreshInterval = DMDatabase->GetConnectionSettings()->EditorRefreshInterval;
    }
    return result;
}

// The words of an action as a caption: its text without the mark of its shortcut letter.
QString captionOf(const QAction *action)
{
    return QString(action->text()).remove(QLatin1Char('&'));
}

QToolButton *viewButton(QWidget *parent, QAction *action)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QStringLiteral("cxButton") + action->objectName().mid(int(qstrlen("Action"))));
    button->setDefaultAction(action);
    // Glyph only where the shared images have one; else the caption, at its own width.
    if (action->icon().isNull()) {
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setFixedHeight(25);
    } else {
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        button->setFixedSize(25, 25);
    }
    button->setAutoRaise(true);
    return button;
}

} // namespace

bool GroupHasVisibleItem(const Ui::LayoutGroup *group)
{
    for (const Ui::LayoutItemBase *item : group->items()) {
        if (!item->isVisible())
            continue;
        if (!item->isGroup() || GroupHasVisibleItem(static_cast<const Ui::LayoutGroup *>(item)))
            return true;
    }
    return false;
}

namespace {

bool userMayDesign()
{
    return Sys::IsUserInAdministratorsGroup() || Sys::IsProcessElevated();
}

} // namespace

bool (*&TFrameEditor::DesignerRightsCheck())()
{
    static bool (*check)() = userMayDesign;
    return check;
}

TFrameEditor::TFrameEditor(QWidget *owner, const QString &name) : QFrame(owner)
{
    setObjectName(name);
    createComponents();
    createActions();
    ActionListFrameEditor->setImages(MenuImages ? MenuImages->cxImageListFrameEditorNavBar : nullptr);
    ActionListLayout->setImages(MenuImages ? MenuImages->cxImageListFrameEditorNavBar : nullptr);
    ActionListQGrid->setImages(MenuImages ? MenuImages->cxImageListFrameEditorNavBar : nullptr);
    ActionListUser->setImages(MenuImages ? MenuImages->MainMenu : nullptr);
    createLayout();
    createMenus();
    connectHandlers();
    createImportExport();

    FSettingsFolder = QDir(TDMFolderUtils().GetLayoutFolder()).filePath(name);
    // The saved layout is read in AfterConstruction, once the page has made its own groups: read
    // here, its groups would be taken for ones the user made and stand twice, with what the
    // file held when it was saved in place of the page's captions.
    FLayoutFileName = QDir(FSettingsFolder).filePath(name + QStringLiteral("_layout.ini"));
    SetUIFileName(name + QStringLiteral("_ui.ini"));

    const TEditorConnectionSettings settings = connectionSettings();
    createGridFrame();
    cxDBNavigatorFrameEditor->setConfirmDelete(settings.ConfirmDelete);

    TimerDataSourceRefresh->setInterval(settings.EditorRefreshInterval);
    ActionAutoRefreshEnabled->setEnabled(settings.EditorRefreshInterval != 0);
    ShowGroupsFromActions();
    for (QAction *action : {ActionLayoutVisibleEditControls, ActionLayoutVisibleInspector, ActionLayoutVisibleGrid})
        SetViewActionHint(action);
    if (ActionAutoRefreshEnabled->isEnabled())
        ActionAutoRefreshEnabled->trigger();
    {
        TAppSettings appSettings;
        ActionLayoutAllowCustomization->setChecked(appSettings.LayoutAllowCustomization);
    }
    ActionLayoutAllowCustomizationExecute();
    cxDBVerticalGridFrameEditor->alwaysShowEditor = true;
}

TFrameEditor::~TFrameEditor()
{
    if (!FBeforeDestructionDone) {
        try {
            TFrameEditor::BeforeDestruction();
        } catch (const std::exception &error) {
            // A destructor cannot raise; the user sees why the record was not saved.
            Ui::ShowException(error);
        }
    }
    freeGridFrame();
    delete FImportExport;
    FImportExport = nullptr;
    delete dxLayoutControl1;
    dxLayoutControl1 = nullptr;
}

void TFrameEditor::createComponents()
{
    DataSourceFrameEditor = new Data::DataSource(this);
    DataSourceFrameEditor->setObjectName(QStringLiteral("DataSourceFrameEditor"));
    TimerDataSourceRefresh = new QTimer(this);
    TimerDataSourceRefresh->setObjectName(QStringLiteral("TimerDataSourceRefresh"));
    cxPropertiesStore1 = new Ui::PropertiesStore(this);
    cxPropertiesStore1->setObjectName(QStringLiteral("cxPropertiesStore1"));

    cxDBVerticalGridFrameEditor = new Ui::VerticalGrid(this);
    cxDBVerticalGridFrameEditor->setObjectName(QStringLiteral("cxDBVerticalGridFrameEditor"));
    cxDBVerticalGridFrameEditor->setRowHeaderWidth(210);
    cxDBVerticalGridFrameEditor->setVerticalScrollBarOnly();
    cxDBVerticalGridFrameEditor->goToNextCellOnTab = true;
    cxDBVerticalGridFrameEditor->focusFirstCellOnNewRecord = true;
    cxDBVerticalGridFrameEditor->alwaysShowEditor = false;
    cxDBVerticalGridFrameEditor->gridMode = true;
    cxDBVerticalGridFrameEditor->hiddenNavigatorButtons = {Ui::VerticalGrid::NavigatorButton::PriorPage,
                                                           Ui::VerticalGrid::NavigatorButton::NextPage};
    cxDBVerticalGridFrameEditor->installEventFilter(this);

    cxDBNavigatorFrameEditor = new Ui::DBNavigator(this);
    cxDBNavigatorFrameEditor->setObjectName(QStringLiteral("cxDBNavigatorFrameEditor"));
    using B = Ui::DBNavigator::Button;
    const QList<QPair<B, QString>> hints = {{B::First, QStringLiteral("First")}, {B::Prior, QStringLiteral("Previous")},
                                            {B::Next, QStringLiteral("Next")}, {B::Last, QStringLiteral("Last")},
                                            {B::Insert, QStringLiteral("New (Insert)")}, {B::Append, QStringLiteral("New (Append)")},
                                            {B::Delete, QStringLiteral("Delete")}, {B::Edit, QStringLiteral("Edit")},
                                            {B::Post, QStringLiteral("Save")}, {B::Cancel, QStringLiteral("Cancel")},
                                            {B::Custom, QStringLiteral("Restore")}};
    for (const auto &[button, hint] : hints)
        cxDBNavigatorFrameEditor->setButtonHint(button, hint);
    for (B hidden : {B::PriorPage, B::NextPage, B::Filter, B::Refresh, B::SaveBookmark, B::GotoBookmark, B::Custom, B::Insert,
                     B::Append, B::Delete, B::Edit, B::Post, B::Cancel})
        cxDBNavigatorFrameEditor->setButtonVisible(hidden, false);
    cxDBNavigatorFrameEditor->setInfoPanelVisible(true);

    cxCheckBoxQGridMode = new QCheckBox(QStringLiteral("Grid mode"), this);
    cxCheckBoxQGridMode->setObjectName(QStringLiteral("cxCheckBoxQGridMode"));
    cxCheckBoxQGridMode->hide();
    cxCheckBoxHideGroupedColumns = new QCheckBox(QStringLiteral("Hide grouped columns"), this);
    cxCheckBoxHideGroupedColumns->setObjectName(QStringLiteral("cxCheckBoxHideGroupedColumns"));
    cxCheckBoxHideGroupedColumns->setChecked(true);
    cxCheckBoxHideGroupedColumns->hide();
    cxLabelImportExportProgress = new Ui::MarkupLabel(this);
    cxLabelImportExportProgress->setObjectName(QStringLiteral("cxLabelImportExportProgress"));

    cxEditRepositoryFrameEditor = new Ui::EditRepository(this);
    cxEditRepositoryFrameEditor->setObjectName(QStringLiteral("cxEditRepositoryFrameEditor"));
    cxEditRepositoryFrameEditorButtonSendEmail = cxEditRepositoryFrameEditor->createItem(
        Ui::EditRepositoryItem::Kind::ButtonEdit, QStringLiteral("cxEditRepositoryFrameEditorButtonSendEmail"));
    cxEditRepositoryFrameEditorButtonSendEmail->buttons = {{QStringLiteral("Email"), QStringLiteral("Email..."), -1, true}};
}

void TFrameEditor::createActions()
{
    ActionListLayout = new Ui::ActionList(QStringLiteral("ActionListLayout"), this);
    ActionListQGrid = new Ui::ActionList(QStringLiteral("ActionListQGrid"), this);
    ActionListFrameEditor = new Ui::ActionList(QStringLiteral("ActionListFrameEditor"), this);
    ActionListUser = new Ui::ActionList(QStringLiteral("ActionListUser"), this);

    Ui::ActionList *layout = ActionListLayout;
    ActionLayoutVisibleEditControls = layout->add(QStringLiteral("ActionLayoutVisibleEditControls"), QStringLiteral("Edit Controls"),
                                                  QStringLiteral("Hide Edit Controls"), 95);
    ActionLayoutVisibleInspector = layout->add(QStringLiteral("ActionLayoutVisibleInspector"), QStringLiteral("Inspector"),
                                               QStringLiteral("Hide Inspector"), 96);
    ActionLayoutVisibleGrid = layout->add(QStringLiteral("ActionLayoutVisibleGrid"), QStringLiteral("Grid"), QStringLiteral("Hide Grid"), 97);
    for (QAction *view : {ActionLayoutVisibleEditControls, ActionLayoutVisibleInspector, ActionLayoutVisibleGrid})
        view->setCheckable(true);
    ActionLayoutVisibleEditControls->setChecked(true);
    ActionLayoutVisibleGrid->setChecked(true);
    ActionLayoutSave = layout->add(QStringLiteral("ActionLayoutSave"), QStringLiteral("Save"), {}, 6);
    ActionLayoutCustomize = layout->add(QStringLiteral("ActionLayoutCustomize"), QStringLiteral("Customize"), {}, 20);
    ActionLayoutAllowCustomization = layout->add(QStringLiteral("ActionLayoutAllowCustomization"), QStringLiteral("Allow Customization"));
    ActionLayoutAllowCustomization->setCheckable(true);
    ActionLayoutReset = layout->add(QStringLiteral("ActionLayoutReset"), QStringLiteral("Reset"), {}, 21);
    ActionLayoutOpen = layout->add(QStringLiteral("ActionLayoutOpen"), QStringLiteral("Open..."), {}, 42);
    ActionLayoutSaveAs = layout->add(QStringLiteral("ActionLayoutSaveAs"), QStringLiteral("Save As..."), {}, 7);
    ActionFontChoose = layout->add(QStringLiteral("ActionFontChoose"), QStringLiteral("Font..."), {}, 17);

    Ui::ActionList *grid = ActionListQGrid;
    ActionQGridFindPanelVisible = grid->add(QStringLiteral("ActionQGridFindPanelVisible"), QStringLiteral("Show Find panel"),
                                            QStringLiteral("Show Find Panel"), 30);
    ActionQGridFilterBoxVisible = grid->add(QStringLiteral("ActionQGridFilterBoxVisible"), QStringLiteral("Show Filter panel"),
                                            QStringLiteral("Show Filter Panel"), 31);
    ActionQGridFindPanelVisible->setCheckable(true);
    ActionQGridFilterBoxVisible->setCheckable(true);
    ActionQGridExpandAll = grid->add(QStringLiteral("ActionQGridExpandAll"), QStringLiteral("Expand All"), QStringLiteral("Expand All"), 32);
    ActionQGridCollapseAll = grid->add(QStringLiteral("ActionQGridCollapseAll"), QStringLiteral("Collapse All"),
                                       QStringLiteral("Collapse All"), 33);
    ActionQGridExport = grid->add(QStringLiteral("ActionQGridExport"), QStringLiteral("Export Grid..."), QStringLiteral("Export Grid..."), 34);
    ActionQGridLayout = grid->add(QStringLiteral("ActionQGridLayout"), QStringLiteral("Grid Layout"), QStringLiteral("Grid Layout"), 35);
    ActionQGridLayoutOpen = grid->add(QStringLiteral("ActionQGridLayoutOpen"), QStringLiteral("Open..."), {}, 42);
    ActionQGridLayoutSave = grid->add(QStringLiteral("ActionQGridLayoutSave"), QStringLiteral("Save"), {}, 6);
    ActionQGridLayoutSaveAs = grid->add(QStringLiteral("ActionQGridLayoutSaveAs"), QStringLiteral("Save As..."), {}, 7);
    ActionQGridLayoutReset = grid->add(QStringLiteral("ActionQGridLayoutReset"), QStringLiteral("Reset"), QStringLiteral("Reset Grid layout"), 21);
    ActionQGridToggleGridLines = grid->add(QStringLiteral("ActionQGridToggleGridLines"), QStringLiteral("Toggle Grid lines"),
                                           QStringLiteral("Toggle Grid lines"), 36);
    ActionQGridEmail = grid->add(QStringLiteral("ActionQGridEmail"), QStringLiteral("Email"), QStringLiteral("Email..."), 37);
    ActionQGridImmediateEditor = grid->add(QStringLiteral("ActionQGridImmediateEditor"), QStringLiteral("Immediate Editor"));
    ActionQGridImmediateEditor->setCheckable(true);
    ActionQGridShowRulesManagerDialog = grid->add(QStringLiteral("ActionQGridShowRulesManagerDialog"), QStringLiteral("Rules Manager"));
    ActionQGridGridMode = grid->add(QStringLiteral("ActionQGridGridMode"), QStringLiteral("Toggle Grid mode"));

    Ui::ActionList *editor = ActionListFrameEditor;
    ActionFilePrint = editor->add(QStringLiteral("ActionFilePrint"), QStringLiteral("Print..."), QStringLiteral("Print..."), 3,
                                  QKeySequence(QStringLiteral("Ctrl+P")));
    ActionFileNew = editor->add(QStringLiteral("ActionFileNew"), QStringLiteral("New"), QStringLiteral("New"), 5,
                                QKeySequence(QStringLiteral("Ctrl+N")));
    ActionFileSave = editor->add(QStringLiteral("ActionFileSave"), QStringLiteral("Save"), QStringLiteral("Save"), 6,
                                 QKeySequence(QStringLiteral("Ctrl+S")));
    ActionFileDelete = editor->add(QStringLiteral("ActionFileDelete"), QStringLiteral("Delete"), QStringLiteral("Delete"), 18);
    ActionFileCancel = editor->add(QStringLiteral("ActionFileCancel"), QStringLiteral("Cancel"), QStringLiteral("Cancel"), 25);
    ActionUndo = editor->add(QStringLiteral("ActionUndo"), QStringLiteral("Undo"), QStringLiteral("Undo"), 21,
                             QKeySequence(QStringLiteral("Ctrl+Z")));
    ActionAutoRefreshEnabled = editor->add(QStringLiteral("ActionAutoRefreshEnabled"), QStringLiteral("Auto Refresh Enabled"),
                                           QStringLiteral("Refresh disabled"), 38);
    ActionAutoRefreshEnabled->setCheckable(true);
    ActionAutoRefreshEnabled->setEnabled(false);
    ActionImport = editor->add(QStringLiteral("ActionImport"), QStringLiteral("Import Table..."), QStringLiteral("Import..."), 39);
    ActionExport = editor->add(QStringLiteral("ActionExport"), QStringLiteral("Export Table..."), QStringLiteral("Export..."), 40);
    ActionImportProgress = editor->add(QStringLiteral("ActionImportProgress"), QStringLiteral("Import Progress"));
    ActionExportProgress = editor->add(QStringLiteral("ActionExportProgress"), QStringLiteral("Export Progress"));
    // The module runs the progress actions; they are no commands of their own.
    for (QAction *action : {ActionImportProgress, ActionExportProgress})
        action->setVisible(false);
    ActionExportExcel = editor->add(QStringLiteral("ActionExportExcel"), QStringLiteral("Export Grid to Excel..."),
                                    QStringLiteral("Export to Excel..."), 34);
    ActionExportPDF = editor->add(QStringLiteral("ActionExportPDF"), QStringLiteral("Export Grid to PDF..."),
                                  QStringLiteral("Export Grid to PDF..."), 34);
    ActionEmail = editor->add(QStringLiteral("ActionEmail"), QStringLiteral("Email"), QStringLiteral("Email..."), 37);
    ActionBestFit = editor->add(QStringLiteral("ActionBestFit"), QStringLiteral("Best Fit"), QStringLiteral("Best Fit (All Columns)"), 44);
    ActionZoomIn = editor->add(QStringLiteral("ActionZoomIn"), QStringLiteral("Zoom In"), QStringLiteral("Zoom In"), 12);
    ActionZoomIn->setShortcuts({QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Plus)),
                                QKeySequence(QStringLiteral("Ctrl+="))});
    ActionZoomOut = editor->add(QStringLiteral("ActionZoomOut"), QStringLiteral("Zoom Out"), QStringLiteral("Zoom Out"), 13);
    ActionZoomOut->setShortcuts({QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Minus)),
                                 QKeySequence(QStringLiteral("Ctrl+-"))});
    ActionZoomReset = editor->add(QStringLiteral("ActionZoomReset"), QStringLiteral("Zoom 100%"), QStringLiteral("Zoom 100%"), 14);
    ActionZoomReset->setShortcuts({QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_0)),
                                   QKeySequence(QStringLiteral("Ctrl+0"))});
    ActionReportDesigner = editor->add(QStringLiteral("ActionReportDesigner"), QStringLiteral("Report Designer..."));
    ActionGoogleSheetsExport = editor->add(QStringLiteral("ActionGoogleSheetsExport"), QStringLiteral("Send to Google Sheets"));
    ActionOnLost = editor->add(QStringLiteral("ActionOnLost"), QStringLiteral("OnLost"));
    ActionOnRestored = editor->add(QStringLiteral("ActionOnRestored"), QStringLiteral("OnRestored"));

    for (Ui::ActionList *list : {ActionListLayout, ActionListQGrid, ActionListFrameEditor})
        for (QAction *action : list->actions()) {
            action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            addAction(action);
        }
}

void TFrameEditor::createLayout()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    dxLayoutControl1 = new Ui::LayoutControl(this);
    dxLayoutControl1->setObjectName(QStringLiteral("dxLayoutControl1"));
    outer->addWidget(dxLayoutControl1);
    dxLayoutControl1Group_Root = dxLayoutControl1->root();
    dxLayoutControl1Group_Root->setObjectName(QStringLiteral("dxLayoutControl1Group_Root"));

    dxLayoutGroupFrameEditor = dxLayoutControl1Group_Root->addGroup(QStringLiteral("dxLayoutGroupFrameEditor"), QStringLiteral("Editor"));
    dxLayoutGroupFrameEditor->setShowBorder(false);
    dxLayoutGroupFrameEditor->setCaptionVisible(false);
    dxLayoutControl1GroupEditControls =
        dxLayoutGroupFrameEditor->addGroup(QStringLiteral("dxLayoutControl1GroupEditControls"), QStringLiteral("Edit Controls"));
    dxLayoutControl1GroupEditControls->setCaptionVisible(false);
    // The splitters of the design are places between the groups; this layout sizes the groups itself.
    dxLayoutControlFrameEditorSplitterItem1 =
        dxLayoutGroupFrameEditor->addItem(QStringLiteral("dxLayoutControlFrameEditorSplitterItem1"), QStringLiteral("Splitter"), nullptr);
    dxLayoutControlFrameEditorSplitterItem1->setCaptionVisible(false);
    dxLayoutControlFrameEditorSplitterItem1->setVisible(false);
    dxLayoutControl1GroupGridControls =
        dxLayoutGroupFrameEditor->addGroup(QStringLiteral("dxLayoutControl1GroupGridControls"), QStringLiteral("Grid Controls"));
    dxLayoutControl1GroupGridControls->setDirection(Ui::LayoutGroup::Direction::Horizontal);
    dxLayoutControl1GroupGridControls->setCaptionVisible(false);
    dxLayoutControl1GroupInspector =
        dxLayoutControl1GroupGridControls->addGroup(QStringLiteral("dxLayoutControl1GroupInspector"), QStringLiteral("Inspector"));
    dxLayoutControl1GroupInspector->setCaptionVisible(false);
    dxLayoutControl1ItemInspector =
        dxLayoutControl1GroupInspector->addItem(QStringLiteral("dxLayoutControl1ItemInspector"), QStringLiteral("Inspector"), cxDBVerticalGridFrameEditor);
    dxLayoutControl1ItemInspector->setCaptionVisible(false);
    dxLayoutControl1SplitterItemGridControls =
        dxLayoutControl1GroupGridControls->addItem(QStringLiteral("dxLayoutControl1SplitterItemGridControls"), QStringLiteral("Splitter"), nullptr);
    dxLayoutControl1SplitterItemGridControls->setCaptionVisible(false);
    dxLayoutControl1SplitterItemGridControls->setVisible(false);
    dxLayoutControl1GroupGrid = dxLayoutControl1GroupGridControls->addGroup(QStringLiteral("dxLayoutControl1GroupGrid"), QStringLiteral("Grid"));
    dxLayoutControl1GroupGrid->setCaptionVisible(false);

    dxLayoutControl1GroupNavigator = dxLayoutGroupFrameEditor->addGroup(QStringLiteral("dxLayoutControl1GroupNavigator"),
                                                                        QStringLiteral("Navigation/View Controls"));
    dxLayoutControl1GroupNavigator->setDirection(Ui::LayoutGroup::Direction::Horizontal);
    dxLayoutControl1GroupNavigator->setCaptionVisible(false);
    dxLayoutControl1GroupNavigator->setShowBorder(false);
    // On a narrow page the buttons go on in a second line instead of past the page's edge.
    dxLayoutControl1GroupNavigator->setWrapItems(true);
    Ui::LayoutGroup *nav = dxLayoutControl1GroupNavigator;
    // The captions, not shown, name the buttons where the user customises the layout.
    auto addItem = [this, nav](const QString &name, const QString &caption, QWidget *control) {
        Ui::LayoutItem *item = nav->addItem(name, caption, control);
        item->setCaptionVisible(false);
        return item;
    };
    addItem(QStringLiteral("dxLayoutItemNavigator"), QStringLiteral("Navigator"), cxDBNavigatorFrameEditor);
    Ui::LayoutItem *refresh = addItem(QStringLiteral("dxLayoutItemAutoRefresh"), captionOf(ActionAutoRefreshEnabled), viewButton(this, ActionAutoRefreshEnabled));
    refresh->setVisible(false);
    for (QAction *action : {ActionQGridExpandAll, ActionQGridCollapseAll, ActionQGridToggleGridLines, ActionBestFit,
                            ActionQGridFindPanelVisible, ActionQGridFilterBoxVisible, ActionLayoutVisibleEditControls,
                            ActionLayoutVisibleInspector, ActionLayoutVisibleGrid})
        addItem(QStringLiteral("dxLayoutItem") + action->objectName().mid(6), captionOf(action), viewButton(this, action));
    auto *gridLayout = new QToolButton(this);
    gridLayout->setObjectName(QStringLiteral("cxButtonQGridLayout"));
    gridLayout->setText(QStringLiteral("Grid Layout"));
    gridLayout->setIcon(ActionQGridLayout->icon());
    gridLayout->setToolButtonStyle(gridLayout->icon().isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly);
    gridLayout->setFixedSize(44, 25);
    gridLayout->setPopupMode(QToolButton::InstantPopup);
    gridLayout->setToolTip(QStringLiteral("Grid Layout"));
    addItem(QStringLiteral("dxLayoutItemQGridLayout"), QStringLiteral("Grid Layout"), gridLayout);
    for (QAction *action : {ActionQGridExport, ActionFilePrint, ActionEmail})
        addItem(QStringLiteral("dxLayoutItem") + action->objectName().mid(6), captionOf(action), viewButton(this, action));
    dxLayoutGroupUserButtons = nav->addGroup(QStringLiteral("dxLayoutGroupUserButtons"), QStringLiteral("User Buttons"));
    dxLayoutGroupUserButtons->setDirection(Ui::LayoutGroup::Direction::Horizontal);
    dxLayoutGroupUserButtons->setShowBorder(false);
    dxLayoutGroupUserButtons->setCaptionVisible(false);
    int userIndex = 1;
    for (QToolButton **user : {&cxButtonUser1, &cxButtonUser2, &cxButtonUser3}) {
        *user = new QToolButton(this);
        (*user)->setObjectName(QStringLiteral("cxButtonUser%1").arg(userIndex));
        addItem(QStringLiteral("dxLayoutItemUser%1").arg(userIndex), QStringLiteral("User Button %1").arg(userIndex), *user)->setVisible(false);
        ++userIndex;
    }
    dxLayoutItemImportExportProgress = nav->addItem(QStringLiteral("dxLayoutItemImportExportProgress"),
                                                    QStringLiteral("Import/export progress:"), cxLabelImportExportProgress);
    dxLayoutItemImportExportProgress->setVisible(false);
}

void TFrameEditor::createMenus()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenu1->addActions({ActionLayoutSave, ActionLayoutCustomize, ActionLayoutReset});
    PopupMenu1->addSeparator();
    PopupMenu1->addAction(ActionLayoutAllowCustomization);
    PopupMenu1->addSeparator();
    PopupMenu1->addAction(ActionFontChoose);
    dxLayoutControl1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(dxLayoutControl1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &position) { PopupMenu1->popup(dxLayoutControl1->mapToGlobal(position)); });

    PopupMenuQGridLayout = new QMenu(this);
    PopupMenuQGridLayout->setObjectName(QStringLiteral("PopupMenuQGridLayout"));
    PopupMenuQGridLayout->addActions({ActionQGridLayoutOpen, ActionQGridLayoutSave, ActionQGridLayoutSaveAs});
    PopupMenuQGridLayout->addSeparator();
    gridModeMenuAction = PopupMenuQGridLayout->addAction(QStringLiteral("Grid Mode"));
    gridModeMenuAction->setObjectName(QStringLiteral("Gridmode1"));
    gridModeMenuAction->setCheckable(true);
    hideGroupedColumnsMenuAction = PopupMenuQGridLayout->addAction(QStringLiteral("Hide Columns on Grouping"));
    hideGroupedColumnsMenuAction->setObjectName(QStringLiteral("HideColumnsonGrouping1"));
    hideGroupedColumnsMenuAction->setCheckable(true);
    hideGroupedColumnsMenuAction->setChecked(true);
    PopupMenuQGridLayout->addActions({ActionQGridImmediateEditor, ActionQGridShowRulesManagerDialog});
    gridLinesMenuAction = PopupMenuQGridLayout->addAction(QStringLiteral("Toggle Grid Lines"));
    gridLinesMenuAction->setObjectName(QStringLiteral("ToggleGridLines1"));
    PopupMenuQGridLayout->addSeparator();
    PopupMenuQGridLayout->addAction(ActionQGridLayoutReset);
    if (auto *button = findChild<QToolButton *>(QStringLiteral("cxButtonQGridLayout")))
        button->setMenu(PopupMenuQGridLayout);
}

void TFrameEditor::connectHandlers()
{
    auto bind = [this](QAction *action, void (TFrameEditor::*handler)()) {
        connect(action, &QAction::triggered, this, [this, handler] { Ui::RunShowingErrors([this, handler] { (this->*handler)(); }); });
    };
    bind(ActionLayoutVisibleEditControls, &TFrameEditor::ActionLayoutVisibleEditControlsExecute);
    bind(ActionLayoutVisibleInspector, &TFrameEditor::ActionLayoutVisibleInspectorExecute);
    bind(ActionLayoutVisibleGrid, &TFrameEditor::ActionLayoutVisibleGridExecute);
    bind(ActionLayoutSave, &TFrameEditor::ActionLayoutSaveExecute);
    bind(ActionLayoutCustomize, &TFrameEditor::ActionLayoutCustomizeExecute);
    bind(ActionLayoutAllowCustomization, &TFrameEditor::ActionLayoutAllowCustomizationExecute);
    bind(ActionLayoutReset, &TFrameEditor::ActionLayoutResetExecute);
    bind(ActionQGridFindPanelVisible, &TFrameEditor::ActionQGridFindPanelVisibleExecute);
    bind(ActionQGridFilterBoxVisible, &TFrameEditor::ActionQGridFilterBoxVisibleExecute);
    bind(ActionQGridExpandAll, &TFrameEditor::ActionQGridExpandAllExecute);
    bind(ActionQGridCollapseAll, &TFrameEditor::ActionQGridCollapseAllExecute);
    bind(ActionQGridExport, &TFrameEditor::ActionQGridExportExecute);
    bind(ActionQGridLayout, &TFrameEditor::ActionQGridLayoutExecute);
    bind(ActionQGridLayoutOpen, &TFrameEditor::ActionQGridLayoutOpenExecute);
    bind(ActionQGridLayoutSave, &TFrameEditor::ActionQGridLayoutSaveExecute);
    bind(ActionQGridLayoutSaveAs, &TFrameEditor::ActionQGridLayoutSaveAsExecute);
    bind(ActionQGridLayoutReset, &TFrameEditor::ActionQGridLayoutResetExecute);
    bind(ActionQGridToggleGridLines, &TFrameEditor::ActionQGridToggleGridLinesExecute);
    bind(ActionQGridEmail, &TFrameEditor::gridEmailChosen);
    bind(ActionQGridImmediateEditor, &TFrameEditor::ActionQGridImmediateEditorExecute);
    bind(ActionQGridShowRulesManagerDialog, &TFrameEditor::ActionQGridShowRulesManagerDialogExecute);
    bind(ActionFilePrint, &TFrameEditor::ActionFilePrintExecute);
    bind(ActionFileNew, &TFrameEditor::ActionFileNewExecute);
    bind(ActionFileSave, &TFrameEditor::ActionFileSaveExecute);
    bind(ActionFileDelete, &TFrameEditor::ActionFileDeleteExecute);
    bind(ActionFileCancel, &TFrameEditor::ActionFileCancelExecute);
    bind(ActionUndo, &TFrameEditor::ActionUndoExecute);
    bind(ActionAutoRefreshEnabled, &TFrameEditor::ActionAutoRefreshEnabledExecute);
    bind(ActionEmail, &TFrameEditor::emailChosen);
    bind(ActionImport, &TFrameEditor::ActionImportExecute);
    bind(ActionImportProgress, &TFrameEditor::ActionImportProgressExecute);
    bind(ActionExport, &TFrameEditor::ActionExportExecute);
    bind(ActionExportProgress, &TFrameEditor::ActionExportProgressExecute);
    bind(ActionExportExcel, &TFrameEditor::ActionExportExcelExecute);
    bind(ActionExportPDF, &TFrameEditor::ActionExportPDFExecute);
    bind(ActionBestFit, &TFrameEditor::ActionBestFitExecute);
    bind(ActionZoomIn, &TFrameEditor::ActionZoomInExecute);
    bind(ActionZoomOut, &TFrameEditor::ActionZoomOutExecute);
    bind(ActionZoomReset, &TFrameEditor::ActionZoomResetExecute);
    bind(ActionFontChoose, &TFrameEditor::ActionFontChooseExecute);
    connect(gridModeMenuAction, &QAction::triggered, this, &TFrameEditor::Gridmode1Click);
    connect(cxCheckBoxQGridMode, &QCheckBox::clicked, this, &TFrameEditor::cxCheckBoxQGridModeClick);
    connect(TimerDataSourceRefresh, &QTimer::timeout, this, [this] {
        try {
            TimerDataSourceRefreshTimer();
        } catch (const std::exception &error) {
            TimerDataSourceRefresh->stop();
            Ui::ShowException(error);
        }
    });
    connect(dxLayoutControl1, &Ui::LayoutControl::customization, this, &TFrameEditor::dxLayoutControl1Customization);
    connect(DataSourceFrameEditor, &Data::DataSource::stateChange, this, [this] { DataSourceFrameEditorStateChange(); });
    connect(DataSourceFrameEditor, &Data::DataSource::dataChange, this,
            [this](Data::DataSource *, Data::Field *field) { DataSourceFrameEditorDataChange(field); });
    connect(cxEditRepositoryFrameEditorButtonSendEmail, &Ui::EditRepositoryItem::buttonClick, this,
            [this](QWidget *editor, int) { cxEditRepositoryFrameEditorButtonSendEmailPropertiesButtonClick(editor); });
    connect(cxDBNavigatorFrameEditor, &Ui::DBNavigator::buttonsButtonClick, this,
            [this](int index, bool *done) { cxDBNavigatorFrameEditorButtonsButtonClick(cxDBNavigatorFrameEditor, index, *done); });
    Sys::InstallMessageMap(this, [this](Sys::WindowMessage &message) { MessageHandler(message); });

    cxPropertiesStore1->addProperty(ActionLayoutVisibleEditControls, QStringLiteral("ActionLayoutVisibleEditControls.Checked"), "checked");
    cxPropertiesStore1->addProperty(ActionLayoutVisibleEditControls, QStringLiteral("ActionLayoutVisibleEditControls.Hint"), "toolTip");
    cxPropertiesStore1->addProperty(ActionLayoutVisibleInspector, QStringLiteral("ActionLayoutVisibleInspector.Checked"), "checked");
    cxPropertiesStore1->addProperty(ActionLayoutVisibleInspector, QStringLiteral("ActionLayoutVisibleInspector.Hint"), "toolTip");
    cxPropertiesStore1->addProperty(ActionLayoutVisibleGrid, QStringLiteral("ActionLayoutVisibleGrid.Checked"), "checked");
    cxPropertiesStore1->addProperty(ActionLayoutVisibleGrid, QStringLiteral("ActionLayoutVisibleGrid.Hint"), "toolTip");
    cxPropertiesStore1->addProperty(cxCheckBoxHideGroupedColumns, QStringLiteral("Checked"), "checked");
}

void TFrameEditor::AfterConstruction()
{
    RestoreLayout();
    RestoreUI();
    ShowGroupsFromActions();
    HideLayoutGroupBorders(dxLayoutControl1);
    dxLayoutControl1GroupEditControls->setShowBorder(false);
    if (dxLayoutControl1GroupEditControls->isTabbed())
        dxLayoutControl1GroupEditControls->setItemIndex(0);
    for (Ui::LayoutGroup *group : {dxLayoutControl1GroupGridControls, dxLayoutControl1GroupInspector, dxLayoutControl1GroupGrid})
        group->setShowBorder(false);
}

bool AskToSaveChanges(Data::Dataset *dataset)
{
    if (!dataset || (dataset->state() != Data::DatasetState::Edit && dataset->state() != Data::DatasetState::Insert))
        return true;
    if (Ui::MessageDlg(QStringLiteral("Save changes?"), Ui::MsgDlgType::Confirmation, Ui::mbYes | Ui::mbNo) != Ui::mrYes) {
        dataset->cancel();
        return true;
    }
    try {
        dataset->post();
    } catch (const std::exception &error) {
        Ui::MessageDlg(QString::fromUtf8(error.what()), Ui::MsgDlgType::Error, Ui::mbOK);
        return false;
    }
    // A store the database refused leaves the record being edited (the module told why).
    return dataset->state() != Data::DatasetState::Edit && dataset->state() != Data::DatasetState::Insert;
}

bool TFrameEditor::AskToSaveChangesBeforeLeaving()
{
    CommitFocusedEditor();
    return AskToSaveChanges(BoundDataSet());
}

bool TFrameEditor::AskToSaveChangesOf(QWidget *page)
{
    auto *editor = qobject_cast<TFrameEditor *>(page);
    return !editor || editor->AskToSaveChangesBeforeLeaving();
}

void TFrameEditor::BeforeDestruction()
{
    FBeforeDestructionDone = true;
    TimerDataSourceRefresh->stop();
    Data::Dataset *dataset = BoundDataSet();
    std::exception_ptr postFailure;
    if (dataset && (dataset->state() == Data::DatasetState::Edit || dataset->state() == Data::DatasetState::Insert)) {
        CommitFocusedEditor();
        if (Ui::MessageDlg(QStringLiteral("Save changes?"), Ui::MsgDlgType::Confirmation, Ui::mbYes | Ui::mbNo) == Ui::mrYes) {
            try {
                dataset->post();
            } catch (...) {
                postFailure = std::current_exception();
            }
        }
    }
    if (!FUIFileName.isEmpty()) {
        QDir().mkpath(FSettingsFolder);
        cxPropertiesStore1->StoreToQuietly();
    }
    if (postFailure)
        std::rethrow_exception(postFailure);
}

void TFrameEditor::MessageHandler(Sys::WindowMessage &message)
{
    switch (message.msg) {
    case WM_DB_LOST:
    case WM_DB_RECOVER:
    case WM_DB_RESTORED:
        // The main window deals with the connection; the editor keeps its record as it is.
        return;
    default:
        DefaultHandler(message);
    }
}

void TFrameEditor::DefaultHandler(Sys::WindowMessage &) {}

Data::DataSource *TFrameEditor::GetDataSource() const
{
    return FDataSource;
}

Data::Dataset *TFrameEditor::BoundDataSet() const
{
    return FDataSource ? FDataSource->dataSet() : nullptr;
}

void TFrameEditor::SetDataSource(Data::DataSource *dataSource)
{
    FDataSource = dataSource;
    cxDBNavigatorFrameEditor->setDataSource(dataSource);
    if (auto *query = dataSource ? qobject_cast<Data::Query *>(dataSource->dataSet()) : nullptr) {
        const bool writable = !query->updateOptions().readOnly;
        using B = Ui::DBNavigator::Button;
        for (B button : {B::Insert, B::Append, B::Delete, B::Edit, B::Post, B::Cancel})
            cxDBNavigatorFrameEditor->setButtonVisible(button, writable);
        update();
    }
    if (dataSource)
        DataSourceFrameEditor->setDataSet(dataSource->dataSet());
    if (!FRefusedRecordKeeper)
        FRefusedRecordKeeper = new TRefusedRecordKeeper(this);
    FRefusedRecordKeeper->Watch(dataSource ? dataSource->dataSet() : nullptr);
    DataSourceChanged(dataSource);
}

void TFrameEditor::DataSourceChanged(Data::DataSource *) {}

void TFrameEditor::NavigatorButtonClick(QObject *, int, bool &) {}

void TFrameEditor::InitInspectorFromFields()
{
    InitVerticalGridFromFields(cxDBVerticalGridFrameEditor, FDataSource);
}

void TFrameEditor::AddToolButton(QAction *action)
{
    auto *button = new QToolButton(this);
    button->setDefaultAction(action);
    // Glyph only where the action has one; else its caption at its own width, never clipped.
    if (action->icon().isNull()) {
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setFixedHeight(25);
    } else {
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        button->setFixedSize(25, 25);
    }
    Ui::LayoutItem *item = dxLayoutGroupUserButtons->addItem(
        QStringLiteral("dxLayoutItemUserButton%1").arg(dxLayoutGroupUserButtons->count() + 1), action->text(), button);
    item->setCaptionVisible(false);
}

void TFrameEditor::SetLayoutFileName(const QString &name)
{
    FLayoutFileName = name.isEmpty() ? QString() : QDir(FSettingsFolder).filePath(name);
    RestoreLayout();
}

void TFrameEditor::SetUIFileName(const QString &name)
{
    FUIFileName = name.isEmpty() ? QString() : QDir(FSettingsFolder).filePath(name);
    cxPropertiesStore1->setStorageName(FUIFileName);
    RestoreUI();
}

void TFrameEditor::RestoreLayout()
{
    const bool hasItems = !dxLayoutControl1->absoluteItems().isEmpty();
    ActionLayoutCustomize->setEnabled(hasItems);
    ActionLayoutReset->setEnabled(hasItems);
    if (!FLayoutFileName.isEmpty() && QFile::exists(FLayoutFileName)) {
        dxLayoutControl1->loadFromIniFile(FLayoutFileName);
        dxLayoutControl1->clearUndoHistory();
    }
    // Reset brings back the layout the editor opened with, the saved one included.
    FLayoutStream = dxLayoutControl1->saveLayout();
}

void TFrameEditor::RestoreUI()
{
    if (FUIFileName.isEmpty())
        return;
    if (QFile::exists(FUIFileName))
        cxPropertiesStore1->RestoreFrom();
    takeMainWindowFont();
}

void TFrameEditor::SaveLayout()
{
    if (FLayoutFileName.isEmpty() || dxLayoutControl1->absoluteItems().isEmpty() || !dxLayoutControl1->canUndo())
        return;
    QDir().mkpath(FSettingsFolder);
    dxLayoutControl1->saveToIniFile(FLayoutFileName);
    dxLayoutControl1->clearUndoHistory();
}

bool TFrameEditor::HostHas96Dpi() const
{
    QWidget *parent = parentWidget();
    const QWidget *host = parent && parent->isWindow() ? parent : Ui::MainForm();
    const QScreen *screen = host ? host->screen() : QGuiApplication::primaryScreen();
    return screen && qRound(screen->logicalDotsPerInch()) == 96;
}

void TFrameEditor::takeMainWindowFont()
{
    if (HostHas96Dpi() && Ui::MainForm())
        setFont(Ui::MainForm()->font());
}

void TFrameEditor::SetViewActionHint(QAction *action)
{
    const QString what = action->text();
    action->setToolTip((action->isChecked() ? QStringLiteral("Hide ") : QStringLiteral("Show ")) + what);
}

void TFrameEditor::ShowGroupsFromActions()
{
    dxLayoutControl1GroupEditControls->setVisible(ActionLayoutVisibleEditControls->isChecked());
    dxLayoutControl1GroupInspector->setVisible(ActionLayoutVisibleInspector->isChecked());
    dxLayoutControl1GroupGrid->setVisible(ActionLayoutVisibleGrid->isChecked());
    const bool inspector = dxLayoutControl1GroupInspector->isVisible();
    const bool grid = dxLayoutControl1GroupGrid->isVisible();
    dxLayoutControl1GroupGridControls->setVisible(inspector || grid);
    dxLayoutControl1SplitterItemGridControls->setVisible(false);
}

void TFrameEditor::ActionLayoutVisibleEditControlsExecute()
{
    // The action toggled itself; a group with nothing to show keeps the state it had.
    if (!GroupHasVisibleItem(dxLayoutControl1GroupEditControls)) {
        ActionLayoutVisibleEditControls->setChecked(!ActionLayoutVisibleEditControls->isChecked());
        return;
    }
    SetViewActionHint(ActionLayoutVisibleEditControls);
    dxLayoutControl1GroupEditControls->setVisible(ActionLayoutVisibleEditControls->isChecked());
}

void TFrameEditor::ActionLayoutVisibleInspectorExecute()
{
    if (GroupHasVisibleItem(dxLayoutControl1GroupInspector)) {
        SetViewActionHint(ActionLayoutVisibleInspector);
        dxLayoutControl1GroupInspector->setVisible(ActionLayoutVisibleInspector->isChecked());
    } else {
        ActionLayoutVisibleInspector->setChecked(!ActionLayoutVisibleInspector->isChecked());
    }
    dxLayoutControl1GroupGridControls->setVisible(dxLayoutControl1GroupInspector->isVisible() || dxLayoutControl1GroupGrid->isVisible());
}

void TFrameEditor::ActionLayoutVisibleGridExecute()
{
    if (GroupHasVisibleItem(dxLayoutControl1GroupGrid)) {
        SetViewActionHint(ActionLayoutVisibleGrid);
        dxLayoutControl1GroupGrid->setVisible(ActionLayoutVisibleGrid->isChecked());
    } else {
        ActionLayoutVisibleGrid->setChecked(!ActionLayoutVisibleGrid->isChecked());
    }
    dxLayoutControl1GroupGridControls->setVisible(dxLayoutControl1GroupInspector->isVisible() || dxLayoutControl1GroupGrid->isVisible());
}

void TFrameEditor::ActionLayoutSaveExecute()
{
    SaveLayout();
}

void TFrameEditor::ActionLayoutCustomizeExecute()
{
    dxLayoutControl1->setCustomization(true);
    if (HostHas96Dpi() && Ui::MainForm() && dxLayoutControl1->customizationForm())
        dxLayoutControl1->customizationForm()->setFont(Ui::MainForm()->font());
}

void TFrameEditor::ActionLayoutAllowCustomizationExecute()
{
    const bool allowed = ActionLayoutAllowCustomization->isChecked();
    for (QAction *action : {ActionLayoutOpen, ActionLayoutSave, ActionLayoutSaveAs, ActionLayoutCustomize, ActionLayoutReset,
                            ActionFontChoose})
        action->setEnabled(allowed);
    TAppSettings settings;
    settings.SetLayoutAllowCustomization(allowed);
}

void TFrameEditor::dxLayoutControl1Customization()
{
    if (!dxLayoutControl1->isCustomization())
        SaveLayout();
}

void TFrameEditor::ActionLayoutResetExecute()
{
    const QSize navigatorSize = cxDBNavigatorFrameEditor->size();
    if (!FLayoutFileName.isEmpty())
        QFile::remove(FLayoutFileName);
    dxLayoutControl1->beginUpdate();
    dxLayoutControl1->loadLayout(FLayoutStream);
    dxLayoutControl1->clearUndoHistory();
    HideLayoutGroupBorders(dxLayoutControl1);
    for (Ui::LayoutGroup *group : {dxLayoutControl1GroupEditControls, dxLayoutControl1GroupGridControls,
                                   dxLayoutControl1GroupInspector, dxLayoutControl1GroupGrid})
        group->setShowBorder(false);
    dxLayoutControl1GroupInspector->setVisible(false);
    ActionLayoutVisibleInspector->setChecked(false);
    SetViewActionHint(ActionLayoutVisibleInspector);
    dxLayoutControl1GroupGridControls->setVisible(dxLayoutControl1GroupGrid->isVisible());
    // Unchecked and executed, the two toggle back to shown.
    ActionLayoutVisibleEditControls->setChecked(false);
    ActionLayoutVisibleEditControls->trigger();
    ActionLayoutVisibleGrid->setChecked(false);
    ActionLayoutVisibleGrid->trigger();
    takeMainWindowFont();
    if (dxLayoutControl1GroupEditControls->isTabbed())
        dxLayoutControl1GroupEditControls->setItemIndex(0);
    dxLayoutControl1->endUpdate();
    cxDBNavigatorFrameEditor->resize(navigatorSize);
}

void TFrameEditor::CommitFocusedEditor()
{
    QWidget *focused = QApplication::focusWidget();
    if (!focused || !isAncestorOf(focused))
        return;
    if (auto *edit = qobject_cast<QLineEdit *>(focused))
        emit edit->editingFinished();
}

void TFrameEditor::cxDBNavigatorFrameEditorButtonsButtonClick(QObject *sender, int buttonIndex, bool &done)
{
    CommitFocusedEditor();
    if ((buttonIndex == 6 || buttonIndex == 7) && GroupHasVisibleItem(dxLayoutControl1GroupEditControls) &&
        dxLayoutControl1GroupEditControls->isVisible())
        FocusFirstLayoutControl(dxLayoutControl1);
    if (buttonIndex == 8 && deleteGridSelection())
        done = true;
    NavigatorButtonClick(sender, buttonIndex, done);
}

void TFrameEditor::DataSourceFrameEditorStateChange()
{
    Data::Dataset *dataset = DataSourceFrameEditor->dataSet();
    if (!dataset)
        return;
    switch (dataset->state()) {
    case Data::DatasetState::Browse:
        gridBestFit();
        setGridImmediateEditor(ActionQGridImmediateEditor->isChecked());
        break;
    case Data::DatasetState::Edit:
    case Data::DatasetState::Insert:
        setGridImmediateEditor(true);
        break;
    default:
        break;
    }
}

void TFrameEditor::DataSourceFrameEditorDataChange(Data::Field *) {}

void TFrameEditor::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    FrameResize();
}

void TFrameEditor::FrameResize()
{
    const int inspectorWidth = width() / 2;
    cxDBVerticalGridFrameEditor->setMinimumWidth(qMin(inspectorWidth, 420));
    cxDBVerticalGridFrameEditorResize();
}

void TFrameEditor::cxDBVerticalGridFrameEditorResize()
{
    const int inspectorWidth = qMax(cxDBVerticalGridFrameEditor->width(), width() / 2);
    if (inspectorWidth > 0)
        cxDBVerticalGridFrameEditor->setRowHeaderWidth(inspectorWidth / 2);
}

void TFrameEditor::ActionFileNewExecute()
{
    if (!gridRecordAction(ActionFileNew))
        cxDBNavigatorFrameEditor->clickButton(Ui::DBNavigator::Button::Insert);
}

void TFrameEditor::ActionFileSaveExecute()
{
    CommitFocusedEditor();
    if (!gridRecordAction(ActionFileSave))
        cxDBNavigatorFrameEditor->clickButton(Ui::DBNavigator::Button::Post);
}

void TFrameEditor::ActionFileCancelExecute()
{
    if (!gridRecordAction(ActionFileCancel))
        cxDBNavigatorFrameEditor->clickButton(Ui::DBNavigator::Button::Cancel);
}

void TFrameEditor::ActionFileDeleteExecute()
{
    if (!gridRecordAction(ActionFileDelete))
        cxDBNavigatorFrameEditor->clickButton(Ui::DBNavigator::Button::Delete);
}

void TFrameEditor::ActionUndoExecute()
{
    ActionFileCancel->trigger();
}

void TFrameEditor::ActionAutoRefreshEnabledExecute()
{
    if (ActionAutoRefreshEnabled->isChecked())
        TimerDataSourceRefresh->start();
    else
        TimerDataSourceRefresh->stop();
    ActionAutoRefreshEnabled->setToolTip(TimerDataSourceRefresh->isActive()
                                             ? QStringLiteral("Auto Refresh every %1 seconds").arg(unsigned(TimerDataSourceRefresh->interval()) / 1000)
                                             : QStringLiteral("Auto Refresh disabled"));
}

void TFrameEditor::TimerDataSourceRefreshTimer()
{
    Data::Dataset *dataset = BoundDataSet();
    if (!dataset || dataset->state() != Data::DatasetState::Browse || gridCustomizing())
        return;
    dataset->refresh();
}

void TFrameEditor::ActionZoomInExecute()
{
    dxLayoutControl1->beginUpdate();
    setFramePointSize(pointSizeOf(font()) + 1);
    gridBestFit();
    dxLayoutControl1->endUpdate();
}

void TFrameEditor::ActionZoomOutExecute()
{
    dxLayoutControl1->beginUpdate();
    const int size = pointSizeOf(font());
    if (size > 1) {
        setFramePointSize(size - 1);
        gridBestFit();
    }
    dxLayoutControl1->endUpdate();
}

void TFrameEditor::ActionZoomResetExecute()
{
    dxLayoutControl1->beginUpdate();
    takeMainWindowFont();
    gridBestFit();
    dxLayoutControl1->endUpdate();
}

void TFrameEditor::setFramePointSize(int points)
{
    QFont changed = font();
    changed.setPointSize(points);
    setFont(changed);
}

void TFrameEditor::ActionFontChooseExecute()
{
    Ui::FontDialog dialog(QString(), font(), nullptr);
    if (!dialog.execute(this))
        return;
    dxLayoutControl1->beginUpdate();
    setFont(dialog.font());
    dxLayoutControl1->endUpdate();
}

void TFrameEditor::ApplicationEvents1SettingChange(int flag)
{
    if (flag == SPI_SETLOGICALDPIOVERRIDE)
        takeMainWindowFont();
}

bool TFrameEditor::mailSetUpOrTold()
{
    TDMSendMail mail(this);
    mail.UseMessageDialogs = true;
    return mail.SetUpOrTold();
}

void TFrameEditor::emailChosen()
{
    if (mailSetUpOrTold())
        ActionEmailExecute();
}

void TFrameEditor::gridEmailChosen()
{
    if (mailSetUpOrTold())
        ActionQGridEmailExecute();
}

void TFrameEditor::ActionEmailExecute()
{
    ActionQGridEmail->trigger();
}

void TFrameEditor::cxEditRepositoryFrameEditorButtonSendEmailPropertiesButtonClick(QWidget *editor)
{
    auto *edit = qobject_cast<QLineEdit *>(editor);
    if (edit)
        ComposeEmailTo(edit->text());
}

void TFrameEditor::cxCheckBoxQGridModeClick()
{
    setGridMode(cxCheckBoxQGridMode->isChecked());
}

void TFrameEditor::Gridmode1Click()
{
    setGridMode(gridModeMenuAction->isChecked());
}

void TFrameEditor::ActionQGridLayoutExecute() {}
