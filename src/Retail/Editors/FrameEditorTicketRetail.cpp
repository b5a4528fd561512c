/*
 * Puts retail sales in a grid above a grid of their lines, with a date filter at the left and an
 * inspector of the sale in focus below, and lets the user save, print, e-mail, move and restore
 * them. Construction makes the data modules, filter, actions and layout; AfterConstruction then
 * binds the data and applies the filter for the first time. An apply comes back through
 * ActionFilterAfterApplyExecute, which hands the table name to FDMTicketsRetail, makes the grids
 * where they do not exist yet and refreshes the inspector. The grids, filter and inspector share
 * that module's datasets, so the destructor takes the grids and the inspector off them before it
 * releases the module.
 */
#include "Retail/Editors/FrameEditorTicketRetail.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

#include "Grids/InitVerticalGrid.h"
#include "Grids/QGridHelpers.h"
#include "Grids/Screens/FrameQGrid.h"
#include "MasterData/Modules/DMOrder.h"
#include "MasterData/Modules/DMPaymentInfo.h"
#include "MasterData/Modules/DMTruck.h"
#include "MasterData/Modules/DMZone.h"
#include "MasterData/TicketEditors/TicketEditorMenus.h"
#include "MasterData/TicketEditors/TicketEditorSelection.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Ui/Core/ActionList.h"
#include "Platform/Ui/Core/ActionRoutine.h"
#include "Platform/Ui/Core/Application.h"
#include "Platform/Ui/Core/Component.h"
#include "Platform/Ui/Core/FocusWatch.h"
#include "Platform/Ui/DataControls/DBNavigator.h"
#include "Platform/Ui/DataControls/EditRepository.h"
#include "Platform/Ui/Grid/Grid.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Platform/Ui/Core/PropertiesStore.h"
#include "Platform/Ui/VerticalGrid/VerticalGrid.h"
#include "Settings/Folders/DMFolderUtils.h"
#include "Tickets/Filter/FrameTicketDateFilter.h"
#include "Retail/Data/DMTicketsRetail.h"
#include "Tickets/Settings/DMTicketSettings.h"

namespace {

// The filter panel's width beside the grids, the narrowest it gets on a small screen, and what
// its frame takes of it.
constexpr int filterPanelWidth = 380;
constexpr int filterPanelNarrowest = 300;
// Taken off both panel widths when the filter is placed: it prefers 380 - 24 = 356 and may shrink
// to 300 - 24 = 276.
constexpr int filterPanelFrame = 24;
// Height a grid has before the layout sizes it; makeGrid also sets its minimum height to zero, so
// this is a start and not a floor.
constexpr int gridStartHeight = 200;
constexpr int navigatorRowSpacing = 2;
// The inspector shows a few rows however little room the screen leaves it.
constexpr int inspectorLeast = 60;

using B = Ui::DBNavigator::Button;

void information(const QString &text)
{
    Ui::MessageDlg(text, Ui::MsgDlgType::Information, Ui::mbOK);
}

// A null dataset counts as not editing, so callers need no check of their own. Insert counts
// beside Edit because a row just begun is no more stored than one being changed.
bool editing(const Data::Dataset *dataset)
{
    return dataset && (dataset->state() == Data::DatasetState::Edit || dataset->state() == Data::DatasetState::Insert);
}

// Pairs serial number and ticket number in the form EmailTickets takes, keeping the order of the
// selection; an empty selection gives an empty list.
QList<TRetailTicketEntry> retailEntries(const TTicketList &tickets)
{
    QList<TRetailTicketEntry> entries;
    for (const TTicketRef &ticket : tickets)
        entries << TRetailTicketEntry{ticket.SerialNumber, ticket.TicketNumber};
    return entries;
}

} // namespace

// The order of the steps matters: the sales module is handed a pointer to the settings module, so
// the settings come first, and arrangeLayout places the check box and labels that createControls
// makes.
TFrameEditorTicketRetail::TFrameEditorTicketRetail(QWidget *owner) : TFrameEditor(owner, QStringLiteral("FrameEditorTicketRetail"))
{
    setProperty("HelpContext", 6042);
    FDMPaymentInfo = std::make_unique<TDMPaymentInfo>(nullptr);
    FDMTicketSettings.reset(Ui::Create<TDMTicketSettings>(nullptr));
    FDMTicketsRetail.reset(Ui::Create<TDMTicketsRetail>(nullptr));
    // The inspector names a sale's state from the editor's ticket states.
    FDMTicketsRetail->setProperty("ticketSettingsModule", QVariant::fromValue<QObject *>(FDMTicketSettings.get()));
    // The filter gets the editor's owner and not the editor itself, which is why the destructor
    // deletes it by hand and other methods check that it still exists.
    FFrameTicketDateFilter = Ui::Create<TFrameTicketDateFilter>(owner);
    createActions();
    createControls();
    arrangeLayout();
}

TFrameEditorTicketRetail::~TFrameEditorTicketRetail()
{
    // Runs the closing steps here when nobody called BeforeDestruction before deleting the editor;
    // the flag keeps them from running twice.
    if (!FBeforeDestructionRun) {
        try {
            BeforeDestruction();
        } catch (const std::exception &error) {
            // A destructor cannot raise; the user sees why the sale was not saved.
            Ui::ShowException(error);
        }
    }
    // Nothing may show or keep the sales once their module is gone.
    SetDataSource(nullptr);
    for (TFrameQGrid *grid : {FFrameQGridTicketInbound, FFrameQGridTicketItem}) {
        if (!grid)
            continue;
        // The layout is saved while the view still has its data source and columns. A grid is null
        // here when no filter apply ever made it.
        grid->SaveLayout(QString());
        grid->cxGridFrameQGridDBTableView1->setDataSource(nullptr);
    }
    delete FFrameQGridTicketInbound;
    delete FFrameQGridTicketItem;
    FFrameQGridTicketInbound = FFrameQGridTicketItem = nullptr;
    cxDBVerticalGridFrameEditor->setDataSource(nullptr);
    // The sales module goes before the settings module, whose pointer it was given in the
    // constructor. The grids went earlier still, since their columns use editors that belong to
    // the settings and payment modules.
    FDMTicketsRetail.reset();
    delete FFrameTicketDateFilter.data();
    FDMTicketSettings.reset();
    FDMPaymentInfo.reset();
}

void TFrameEditorTicketRetail::createActions()
{
    // Makes an action in the user's action list and ties it to a member function. The connection
    // shows what the handler raises, so an exception does not travel through the toolkit's signal
    // code.
    auto add = [this](const char *name, const QString &caption, const QString &hint, void (TFrameEditorTicketRetail::*handler)()) {
        QAction *action = ActionListUser->add(QString::fromLatin1(name), caption, hint);
        Ui::ConnectShowingErrors(action, this, handler);
        return action;
    };
    ActionFilterAfterApply = add("ActionFilterAfterApply", QStringLiteral("ActionFilterAfterApply"), QString(),
                                 &TFrameEditorTicketRetail::ActionFilterAfterApplyExecute);
    // Not meant for the user: the action exists so that placeDateFilter can hand it to the filter
    // as the hook to run after an apply.
    ActionFilterAfterApply->setVisible(false);
    ActionFileMove = add("ActionFileMove", QStringLiteral("Move..."), QStringLiteral("Move"), &TFrameEditorTicketRetail::ActionFileMoveExecute);
    ActionFileRestore = add("ActionFileRestore", QStringLiteral("Restore"), QStringLiteral("Restore"),
                            &TFrameEditorTicketRetail::ActionFileRestoreExecute);
    // Both stay disabled until the first filter apply, which enables one of the two according to
    // whether deleted sales are listed.
    ActionFileMove->setEnabled(false);
    ActionFileRestore->setEnabled(false);
    ActionEmail->setText(QStringLiteral("Ticket"));
}

void TFrameEditorTicketRetail::createControls()
{
    cxCheckBoxUseSelectedDate = new QCheckBox(QStringLiteral("Use selected date for new Tickets"), this);
    cxCheckBoxUseSelectedDate->setObjectName(QStringLiteral("cxCheckBoxUseSelectedDate"));
    // Set before the signal is connected, so this first value does not reach the sales module;
    // AfterConstruction copies it there.
    cxCheckBoxUseSelectedDate->setChecked(true);
    connect(cxCheckBoxUseSelectedDate, &QCheckBox::toggled, this, &TFrameEditorTicketRetail::cxCheckBoxUseSelectedDateClick);
    cxPropertiesStore1->addProperty(cxCheckBoxUseSelectedDate, QStringLiteral("cxCheckBoxUseSelectedDate.Checked"), "checked");
    // The labels hold the places of the two grids in the layout until placeGrid hides them and
    // puts the real grids in.
    for (QLabel **label : {&cxLabelGridTicket, &cxLabelGridTicketItem}) {
        *label = new QLabel(this);
        (*label)->setObjectName(label == &cxLabelGridTicket ? QStringLiteral("cxLabelGridTicket") : QStringLiteral("cxLabelGridTicketItem"));
    }
    cxEditRepositoryMemos = new Ui::EditRepository(this);
    cxEditRepositoryMemos->setObjectName(QStringLiteral("cxEditRepositoryMemos"));
    // Numbers the memos cxDBMemo1 to cxDBMemo4 in step with the list. gridEditors gives the first
    // two to the sales and the last two to the lines.
    int index = 1;
    for (Ui::EditRepositoryItem **memo : {&cxDBMemo1, &cxDBMemo2, &cxDBMemo3, &cxDBMemo4})
        *memo = cxEditRepositoryMemos->createItem(Ui::EditRepositoryItem::Kind::MemoPopup, QStringLiteral("cxDBMemo%1").arg(index++));

    // The print and e-mail buttons open a menu of the grid and the chosen sales.
    cxButtonFilePrint = findChild<QToolButton *>(QStringLiteral("cxButtonFilePrint"));
    cxButtonEmail = findChild<QToolButton *>(QStringLiteral("cxButtonEmail"));
    const TTicketEditorMenus menus = AddTicketEditorMenus(this, [this] { PopupMenuItemPrintGridClick(); });
    PopupMenuPrint = menus.PopupMenuPrint;
    PopupMenuItemPrintGrid = menus.PopupMenuItemPrintGrid;
    PopupMenuItemPrintTicket = menus.PopupMenuItemPrintTicket;
    PopupMenuEmail = menus.PopupMenuEmail;
    EmailGrid1 = menus.EmailGrid1;
    TicketEmail = menus.TicketEmail;
}

// The filter panel at the left; at the right the sales over their lines, the inspector and the
// navigator row; the edit controls and the base's own grid have no place here.
void TFrameEditorTicketRetail::arrangeLayout()
{
    Ui::LayoutControl *layout = dxLayoutControl1;
    Ui::LayoutGroup *root = dxLayoutControl1Group_Root;
    // Everything down to endUpdate is one batch, so the layout is not rebuilt for each group moved
    // or added. The two calls must stay paired.
    layout->beginUpdate();
    root->setDirection(Ui::LayoutGroup::Direction::Horizontal);
    dxLayoutControl1GroupFilterControls = root->addGroup(QStringLiteral("dxLayoutControl1GroupFilterControls"), QStringLiteral("Filter"));
    dxLayoutControl1GroupFilterControls->setCaptionVisible(false);
    dxLayoutControl1GroupFilterControls->setShowBorder(true);
    dxLayoutControl1GroupFilterControls->setExpandButton(true);
    dxLayoutControl1GroupFilterControls->setAlignVert(Ui::LayoutGroup::AlignVert::Client);
    connect(dxLayoutControl1GroupFilterControls, &Ui::LayoutGroup::expandedChanged, this, [this](bool expanded) {
        expanded ? dxLayoutControl1GroupFilterControlsExpanded() : dxLayoutControl1GroupFilterControlsCollapsed();
    });
    // Made without a control: the filter is put in by placeDateFilter during AfterConstruction.
    dxLayoutItemFrameTicketDateFilter = dxLayoutControl1GroupFilterControls->addItem(
        QStringLiteral("dxLayoutItemFrameTicketDateFilter"), QStringLiteral("Ticket Date Filter"), nullptr);
    dxLayoutItemUseSelectedDate = dxLayoutControl1GroupFilterControls->addItem(QStringLiteral("dxLayoutItemUseSelectedDate"), QString(),
                                                                               cxCheckBoxUseSelectedDate);
    dxLayoutItemUseSelectedDate->setCaptionVisible(false);
    dxLayoutSplitterItemFilterControls = root->addItem(QStringLiteral("dxLayoutSplitterItemFilterControls"), QString(), nullptr);
    dxLayoutSplitterItemFilterControls->setVisible(false);
    dxLayoutGroup2 = root->addGroup(QStringLiteral("dxLayoutGroup2"), QString());
    dxLayoutGroup2->setCaptionVisible(false);
    dxLayoutGroup2->setShowBorder(false);
    // The groups the base made are moved rather than made anew, so the base's pointers to them
    // stay good: the grids on top of the right-hand column, the navigator row under them.
    layout->moveItem(dxLayoutControl1GroupGridControls, dxLayoutGroup2, 0);
    layout->moveItem(dxLayoutControl1GroupNavigator, dxLayoutGroup2, 1);
    dxLayoutControl1GroupNavigator->setItemSpacing(navigatorRowSpacing);
    dxLayoutGroupUserButtons->setItemSpacing(navigatorRowSpacing);

    Ui::LayoutGroup *controls = dxLayoutControl1GroupGridControls;
    controls->setDirection(Ui::LayoutGroup::Direction::Vertical);
    controls->setAlignVert(Ui::LayoutGroup::AlignVert::Client);
    dxLayoutGroupTicket = controls->addGroup(QStringLiteral("dxLayoutGroupTicket"), QStringLiteral("Sales"));
    dxLayoutGroupTicket->setAlignVert(Ui::LayoutGroup::AlignVert::Client);
    dxLayoutItemGridTicket = dxLayoutGroupTicket->addItem(QStringLiteral("dxLayoutItemGridTicket"), QStringLiteral("Ticket Grid"), cxLabelGridTicket);
    dxLayoutItemGridTicket->setCaptionVisible(false);
    dxLayoutControl1SplitterItem1 = controls->addSplitter(QStringLiteral("dxLayoutControl1SplitterItem1"));
    dxLayoutGroupTicketItem = controls->addGroup(QStringLiteral("dxLayoutGroupTicketItem"), QStringLiteral("Sale Items"));
    dxLayoutGroupTicketItem->setAlignVert(Ui::LayoutGroup::AlignVert::Client);
    dxLayoutItemGridTicketItem =
        dxLayoutGroupTicketItem->addItem(QStringLiteral("dxLayoutItemGridTicketItem"), QStringLiteral("Ticket Item Grid"), cxLabelGridTicketItem);
    dxLayoutItemGridTicketItem->setCaptionVisible(false);
    // Each item goes to the end in turn, which leaves the order sales, splitter, lines, inspector,
    // splitter, base grid. The casts give the braced list one element type, without which the loop
    // would not compile.
    for (Ui::LayoutItemBase *item : {static_cast<Ui::LayoutItemBase *>(dxLayoutControl1GroupInspector),
                                     static_cast<Ui::LayoutItemBase *>(dxLayoutControl1SplitterItemGridControls),
                                     static_cast<Ui::LayoutItemBase *>(dxLayoutControl1GroupGrid)})
        layout->moveItem(item, controls, controls->count());
    dxLayoutControl1GroupInspector->setExpandButton(true);
    dxLayoutControl1GroupInspector->setAlignVert(Ui::LayoutGroup::AlignVert::Client);
    // Folding or unfolding the inspector changes the room there is to share, so its height is
    // worked out again.
    connect(dxLayoutControl1GroupInspector, &Ui::LayoutGroup::expandedChanged, this, [this] { FrameResize(); });
    dxLayoutControl1GroupGrid->setVisible(false);
    layout->moveItem(dxLayoutControl1GroupEditControls, dxLayoutGroupFrameEditor, 0);
    dxLayoutGroupFrameEditor->setVisible(false);
    dxLayoutControl1SplitterItemGridControls->setVisible(false);
    // The base's find panel, filter box, export and grid layout buttons work on its own grid,
    // which this editor does not show.
    for (const char *hidden : {"dxLayoutItemNavigator", "dxLayoutItemQGridFindPanelVisible", "dxLayoutItemQGridFilterBoxVisible",
                               "dxLayoutItemQGridExport", "dxLayoutItemQGridLayout", "dxLayoutItemLayoutVisibleEditControls",
                               "dxLayoutItemLayoutVisibleInspector", "dxLayoutItemLayoutVisibleGrid"})
        if (Ui::LayoutItemBase *item = layout->findItem(QString::fromLatin1(hidden)))
            item->setVisible(false);
    // With the history emptied, an undo in the layout cannot take this arrangement apart and bring
    // back the base's.
    layout->clearUndoHistory();
    layout->endUpdate();
    cxDBVerticalGridFrameEditor->setRowHeaderWidth(506);
}

// Must run before the first apply: it hands over the after-apply action, and without that the
// apply would make no grids and set no table name.
void TFrameEditorTicketRetail::placeDateFilter()
{
    TFrameTicketDateFilter *filter = FFrameTicketDateFilter;
    dxLayoutItemFrameTicketDateFilter->setCaptionVisible(false);
    dxLayoutItemFrameTicketDateFilter->replaceControl(nullptr);
    dxLayoutItemFrameTicketDateFilter->replaceControl(filter);
    dxLayoutItemFrameTicketDateFilter->setVisible(true);
    filter->setFont(font());
    // The filter is sized to 356 and may go down to 276, while the group around it is held to the
    // full 380, leaving 24 for the frame.
    filter->SetPreferredWidth(filterPanelWidth - filterPanelFrame);
    filter->setMinimumWidth(filterPanelNarrowest - filterPanelFrame);
    dxLayoutControl1GroupFilterControls->setMaximumWidth(filterPanelWidth);
    filter->ActionAfterApply = ActionFilterAfterApply;
}

void TFrameEditorTicketRetail::AfterConstruction()
{
    TFrameEditor::AfterConstruction();
    FFrameTicketDateFilter->setObjectName(QStringLiteral("TFrameEditorTicketRetail_TFrameTicketDateFilter"));
    // The check box reports changes only, so its present state has to be copied to the module
    // once, and before the first apply.
    FDMTicketsRetail->UseSelectedDate = cxCheckBoxUseSelectedDate->isChecked();
    dxLayoutControl1GroupEditControls->setVisible(false);
    ActionLayoutVisibleEditControls->setChecked(false);
    dxLayoutControl1SplitterItemGridControls->setVisible(false);
    SetDataSource(FDMTicketsRetail->DataSourceTicketInbound);
    dxLayoutControl1GroupGrid->setVisible(false);
    // The filter works on the very dataset the sales grid and the inspector show, so an apply
    // changes what they list.
    FFrameTicketDateFilter->SetDataSet(FDMTicketsRetail->DataSourceTicketInbound->dataSet());
    placeDateFilter();
    // The first apply. It comes after the data is bound and the hook is in place, because the hook
    // is what makes the grids and enables Move or Restore.
    FFrameTicketDateFilter->ActionFilterApplyExecute();
    dxLayoutControl1GroupFilterControls->setWidth(filterPanelWidth);
    alignInspector();
}

// The flag is set before the base is called: if the base raises, the destructor does not start the
// closing steps a second time.
void TFrameEditorTicketRetail::BeforeDestruction()
{
    FBeforeDestructionRun = true;
    TFrameEditor::BeforeDestruction();
    // Takes the filter out of the layout while both still exist, since the destructor deletes the
    // filter by itself. It may already have gone with its owner.
    if (FFrameTicketDateFilter)
        dxLayoutItemFrameTicketDateFilter->replaceControl(nullptr);
}

// Null until the first filter apply has made the sales grid, and again once the destructor has
// deleted it.
Ui::GridTableView *TFrameEditorTicketRetail::ticketView() const
{
    return FFrameQGridTicketInbound ? FFrameQGridTicketInbound->cxGridFrameQGridDBTableView1 : nullptr;
}

Data::Dataset *TFrameEditorTicketRetail::ticketData() const
{
    return FDMTicketsRetail ? FDMTicketsRetail->DataSourceTicketInbound->dataSet() : nullptr;
}

bool TFrameEditorTicketRetail::deletedChosen() const
{
    return FFrameTicketDateFilter && FFrameTicketDateFilter->RadioButtonDeleted->isChecked();
}

// ---- the date filter's hook ----

void TFrameEditorTicketRetail::ActionFilterAfterApplyExecute()
{
    // The table name is set before the grids are shown and the inspector refreshed, so that they
    // work on the table just chosen and not on the one before.
    FDMTicketsRetail->TableName = FFrameTicketDateFilter->GetTicketTableName();
    ShowTicketItemGrid();
    ShowTicketGrid();
    refreshInspector();
    // The module keeps a date with a time, so the start date of the filter goes in as midnight of
    // that day.
    FDMTicketsRetail->SelectedDate = QDateTime(FFrameTicketDateFilter->GetStartDate(), QTime(0, 0));
    const bool deleted = deletedChosen();
    // Restore and Move exclude each other: listing deleted sales enables Restore, any other choice
    // enables Move. Both grids exist by now, so the handlers can rely on ticketView().
    ActionFileRestore->setEnabled(deleted);
    ActionFileMove->setEnabled(!deleted);
}

// ---- the grids ----

TRetailGridEditors TFrameEditorTicketRetail::gridEditors(bool items) const
{
    TRetailGridEditors editors;
    editors.noteMemo = items ? cxDBMemo3 : cxDBMemo1;
    editors.shipToNoteMemo = items ? cxDBMemo4 : cxDBMemo2;
    editors.paymentMethod = FDMPaymentInfo->cxEditRepositoryPaymentInfoLookupComboBoxPaymentMethod;
    editors.ticketState = FDMTicketSettings->LookupComboBoxTicketState;
    // The zone editor is reached through the truck and order modules, any of which may be absent;
    // zoneDistinct then keeps its default and the other editors are still given.
    TDMOrder *order = FDMTicketsRetail->DMTruck ? FDMTicketsRetail->DMTruck->GetDMOrder() : nullptr;
    if (order && order->ZoneModule)
        editors.zoneDistinct = order->ZoneModule->cxEditRepositoryZoneLookupComboBoxZoneIDDistinct;
    return editors;
}

bool TFrameEditorTicketRetail::SetupTicketGridColumns(Ui::Grid *grid, Ui::GridTableView *view, QObject *module)
{
    // The leading :: is needed: inside the class the member of the same name hides the free
    // function, and a plain call would not find the one with four parameters.
    return ::SetupTicketGridColumns(grid, view, module, gridEditors(false));
}

bool TFrameEditorTicketRetail::SetupTicketItemGridColumns(Ui::Grid *grid, Ui::GridTableView *view, QObject *module)
{
    return ::SetupTicketItemGridColumns(grid, view, module, gridEditors(true));
}

TFrameQGrid *TFrameEditorTicketRetail::makeGrid(const QString &settingsName, const QString &componentName)
{
    auto *grid = new TFrameQGrid(this, settingsName);
    grid->setObjectName(componentName);
    // The frame itself stays hidden. Only the grid inside it is shown, once placeGrid has put that
    // into the layout; the frame goes on serving its actions, settings and column routine.
    grid->hide();
    grid->cxGridFrameQGrid->setMinimumHeight(0);
    grid->cxGridFrameQGrid->resize(grid->cxGridFrameQGrid->width(), gridStartHeight);
    // Layouts go into a subfolder named after the editor, so changing the editor's object name
    // would leave saved grid layouts unfound.
    grid->SetSettingsFolder(QDir(TDMFolderUtils().GetLayoutFolder()).filePath(objectName()));
    return grid;
}

// Sets up either grid alike. The focus watch ends in TicketGridExit for both, so leaving the lines
// grid saves the sale just as leaving the sales grid does.
void TFrameEditorTicketRetail::prepareNavigator(TFrameQGrid *grid)
{
    Ui::GridTableView *view = grid->cxGridFrameQGridDBTableView1;
    Ui::DBNavigator *navigator = view->navigator();
    // New rows start from the Insert button alone; the click handlers treat Insert and Append the
    // same.
    navigator->setButtonVisible(B::Append, false);
    navigator->setButtonVisible(B::Insert, true);
    for (B hidden : {B::PriorPage, B::NextPage, B::Edit, B::Filter})
        navigator->setButtonVisible(hidden, false);
    view->setNavigatorVisible(true);
    view->options.appending = false;
    view->options.deleting = true;
    // The options above are plain fields, so the view learns of their change through this call.
    view->optionsChanged();
    navigator->setConfirmDelete(GridConfirmDeleteSetting());
    // Leaving the grid as a whole for another control of the window, not moving between its
    // cells, saves the sale. A box the sale's own change asks in (a question, the progress of its
    // save) takes the focus into a window of its own: that is no leaving, and a save then would
    // post the sale in the middle of its change.
    Ui::WatchFocusOf(grid->cxGridFrameQGrid, {}, [this] { TicketGridExit(); });
}

void TFrameEditorTicketRetail::setUpColumnsOnce(TFrameQGrid *grid, const QString &dataSourceName)
{
    Ui::GridTableView *view = grid->cxGridFrameQGridDBTableView1;
    // Having columns is the sign that setup is done, so an apply after the first costs nothing
    // here. The routine must be assigned before this is called, or the grid stays without columns.
    if (view->columnCount() > 0 || !grid->ColumnSetupRoutine)
        return;
    // A grid made while its dataset could not be opened gets its columns at the next apply.
    if (grid->ColumnSetupRoutine(grid->cxGridFrameQGrid, view, FDMTicketsRetail.get(), dataSourceName)) {
        // The sales' drivers, customers and the lines' materials and descriptions whole, again
        // with each day's sales, and never narrower than their rules give them (as at the
        // counter), unless the site saved a layout of its own.
        KeepGridColumnsFitted(view, grid->LayoutFileName(), GivenColumnWidths::KeptAsTheLeast);
        // A saved layout is read once the columns exist, since it has nothing to apply to before
        // that. The empty name matches the one the destructor saves under.
        grid->RestoreLayout(QString());
        grid->SetCustomNavigatorButtonsVisible(false);
    }
}

void TFrameEditorTicketRetail::placeGrid(TFrameQGrid *grid, Ui::LayoutItem *place, QLabel *placeholder)
{
    // Runs at every filter apply, so a grid already in its place is left alone instead of being
    // taken out and put back.
    if (place->control() != grid->cxGridFrameQGrid) {
        place->replaceControl(nullptr);
        placeholder->hide();
        place->replaceControl(grid->cxGridFrameQGrid);
    }
    place->setVisible(true);
}

// The grid is made and wired at the first call. Later calls skip that part, try the columns again
// if there are none yet, and see that the grid is in its place.
void TFrameEditorTicketRetail::ShowTicketGrid()
{
    if (!FFrameQGridTicketInbound) {
        FFrameQGridTicketInbound = makeGrid(QStringLiteral("TicketInbound"), QStringLiteral("FFrameQGridTicketInbound"));
        // Assigned before setUpColumnsOnce below, which does nothing for a grid without a routine.
        // The data source name it passes is not used here.
        FFrameQGridTicketInbound->ColumnSetupRoutine = [this](Ui::Grid *grid, Ui::GridTableView *view, QObject *module, const QString &) {
            return SetupTicketGridColumns(grid, view, module);
        };
        Ui::GridTableView *view = FFrameQGridTicketInbound->cxGridFrameQGridDBTableView1;
        // The sale the search hides is not shown or typed over in the inspector.
        connect(view, &Ui::GridTableView::shownRowsChanged, this, &TFrameEditorTicketRetail::followShownRow);
        prepareNavigator(FFrameQGridTicketInbound);
        connect(view->navigator(), &Ui::DBNavigator::buttonsButtonClick, this,
                [this](int index, bool *done) { TicketGridNavigatorButtonClick(index, *done); });
    }
    setUpColumnsOnce(FFrameQGridTicketInbound, QStringLiteral("DataSourceTicketInbound"));
    placeGrid(FFrameQGridTicketInbound, dxLayoutItemGridTicket, cxLabelGridTicket);
}

void TFrameEditorTicketRetail::ShowTicketItemGrid()
{
    if (!FFrameQGridTicketItem) {
        FFrameQGridTicketItem = makeGrid(QStringLiteral("TicketItem"), QStringLiteral("FFrameQGridTicketItem"));
        FFrameQGridTicketItem->ColumnSetupRoutine = [this](Ui::Grid *grid, Ui::GridTableView *view, QObject *module, const QString &) {
            return SetupTicketItemGridColumns(grid, view, module);
        };
        Ui::GridTableView *view = FFrameQGridTicketItem->cxGridFrameQGridDBTableView1;
        // The lines are the sale's in view: none while the sales' search hides the sale.
        WithholdWithRecord(view);
        prepareNavigator(FFrameQGridTicketItem);
        // Same wiring as for the sales grid, but the handler differs: here Insert adds a line, and
        // buttons it does not treat itself go on to the grid frame.
        connect(view->navigator(), &Ui::DBNavigator::buttonsButtonClick, this,
                [this](int index, bool *done) { TicketItemGridNavigatorButtonClick(index, *done); });
    }
    setUpColumnsOnce(FFrameQGridTicketItem, QStringLiteral("DataSourceTicketItem"));
    placeGrid(FFrameQGridTicketItem, dxLayoutItemGridTicketItem, cxLabelGridTicketItem);
}

// Notes how many refusals the user has been told of when leaving begins.
// AskToSaveTheSaleBeforeLeaving compares the count later, so this has to be called first.
void TFrameEditorTicketRetail::LeaveRequested()
{
    FRefusalsAtLeaveRequest = FDMTicketsRetail ? FDMTicketsRetail->RefusalsTold() : 0;
}

// True lets the user leave, false keeps the editor open. The base asks first about its own
// changes; the sale is asked about only if it still waits to be stored after that.
bool TFrameEditorTicketRetail::AskToSaveTheSaleBeforeLeaving()
{
    if (!AskToSaveChangesBeforeLeaving())
        return false;
    if (!FDMTicketsRetail || !FDMTicketsRetail->SaleWaitsToBeStored())
        return true;
    // A changed count means a save was refused and the user told since leaving began. With 3 noted
    // and 4 now, the editor stays open without asking again about a sale that was just refused.
    if (FDMTicketsRetail->RefusalsTold() != FRefusalsAtLeaveRequest)
        return false;
    const int answer = Ui::MessageDlg(QStringLiteral("Save changes?"), Ui::MsgDlgType::Confirmation, Ui::mbYes | Ui::mbNo | Ui::mbCancel);
    if (answer == Ui::mrNo) {
        // No drops the pending changes of the sales and of their lines alike, so that neither is
        // left waiting without the other. Closed datasets and those with nothing pending are
        // skipped.
        for (Data::Dataset *rows : {FDMTicketsRetail->DataSourceTicketInbound->dataSet(), FDMTicketsRetail->DataSourceTicketItem->dataSet()})
            if (rows && rows->isActive() && rows->updatesPending())
                rows->cancelUpdates();
        return true;
    }
    // Yes lets the user leave only if the store succeeds; Cancel, or closing the question, keeps
    // the editor open.
    return answer == Ui::mrYes && FDMTicketsRetail->StoreTheSale();
}

// The editor's own saves call the module's save rather than trigger its action, and tell what
// it raises here: a sale cancelled or held elsewhere raises, and an error must not pass through
// the toolkit's signal code (a focus change, an action, a navigator's click).
void TFrameEditorTicketRetail::saveSale()
{
    // The enabled state of the save action decides whether there is anything to do, so a focus
    // change with the action disabled passes without effect.
    if (FDMTicketsRetail && FDMTicketsRetail->ActionSave->isEnabled())
        Ui::RunShowingErrors([this] { FDMTicketsRetail->ActionSaveExecute(); });
}

void TFrameEditorTicketRetail::TicketGridExit()
{
    saveSale();
}

void TFrameEditorTicketRetail::TicketGridNavigatorButtonClick(int buttonIndex, bool &done)
{
    // The index is the button's position in the navigator, so it is compared through indexOf and
    // not with the enum value. Buttons not named here leave done untouched, and the navigator
    // carries on with its own work.
    if (buttonIndex == Ui::DBNavigator::indexOf(B::Insert) || buttonIndex == Ui::DBNavigator::indexOf(B::Append)) {
        // A new sale comes with its first, empty line.
        FDMTicketsRetail->ActionNew->trigger();
        done = true;
    } else if (buttonIndex == Ui::DBNavigator::indexOf(B::Post)) {
        // The save shows its errors instead of raising them, so the columns are fitted and the
        // click counts as handled even when the sale was refused.
        saveSale();
        FFrameQGridTicketInbound->GridBestFit->trigger();
        if (FFrameQGridTicketItem)
            FFrameQGridTicketItem->GridBestFit->trigger();
        done = true;
    }
}

void TFrameEditorTicketRetail::TicketItemGridNavigatorButtonClick(int buttonIndex, bool &done)
{
    // Everything but adding a line is left to the grid frame's own handler, which decides about
    // done itself.
    if (buttonIndex != Ui::DBNavigator::indexOf(B::Insert) && buttonIndex != Ui::DBNavigator::indexOf(B::Append)) {
        FFrameQGridTicketItem->cxGridFrameQGridDBTableView1NavigatorButtonsButtonClick(buttonIndex, done);
        return;
    }
    done = true;
    Data::Dataset *sales = FDMTicketsRetail->DataSourceTicketInbound->dataSet();
    // Browse is part of the test because a sale just begun is still in Insert: the click then adds
    // a line to it rather than starting another sale.
    if (sales->state() == Data::DatasetState::Browse && sales->isEmpty()) {
        // No sale to add a line to: a new sale begins, saved when the user leaves the grid.
        sales->append();
        return;
    }
    Data::Dataset *lines = FDMTicketsRetail->DataSourceTicketItem->dataSet();
    // The new line is posted at once, still empty, so it stands as a row of its own before the
    // user types; last() then brings it into focus.
    lines->append();
    lines->post();
    lines->last();
    FFrameQGridTicketItem->GridBestFit->trigger();
}

// ---- layout ----

void TFrameEditorTicketRetail::alignInspector()
{
    dxLayoutControl1GroupInspector->setAlignVert(ActionLayoutVisibleGrid->isChecked() ? Ui::LayoutGroup::AlignVert::Top
                                                                                      : Ui::LayoutGroup::AlignVert::Client);
    dxLayoutControl1SplitterItemGridControls->setVisible(ActionLayoutVisibleGrid->isChecked() && ActionLayoutVisibleInspector->isChecked());
}

void TFrameEditorTicketRetail::ActionLayoutResetExecute()
{
    TFrameEditor::ActionLayoutResetExecute();
    // Edit controls have no place in this editor, so they are hidden again after the base's reset,
    // while the inspector and the grid group are brought back.
    dxLayoutControl1GroupEditControls->setVisible(false);
    ActionLayoutVisibleEditControls->setChecked(false);
    dxLayoutControl1GroupInspector->setVisible(true);
    ActionLayoutVisibleInspector->setChecked(true);
    dxLayoutControl1GroupGridControls->setVisible(true);
    refreshInspector();
}

void TFrameEditorTicketRetail::ActionLayoutVisibleInspectorExecute()
{
    TFrameEditor::ActionLayoutVisibleInspectorExecute();
    refreshInspector();
    alignInspector();
}

// The sale in focus, as the other ticket editors' inspectors show their ticket: its weights with
// those in the ticket unit as Post stores them.
void TFrameEditorTicketRetail::refreshInspector()
{
    ShowInspectorRows([this] { InitVerticalGridTicketRetail(cxDBVerticalGridFrameEditor, FDMTicketsRetail.get(), QString()); });
}

void TFrameEditorTicketRetail::ActionLayoutVisibleGridExecute()
{
    TFrameEditor::ActionLayoutVisibleGridExecute();
    // The base's action acts on its own grid, which stays hidden here; its checked state is
    // applied to the sales and lines groups instead.
    dxLayoutControl1GroupGrid->setVisible(false);
    const bool shown = ActionLayoutVisibleGrid->isChecked();
    dxLayoutGroupTicket->setVisible(shown);
    dxLayoutGroupTicketItem->setVisible(shown);
    // The group stays visible even with both grids off, because arrangeLayout moved the inspector
    // into it.
    dxLayoutControl1GroupGridControls->setVisible(true);
    alignInspector();
}

// Gives the inspector half the height of the grid controls, within the room left and never under
// 60. With controls 600 high, a viewport of 600, content needing 650 and the inspector at 250, the
// others need 400, room is 200, and 200 wins over the half, 300. A viewport of 420 would leave 20,
// so the inspector gets 60.
void TFrameEditorTicketRetail::FrameResize()
{
    TFrameEditor::FrameResize();
    QWidget *controls = gridControls();
    // Before the layout has built or sized its widgets there is nothing to measure; the pass
    // queued by frameResizeLater does the work then.
    if (!controls || controls->height() <= 0)
        return;
    // Half the height, yet never so much that the grids, their navigators and the command row
    // under it are pushed below the frame on a small screen.
    QWidget *content = dxLayoutControl1->widget();
    // What everything except the inspector needs at least: the inspector's present height is part
    // of the minimum and is taken off again, so the result does not depend on its last size.
    const int others = (content ? content->minimumSizeHint().height() : controls->minimumSizeHint().height()) - cxDBVerticalGridFrameEditor->height();
    const int room = dxLayoutControl1->viewport()->height() - others;
    const int height = std::max(inspectorLeast, std::min(controls->height() / 2, room));
    // Stops the chain of layout passes: setting the height makes the layout run again, and an
    // unchanged result must not start another round.
    if (cxDBVerticalGridFrameEditor->height() == height)
        return;
    dxLayoutControl1->beginUpdate();
    cxDBVerticalGridFrameEditor->setFixedHeight(height);
    dxLayoutControl1->endUpdate();
}

QWidget *TFrameEditorTicketRetail::gridControls() const
{
    // The layout keeps the widget it built before the editor's own arrangement, hidden, under the
    // same name: the group is the one shown.
    QWidget *shown = nullptr;
    // isHidden tells whether the widget itself was hidden, so a group inside a window not yet on
    // screen still counts as shown. The result is null if the layout has built none.
    for (QWidget *widget : dxLayoutControl1->findChildren<QWidget *>(dxLayoutControl1GroupGridControls->objectName()))
        if (!widget->isHidden())
            shown = widget;
    return shown;
}

// The frame is resized before its layout has built and sized the grid controls for the new size:
// the inspector's share is worked out again once the layout has done so (the layout makes its
// group widgets anew when the inspector's height changes, so not from their own resize).
void TFrameEditorTicketRetail::showEvent(QShowEvent *event)
{
    TFrameEditor::showEvent(event);
    frameResizeLater();
}

void TFrameEditorTicketRetail::resizeEvent(QResizeEvent *event)
{
    TFrameEditor::resizeEvent(event);
    frameResizeLater();
}

// Folds a burst of show and resize events into one pass. The zero timer fires after the events
// already queued, and with the editor as its context it is dropped if the editor is destroyed
// first.
void TFrameEditorTicketRetail::frameResizeLater()
{
    if (FFrameResizePending)
        return;
    FFrameResizePending = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the pass, so that a resize the pass itself brings about can queue another
        // one.
        FFrameResizePending = false;
        FrameResize();
    });
}

void TFrameEditorTicketRetail::dxLayoutControl1GroupFilterControlsCollapsed()
{
    dxLayoutControlFrameEditorSplitterItem1->setVisible(false);
}

void TFrameEditorTicketRetail::dxLayoutControl1GroupFilterControlsExpanded()
{
    dxLayoutControlFrameEditorSplitterItem1->setVisible(false);
}

void TFrameEditorTicketRetail::cxCheckBoxUseSelectedDateClick()
{
    if (FDMTicketsRetail)
        FDMTicketsRetail->UseSelectedDate = cxCheckBoxUseSelectedDate->isChecked();
}

// ---- the grid actions, on the editor's two grids ----

void TFrameEditorTicketRetail::ActionQGridExpandAllExecute()
{
    if (FFrameQGridTicketInbound)
        FFrameQGridTicketInbound->GridExpandAll->trigger();
}

void TFrameEditorTicketRetail::ActionQGridCollapseAllExecute()
{
    if (FFrameQGridTicketInbound)
        FFrameQGridTicketInbound->GridCollapseAll->trigger();
}

void TFrameEditorTicketRetail::ActionQGridToggleGridLinesExecute()
{
    // Each grid switches its own lines over from their present state, and a grid not made yet is
    // passed over.
    for (TFrameQGrid *grid : {FFrameQGridTicketInbound, FFrameQGridTicketItem})
        if (grid)
            grid->GridLinesToggle->trigger();
}

void TFrameEditorTicketRetail::ActionBestFitExecute()
{
    for (TFrameQGrid *grid : {FFrameQGridTicketInbound, FFrameQGridTicketItem})
        if (grid)
            grid->GridBestFit->trigger();
}

// ---- printing and e-mail ----

void TFrameEditorTicketRetail::PopupMenuItemPrintGridClick()
{
    if (FFrameQGridTicketInbound)
        FFrameQGridTicketInbound->GridPrint->trigger();
}

// Prints stored sales by their serial numbers, so an open edit of the sale or of its lines has to
// be finished first: the printout would lack what is still being typed.
void TFrameEditorTicketRetail::ActionFilePrintExecute()
{
    Data::Dataset *dataset = ticketData();
    if (!dataset || editing(dataset) || editing(FDMTicketsRetail->DataSourceTicketItem->dataSet())) {
        information(QStringLiteral("The current Ticket must be saved before printing."));
        return;
    }
    if (deletedChosen()) {
        // The deleted sales are printed as the list shows them.
        PopupMenuItemPrintGridClick();
        return;
    }
    FSelectedSerialNumbers = ChosenTicketsToPrint(ticketView());
    // Nothing chosen to print ends here without a message.
    if (FSelectedSerialNumbers.isEmpty())
        return;
    // Serial numbers go over as one comma-separated text: sales 12 and 15 become "12,15".
    FDMTicketsRetail->PrintTickets(TTicketSelection{FSelectedSerialNumbers}.SerialNumbers().join(QLatin1Char(',')));
}

void TFrameEditorTicketRetail::ActionEmailExecute()
{
    Data::Dataset *dataset = ticketData();
    if (!dataset || !dataset->isActive() || dataset->isEmpty()) {
        information(QStringLiteral("There are no Tickets to email."));
        return;
    }
    if (editing(dataset) || editing(FDMTicketsRetail->DataSourceTicketItem->dataSet())) {
        information(QStringLiteral("The current Ticket must be saved before emailing."));
        return;
    }
    // Deleted sales go out through the grid's own e-mail action, as the list shows them, and not
    // as tickets.
    if (deletedChosen()) {
        ActionQGridEmail->trigger();
        return;
    }
    FSelectedSerialNumbers = CollectSelectedTickets(ticketView(), TTicketSelectionRule::Chosen).Tickets;
    FDMTicketsRetail->EmailTickets(retailEntries(FSelectedSerialNumbers), true);
}

// ---- move and restore ----

void TFrameEditorTicketRetail::ActionFileMoveExecute()
{
    // The choice is collected afresh from the grid at each call; the member keeps the latest one
    // and does not carry an earlier selection over.
    FSelectedSerialNumbers = CollectSelectedTickets(ticketView(), TTicketSelectionRule::Retail).Tickets;
    if (!FSelectedSerialNumbers.isEmpty())
        FDMTicketsRetail->MoveTickets(FSelectedSerialNumbers, false);
}

void TFrameEditorTicketRetail::ActionFileRestoreExecute()
{
    FSelectedSerialNumbers = CollectSelectedTickets(ticketView(), TTicketSelectionRule::Retail).Tickets;
    // Unlike a move, restoring also passes on the table name, read from the filter at this moment.
    // An empty choice does nothing.
    if (!FSelectedSerialNumbers.isEmpty())
        FDMTicketsRetail->MoveTicketsToTable(FSelectedSerialNumbers, FFrameTicketDateFilter->GetTicketTableName(), true);
}
