// How the record editor makes its parts: components, actions, the layout, the tool bar's
// buttons, menus and handlers.
#include "MasterData/Editors/Base/FrameEditor.h"
#include "Platform/Ui/Controls/MenuArrowRoom.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Sys/Program/WindowMessages.h"
#include "Platform/Ui/Core/ActionList.h"
#include "Platform/Ui/Core/ActionRoutine.h"
#include "Platform/Ui/Core/Application.h"
#include "Platform/Ui/Core/PropertiesStore.h"
#include "Platform/Ui/DataControls/DBNavigator.h"
#include "Platform/Ui/DataControls/EditRepository.h"
#include "Platform/Ui/DataControls/NewRowActions.h"
#include "Platform/Ui/DataControls/PendingEditActions.h"
#include "Platform/Ui/Controls/MarkupLabel.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/VerticalGrid/VerticalGrid.h"
#include "Platform/Ui/VerticalGrid/CaptionColumn.h"

namespace {

// The words of an action as a caption: its text without the mark of its shortcut letter.
QString captionOf(const QAction *action)
{
    // The text is copied before the cut, since remove() changes the string it is called on; the
    // action keeps its shortcut letter. "&Grid" gives "Grid", and a doubled "&&" would go
    // entirely.
    return QString(action->text()).remove(QLatin1Char('&'));
}

// A button of the editor's tool bar that runs the action: its glyph alone, 25 pixels square,
// where the action has one; else its caption at the caption's own width, never clipped.
QToolButton *actionButton(QWidget *parent, QAction *action)
{
    auto *button = new QToolButton(parent);
    // The default action ties the two together: the button takes over its text, icon, tool tip,
    // enabled and checked state, and a click triggers it. So buttons need no click handlers of
    // their own.
    button->setDefaultAction(action);
    // The icon is looked at once, as the button is made. An action given its icon later would keep
    // a text button, so icons have to be in place before createLayout runs.
    if (action->icon().isNull()) {
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setFixedHeight(25);
    } else {
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        button->setFixedSize(25, 25);
    }
    return button;
}

// A button of the editor's own views and commands, flat until the pointer is over it.
QToolButton *viewButton(QWidget *parent, QAction *action)
{
    QToolButton *button = actionButton(parent, action);
    // Cuts the six letters of "Action" off the front, so ActionBestFit gives cxButtonBestFit. The
    // action must already have its object name, and that name must begin with "Action", or the
    // wrong letters are lost.
    button->setObjectName(QStringLiteral("cxButton") + action->objectName().mid(int(qstrlen("Action"))));
    button->setAutoRaise(true);
    return button;
}

} // namespace

// Makes the parts that stand outside the layout tree. It has to run before createLayout, which
// places the vertical grid, the navigator and the progress label, and before connectHandlers,
// which listens to the source and the timer. The frame is the parent of these parts and frees them
// with itself.
void TFrameEditor::createComponents()
{
    // The frame's own source, apart from FDataSource, which the host hands in. connectHandlers
    // listens to this one for state and data changes and counts both when it looks for pending
    // edits.
    DataSourceFrameEditor = new Data::DataSource(this);
    DataSourceFrameEditor->setObjectName(QStringLiteral("DataSourceFrameEditor"));
    // Made but not started, and given no interval here; its timeout is handled in connectHandlers.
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
    Ui::KeepCaptionColumnFitted(cxDBVerticalGridFrameEditor);

    cxDBNavigatorFrameEditor = new Ui::DBNavigator(this);
    cxDBNavigatorFrameEditor->setObjectName(QStringLiteral("cxDBNavigatorFrameEditor"));
    using B = Ui::DBNavigator::Button;
    // The bar's own button brings a deleted record back.
    cxDBNavigatorFrameEditor->setButtonHint(B::Custom, QStringLiteral("Restore"));
    // The plain record commands are hidden here because the frame has actions of its own for new,
    // save, delete and cancel, which also reach the focused list. Custom is hidden too, so its
    // "Restore" hint shows only once something makes that button visible.
    for (B hidden : {B::PriorPage, B::NextPage, B::Filter, B::Refresh, B::SaveBookmark, B::GotoBookmark, B::Custom, B::Insert,
                     B::Append, B::Delete, B::Edit, B::Post, B::Cancel})
        cxDBNavigatorFrameEditor->setButtonVisible(hidden, false);
    cxDBNavigatorFrameEditor->setInfoPanelVisible(true);

    cxCheckBoxQGridMode = new QCheckBox(QStringLiteral("Grid mode"), this);
    cxCheckBoxQGridMode->setObjectName(QStringLiteral("cxCheckBoxQGridMode"));
    // The check box has no place in the layout. Without the explicit hide it would appear in the
    // frame's top left corner as soon as the frame is shown.
    cxCheckBoxQGridMode->hide();
    cxCheckBoxHideGroupedColumns = new QCheckBox(QStringLiteral("Hide grouped columns"), this);
    cxCheckBoxHideGroupedColumns->setObjectName(QStringLiteral("cxCheckBoxHideGroupedColumns"));
    // Starts on, like the menu entry "Hide Columns on Grouping" in createMenus; change both
    // starting values together. This box is the one whose state goes into the properties store.
    cxCheckBoxHideGroupedColumns->setChecked(true);
    cxCheckBoxHideGroupedColumns->hide();
    // Not hidden by itself: createLayout puts it into an item that starts invisible.
    cxLabelImportExportProgress = new Ui::MarkupLabel(this);
    cxLabelImportExportProgress->setObjectName(QStringLiteral("cxLabelImportExportProgress"));

    cxEditRepositoryFrameEditor = new Ui::EditRepository(this);
    cxEditRepositoryFrameEditor->setObjectName(QStringLiteral("cxEditRepositoryFrameEditor"));
    // The repository makes and names the item; the frame keeps the pointer so that connectHandlers
    // can attach to its buttonClick signal.
    cxEditRepositoryFrameEditorButtonSendEmail = cxEditRepositoryFrameEditor->createItem(
        Ui::EditRepositoryItem::Kind::ButtonEdit, QStringLiteral("cxEditRepositoryFrameEditorButtonSendEmail"));
    cxEditRepositoryFrameEditorButtonSendEmail->buttons = {{QStringLiteral("Email"), QStringLiteral("Email..."), -1, true}};
}

// Fills the four action lists. It must run before createLayout, createMenus and connectHandlers,
// which all use these pointers. The first argument of each add is more than a label: createLayout
// derives the names of buttons and layout items from the actions' object names.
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
    // Edit controls and grid start shown and the inspector starts hidden, until stored settings
    // say otherwise. The checks are set before connectHandlers attaches the handlers, so no view
    // handler runs while the layout groups do not exist yet.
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
    // Both panels start switched off, as a checkable action is unchecked until told otherwise.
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
    // A plain Qt line edit that has the focus claims Ctrl+Z for its own typing; the record's undo
    // gets the key when the focus is elsewhere in the editor.
    ActionUndo = editor->add(QStringLiteral("ActionUndo"), QStringLiteral("Undo"), QStringLiteral("Undo"), 21,
                             QKeySequence(QStringLiteral("Ctrl+Z")));
    ActionAutoRefreshEnabled = editor->add(QStringLiteral("ActionAutoRefreshEnabled"), QStringLiteral("Auto Refresh Enabled"),
                                           QStringLiteral("Refresh disabled"), 38);
    ActionAutoRefreshEnabled->setCheckable(true);
    // Starts disabled, and createLayout hides its button as well. An editor that offers automatic
    // refresh has to enable the action and show the item dxLayoutItemAutoRefresh.
    ActionAutoRefreshEnabled->setEnabled(false);
    ActionImport = editor->add(QStringLiteral("ActionImport"), QStringLiteral("Import Table..."), QStringLiteral("Import..."), 39);
    ActionExport = editor->add(QStringLiteral("ActionExport"), QStringLiteral("Export Table..."), QStringLiteral("Export..."), 40);
    // These two are bound to handlers in connectHandlers like the others, but are hidden so that
    // no menu or button offers them.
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
    // Two key sequences, as Qt reports the number pad's keys with KeypadModifier. The first is
    // Ctrl with the pad's plus. The second is Ctrl with the equals key, which carries the plus
    // sign on a US keyboard, so that Shift is not needed.
    ActionZoomIn->setShortcuts({QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Plus)),
                                QKeySequence(QStringLiteral("Ctrl+="))});
    ActionZoomOut = editor->add(QStringLiteral("ActionZoomOut"), QStringLiteral("Zoom Out"), QStringLiteral("Zoom Out"), 13);
    ActionZoomOut->setShortcuts({QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Minus)),
                                 QKeySequence(QStringLiteral("Ctrl+-"))});
    ActionZoomReset = editor->add(QStringLiteral("ActionZoomReset"), QStringLiteral("Zoom 100%"), QStringLiteral("Zoom 100%"), 14);
    // As with the other zoom actions, the number pad's key and the one in the main row are both
    // named.
    ActionZoomReset->setShortcuts({QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_0)),
                                   QKeySequence(QStringLiteral("Ctrl+0"))});
    ActionReportDesigner = editor->add(QStringLiteral("ActionReportDesigner"), QStringLiteral("Report Designer..."));
    ActionGoogleSheetsExport = editor->add(QStringLiteral("ActionGoogleSheetsExport"), QStringLiteral("Send to Google Sheets"));
    ActionOnLost = editor->add(QStringLiteral("ActionOnLost"), QStringLiteral("OnLost"));
    ActionOnRestored = editor->add(QStringLiteral("ActionOnRestored"), QStringLiteral("OnRestored"));

    // ActionListUser is left out, and the loop sees the actions that exist now. An action added to
    // any list later needs its shortcut context and addAction from whoever adds it.
    for (Ui::ActionList *list : {ActionListLayout, ActionListQGrid, ActionListFrameEditor})
        for (QAction *action : list->actions()) {
            // Limits a shortcut to the time the focus is inside this frame. With Qt's default, the
            // whole window, two editors in one window would both answer to Ctrl+S, and Qt would
            // treat the key as ambiguous and trigger neither.
            action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            // A shortcut works only for an action that belongs to a widget. Most of these sit on
            // no menu or button of the frame, so the frame itself has to carry them.
            addAction(action);
        }
}

// Builds the tree from the root down: the editor group holds the edit controls, then the grid
// controls (inspector beside grid), then the navigator bar. Items stand in the order they are
// added, so moving a call moves its part on the screen. Needs createComponents and createActions
// first; createMenus comes after it.
void TFrameEditor::createLayout()
{
    // Without margins the layout control fills the frame to its edges.
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    dxLayoutControl1 = new Ui::LayoutControl(this);
    dxLayoutControl1->setObjectName(QStringLiteral("dxLayoutControl1"));
    outer->addWidget(dxLayoutControl1);
    // The layout control brings its root group with it; here it is only fetched and named.
    dxLayoutControl1Group_Root = dxLayoutControl1->root();
    dxLayoutControl1Group_Root->setObjectName(QStringLiteral("dxLayoutControl1Group_Root"));

    dxLayoutGroupFrameEditor = dxLayoutControl1Group_Root->addGroup(QStringLiteral("dxLayoutGroupFrameEditor"), QStringLiteral("Editor"));
    dxLayoutGroupFrameEditor->setShowBorder(false);
    dxLayoutGroupFrameEditor->setCaptionVisible(false);
    dxLayoutControl1GroupEditControls =
        dxLayoutGroupFrameEditor->addGroup(QStringLiteral("dxLayoutControl1GroupEditControls"), QStringLiteral("Edit Controls"));
    dxLayoutControl1GroupEditControls->setCaptionVisible(false);
    // Shown as tabs, the tallest page (a truck's pictures) would push the list and its
    // navigator below a small screen's edge: the pages scroll instead.
    dxLayoutControl1GroupEditControls->setScrollsPages(true);
    // The splitters of the design are places between the groups; this layout sizes the groups itself.
    dxLayoutControlFrameEditorSplitterItem1 =
        dxLayoutGroupFrameEditor->addItem(QStringLiteral("dxLayoutControlFrameEditorSplitterItem1"), QStringLiteral("Splitter"), nullptr);
    dxLayoutControlFrameEditorSplitterItem1->setCaptionVisible(false);
    dxLayoutControlFrameEditorSplitterItem1->setVisible(false);
    // The row under the edit controls, with the inspector added first and the grid after it. The
    // inspector and the grid have a group each so that either can be shown or hidden alone.
    dxLayoutControl1GroupGridControls =
        dxLayoutGroupFrameEditor->addGroup(QStringLiteral("dxLayoutControl1GroupGridControls"), QStringLiteral("Grid Controls"));
    dxLayoutControl1GroupGridControls->setDirection(Ui::LayoutGroup::Direction::Horizontal);
    dxLayoutControl1GroupGridControls->setCaptionVisible(false);
    // The list takes the height the fields leave; the fields keep to the height they need.
    dxLayoutControl1GroupGridControls->setAlignVert(Ui::LayoutGroup::AlignVert::Client);
    dxLayoutControl1GroupInspector =
        dxLayoutControl1GroupGridControls->addGroup(QStringLiteral("dxLayoutControl1GroupInspector"), QStringLiteral("Inspector"));
    dxLayoutControl1GroupInspector->setCaptionVisible(false);
    dxLayoutControl1ItemInspector =
        dxLayoutControl1GroupInspector->addItem(QStringLiteral("dxLayoutControl1ItemInspector"), QStringLiteral("Inspector"), cxDBVerticalGridFrameEditor);
    dxLayoutControl1ItemInspector->setCaptionVisible(false);
    // Added between the inspector's group and the grid's, so that it keeps its place between them
    // although it has no control and is not shown.
    dxLayoutControl1SplitterItemGridControls =
        dxLayoutControl1GroupGridControls->addItem(QStringLiteral("dxLayoutControl1SplitterItemGridControls"), QStringLiteral("Splitter"), nullptr);
    dxLayoutControl1SplitterItemGridControls->setCaptionVisible(false);
    dxLayoutControl1SplitterItemGridControls->setVisible(false);
    // Stays empty in this method: no item is added, and dxLayoutControl1ItemGrid is not set here.
    // Do not use that pointer before the grid's item has been made.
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
        // Goes through nav, so whatever is added with this helper becomes a direct child of the
        // navigator bar. The item is returned for callers that hide it or tie it to an action.
        Ui::LayoutItem *item = nav->addItem(name, caption, control);
        item->setCaptionVisible(false);
        return item;
    };
    addItem(QStringLiteral("dxLayoutItemNavigator"), QStringLiteral("Navigator"), cxDBNavigatorFrameEditor);
    Ui::LayoutItem *refresh = addItem(QStringLiteral("dxLayoutItemAutoRefresh"), captionOf(ActionAutoRefreshEnabled), viewButton(this, ActionAutoRefreshEnabled));
    // This item is not tied to the action's visibility as the ones in the loop below are, so
    // making the action visible does not bring the button back; the item itself must be shown.
    refresh->setVisible(false);
    // The order of this list is the order of the buttons in the bar.
    for (QAction *action : {ActionQGridExpandAll, ActionQGridCollapseAll, ActionQGridToggleGridLines, ActionBestFit,
                            ActionQGridFindPanelVisible, ActionQGridFilterBoxVisible, ActionLayoutVisibleEditControls,
                            ActionLayoutVisibleInspector, ActionLayoutVisibleGrid}) {
        // From ActionBestFit come the item dxLayoutItemBestFit and the button cxButtonBestFit;
        // renaming an action renames both. The item is also the context of the connection below,
        // so the connection ends when the item is destroyed and cannot reach a dead one.
        Ui::LayoutItem *item = addItem(QStringLiteral("dxLayoutItem") + action->objectName().mid(6), captionOf(action), viewButton(this, action));
        // A command or view the editor does not offer (its action hidden) has no button either.
        connect(action, &QAction::visibleChanged, item, [item, action] { item->setVisible(action->isVisible()); });
    }
    // A view the editor does not offer does not show, whatever state it was saved in.
    for (QAction *view : {ActionLayoutVisibleEditControls, ActionLayoutVisibleInspector, ActionLayoutVisibleGrid})
        connect(view, &QAction::visibleChanged, this, [this] { ShowGroupsFromActions(); });
    // Made by hand and without a default action, because a click here is to drop a menu and not
    // run ActionQGridLayout. Only the icon is taken from that action.
    auto *gridLayout = new QToolButton(this);
    gridLayout->setObjectName(QStringLiteral("cxButtonQGridLayout"));
    gridLayout->setText(QStringLiteral("Grid Layout"));
    gridLayout->setIcon(ActionQGridLayout->icon());
    // The style has to be settled before the next call, which reads it to choose between a fixed
    // width and one fitted to the caption.
    gridLayout->setToolButtonStyle(gridLayout->icon().isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly);
    // The button has no menu at this point, so null is passed on, which Qt accepts. What counts
    // here is the popup mode and the size: 44 by 25 with an icon, as wide as the caption without
    // one. createMenus hands over the menu later.
    SetToolButtonMenu(gridLayout, gridLayout->menu(), QToolButton::InstantPopup, 44);
    gridLayout->setToolTip(QStringLiteral("Grid Layout"));
    addItem(QStringLiteral("dxLayoutItemQGridLayout"), QStringLiteral("Grid Layout"), gridLayout);
    for (QAction *action : {ActionQGridExport, ActionFilePrint, ActionEmail})
        addItem(QStringLiteral("dxLayoutItem") + action->objectName().mid(6), captionOf(action), viewButton(this, action));
    // Takes the buttons that AddToolButton makes. The three numbered user buttons made next go
    // into the bar itself, after this group, and not into it.
    dxLayoutGroupUserButtons = nav->addGroup(QStringLiteral("dxLayoutGroupUserButtons"), QStringLiteral("User Buttons"));
    dxLayoutGroupUserButtons->setDirection(Ui::LayoutGroup::Direction::Horizontal);
    dxLayoutGroupUserButtons->setShowBorder(false);
    dxLayoutGroupUserButtons->setCaptionVisible(false);
    int userIndex = 1;
    // Runs over the addresses of the member pointers so that each new button is stored in its
    // field. The second pass, for example, sets cxButtonUser2 and names its item
    // dxLayoutItemUser2.
    for (QToolButton **user : {&cxButtonUser1, &cxButtonUser2, &cxButtonUser3}) {
        *user = new QToolButton(this);
        (*user)->setObjectName(QStringLiteral("cxButtonUser%1").arg(userIndex));
        // Hidden until an editor has a use for it. To show one, show its layout item, as that is
        // what is switched off here.
        addItem(QStringLiteral("dxLayoutItemUser%1").arg(userIndex), QStringLiteral("User Button %1").arg(userIndex), *user)->setVisible(false);
        ++userIndex;
    }
    // Added directly and not with the helper above, which would switch off the caption: here the
    // caption is meant to be read beside the label.
    dxLayoutItemImportExportProgress = nav->addItem(QStringLiteral("dxLayoutItemImportExportProgress"),
                                                    QStringLiteral("Import/export progress:"), cxLabelImportExportProgress);
    dxLayoutItemImportExportProgress->setVisible(false);
}

void TFrameEditor::SetToolButtonMenu(QToolButton *button, QMenu *menu, QToolButton::ToolButtonPopupMode mode, int glyphWidth)
{
    // The button does not become the menu's owner; the menu must have another parent or owner that
    // outlives its use.
    button->setMenu(menu);
    button->setPopupMode(mode);
    button->setFixedHeight(25);
    // The style decides, not whether there is an icon, so callers set it first. An icon button is
    // done after this branch.
    if (button->toolButtonStyle() == Qt::ToolButtonIconOnly) {
        button->setFixedWidth(glyphWidth);
        return;
    }
    // The button's own size hint measures its caption and, for a button split in two, the
    // arrow's half; a menu that drops at any click draws its arrow at the caption's end.
    button->setMaximumWidth(QWIDGETSIZE_MAX);
    // A button that was once fixed, say at 25 pixels, has that number as its minimum and maximum
    // width. The maximum was lifted just above; the minimum is cleared in the else branch, and for
    // an instant popup the width is left to LeaveRoomForMenuArrow.
    if (mode == QToolButton::InstantPopup)
        Ui::LeaveRoomForMenuArrow(button);
    else
        button->setMinimumWidth(0);
    // Fixed here means held to the size hint and not to a number: when the caption changes, the
    // hint changes and the width follows, while spare room in the bar does not stretch the button.
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// Needs the actions from createActions, and the layout control and the grid layout button from
// createLayout. The menus hold the same action objects as the buttons and shortcuts, so a check
// mark or a disabled state shows the same everywhere.
void TFrameEditor::createMenus()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenu1->addActions({ActionLayoutSave, ActionLayoutCustomize, ActionLayoutReset});
    PopupMenu1->addSeparator();
    PopupMenu1->addAction(ActionLayoutAllowCustomization);
    PopupMenu1->addSeparator();
    PopupMenu1->addAction(ActionFontChoose);
    // Without this policy Qt does not send customContextMenuRequested, and the right click would
    // open nothing.
    dxLayoutControl1->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position comes in the layout control's own coordinates while popup wants screen ones,
    // hence the mapping. popup returns at once and does not wait for a choice.
    connect(dxLayoutControl1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &position) { PopupMenu1->popup(dxLayoutControl1->mapToGlobal(position)); });

    PopupMenuQGridLayout = new QMenu(this);
    PopupMenuQGridLayout->setObjectName(QStringLiteral("PopupMenuQGridLayout"));
    PopupMenuQGridLayout->addActions({ActionQGridLayoutOpen, ActionQGridLayoutSave, ActionQGridLayoutSaveAs});
    PopupMenuQGridLayout->addSeparator();
    // This entry, like the two other text entries below, is made by the menu and belongs to it. It
    // is in none of the action lists, so createActions gives it no shortcut context.
    gridModeMenuAction = PopupMenuQGridLayout->addAction(QStringLiteral("Grid Mode"));
    gridModeMenuAction->setObjectName(QStringLiteral("Gridmode1"));
    gridModeMenuAction->setCheckable(true);
    hideGroupedColumnsMenuAction = PopupMenuQGridLayout->addAction(QStringLiteral("Hide Columns on Grouping"));
    hideGroupedColumnsMenuAction->setObjectName(QStringLiteral("HideColumnsonGrouping1"));
    hideGroupedColumnsMenuAction->setCheckable(true);
    // Matches the starting state of cxCheckBoxHideGroupedColumns.
    hideGroupedColumnsMenuAction->setChecked(true);
    PopupMenuQGridLayout->addActions({ActionQGridImmediateEditor, ActionQGridShowRulesManagerDialog});
    gridLinesMenuAction = PopupMenuQGridLayout->addAction(QStringLiteral("Toggle Grid Lines"));
    gridLinesMenuAction->setObjectName(QStringLiteral("ToggleGridLines1"));
    PopupMenuQGridLayout->addSeparator();
    PopupMenuQGridLayout->addAction(ActionQGridLayoutReset);
    // The button was a local of createLayout, so it is found again by its object name; the two
    // strings must stay the same. Setting the menu directly keeps the popup mode and size chosen
    // there.
    if (auto *button = findChild<QToolButton *>(QStringLiteral("cxButtonQGridLayout")))
        button->setMenu(PopupMenuQGridLayout);
}

// The last of these steps, since it uses the components, the actions, the layout control and the
// menu entries. From here on, clicks, data changes, timer ticks and window messages reach the
// editor's methods.
void TFrameEditor::connectHandlers()
{
    // The handlers are named on TFrameEditor, but a call through a pointer to a virtual member
    // runs the subclass's override. An editor that overrides ActionFilePrintExecute, for instance,
    // needs no connection of its own, and adding one would run it twice.
    auto bind = [this](QAction *action, void (TFrameEditor::*handler)()) {
        Ui::ConnectShowingErrors(action, this, handler);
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
    // Bound to gridEmailChosen and not to ActionQGridEmailExecute, so that a computer without mail
    // set up is told so before a file is written. ActionEmail goes through emailChosen for the
    // same reason.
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
    // triggered, like clicked on the check box below, comes from the user and not from setChecked.
    // Code can therefore bring one control into line with the other without starting its handler.
    connect(gridModeMenuAction, &QAction::triggered, this, &TFrameEditor::Gridmode1Click);
    connect(cxCheckBoxQGridMode, &QCheckBox::clicked, this, &TFrameEditor::cxCheckBoxQGridModeClick);
    connect(TimerDataSourceRefresh, &QTimer::timeout, this, [this] {
        // An exception must not escape into Qt's event loop, so it is caught here, and the timer
        // needs its own guard because it does not go through bind.
        try {
            TimerDataSourceRefreshTimer();
        } catch (const std::exception &error) {
            // Stopped before the error is shown: a message box keeps the event loop running, and
            // further ticks could fail again and pile up messages. Refreshing stays off until the
            // timer is started anew.
            TimerDataSourceRefresh->stop();
            Ui::ShowException(error);
        }
    });
    connect(dxLayoutControl1, &Ui::LayoutControl::customization, this, &TFrameEditor::dxLayoutControl1Customization);
    // The lambda drops the signal's arguments and calls the virtual method, so a subclass's
    // version is the one that runs.
    connect(DataSourceFrameEditor, &Data::DataSource::stateChange, this, [this] { DataSourceFrameEditorStateChange(); });
    // The record actions work on the bound rows and on any list of the editor (a subclass's
    // detail lists among them): they have something to do while one of those is edited.
    FPendingEdit = new Ui::PendingEditActions(this, {ActionFileSave, ActionFileCancel, ActionUndo}, [this] {
        // Collected at each call and not once, so lists that a subclass adds after this point are
        // included.
        QList<Data::DataSource *> sources = Ui::PendingEditActions::viewSourcesWithin(this);
        // FDataSource is a guarded pointer and turns null when the host's source is destroyed or
        // none is bound, so this list can hold a null entry.
        sources << DataSourceFrameEditor << FDataSource.data();
        return sources;
    });
    // New is there only where its rows take a new one; the new row takes the keys typed next.
    FNewRowActions = new Ui::NewRowActions(this, {ActionFileNew}, [this] { return NewRowSource(); });
    connect(cxDBNavigatorFrameEditor, &Ui::DBNavigator::rowAdded, this, &TFrameEditor::FocusNewRow);
    connect(DataSourceFrameEditor, &Data::DataSource::dataChange, this,
            [this](Data::DataSource *, Data::Field *field) { DataSourceFrameEditorDataChange(field); });
    connect(cxEditRepositoryFrameEditorButtonSendEmail, &Ui::EditRepositoryItem::buttonClick, this,
            [this](QWidget *editor, int) { cxEditRepositoryFrameEditorButtonSendEmailPropertiesButtonClick(editor); });
    // done is handed on as a reference, so what the handler writes into it gets back to the
    // navigator. The signal must carry a valid pointer, as it is not checked here.
    connect(cxDBNavigatorFrameEditor, &Ui::DBNavigator::buttonsButtonClick, this,
            [this](int index, bool *done) { cxDBNavigatorFrameEditorButtonsButtonClick(cxDBNavigatorFrameEditor, index, *done); });
    // Calls the virtual MessageHandler, so a subclass can take a message first and pass the rest
    // to the frame's version.
    Sys::InstallMessageMap(this, [this](Sys::WindowMessage &message) { MessageHandler(message); });

    // For each view the check state and the hint are stored as a pair. The hint's wording depends
    // on the state, so restoring one without the other could leave "Hide Grid" on a hidden grid.
    // The name is the key the value is kept under; a renamed key no longer finds what was stored.
    cxPropertiesStore1->addProperty(ActionLayoutVisibleEditControls, QStringLiteral("ActionLayoutVisibleEditControls.Checked"), "checked");
    cxPropertiesStore1->addProperty(ActionLayoutVisibleEditControls, QStringLiteral("ActionLayoutVisibleEditControls.Hint"), "toolTip");
    cxPropertiesStore1->addProperty(ActionLayoutVisibleInspector, QStringLiteral("ActionLayoutVisibleInspector.Checked"), "checked");
    cxPropertiesStore1->addProperty(ActionLayoutVisibleInspector, QStringLiteral("ActionLayoutVisibleInspector.Hint"), "toolTip");
    cxPropertiesStore1->addProperty(ActionLayoutVisibleGrid, QStringLiteral("ActionLayoutVisibleGrid.Checked"), "checked");
    cxPropertiesStore1->addProperty(ActionLayoutVisibleGrid, QStringLiteral("ActionLayoutVisibleGrid.Hint"), "toolTip");
    // The key here is plain "Checked", without the object's name, so another property must not be
    // added under that name.
    cxPropertiesStore1->addProperty(cxCheckBoxHideGroupedColumns, QStringLiteral("Checked"), "checked");
}

// Works once createLayout has made the group, which is why subclasses add their buttons at the end
// of AfterConstruction.
void TFrameEditor::AddToolButton(QAction *action)
{
    // The number is the group's count plus one: the first button gets dxLayoutItemUserButton1, the
    // next dxLayoutItemUserButton2. The names stay distinct as long as no item is taken out of the
    // group. The button comes from actionButton and not viewButton, so it is not flat and gets no
    // object name.
    Ui::LayoutItem *item = dxLayoutGroupUserButtons->addItem(
        QStringLiteral("dxLayoutItemUserButton%1").arg(dxLayoutGroupUserButtons->count() + 1), action->text(), actionButton(this, action));
    // The caption still serves as the item's name when the user customises the layout.
    item->setCaptionVisible(false);
}
