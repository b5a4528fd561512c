/*
 * Builds the ticket editor's screen and ties its ticket module, date filter, grid and inspector
 * together. The constructor makes the module, the filter and the layout; AfterConstruction then
 * binds the module's data source and gives the filter the data set and two hook actions. An apply
 * of the filter runs between those hooks: the first freezes grid and inspector, the second
 * rebuilds the inspector's rows, thaws both and sets the buttons by whether deleted tickets are
 * listed. Print, e-mail, move and restore collect tickets from the grid into
 * FSelectedSerialNumbers and pass them to the module. On teardown the views let go of the data
 * before the module is freed.
 */
#include "MasterData/TicketEditors/FrameEditorTicket.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QRadioButton>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

#include "Accounting/DMImportExport.h"
#include "Grids/Screens/FrameQGrid.h"
#include "Grids/InitQGridTickets.h"
#include "Grids/InitVerticalGrid.h"
#include "MasterData/TicketEditors/TicketEditorMenus.h"
#include "MasterData/TicketEditors/TicketEditorSelection.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Ui/Core/ActionList.h"
#include "Platform/Ui/Core/ActionRoutine.h"
#include "Platform/Ui/Core/Application.h"
#include "Platform/Ui/Core/Component.h"
#include "Platform/Ui/DataControls/DBNavigator.h"
#include "Platform/Ui/Controls/DateNavigator.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Platform/Ui/Grid/Grid.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/Core/PropertiesStore.h"
#include "Platform/Ui/VerticalGrid/VerticalGrid.h"
#include "Reports/Tickets/DMReportCustomTicket.h"
#include "Tickets/Filter/FrameTicketDateFilter.h"

namespace {

// The filter panel's width beside the list, the narrowest it gets on a small screen, and what
// its frame takes of it.
constexpr int filterPanelWidth = 380;
constexpr int filterPanelNarrowest = 300;
constexpr int filterPanelFrame = 24;
// Pixels between the buttons of the navigator row.
constexpr int navigatorRowSpacing = 2;
// The share of the main window's height that the grid takes below the inspector.
constexpr double gridShareBelowInspector = 0.4;

} // namespace

TFrameEditorTicket::TFrameEditorTicket(QWidget *owner) : TFrameEditor(owner, QStringLiteral("TFrameEditorTicket"))
{
    setProperty("HelpContext", 6042);
    // Made without an owner: FDMTickets alone decides when the module goes, which must be after
    // the views and the filter have let go of its data.
    FDMTickets.reset(Ui::Create<TDMTickets>(nullptr));
    FFrameTicketDateFilter = Ui::Create<TFrameTicketDateFilter>(owner);
    createActions();
    createControls();
    // Has to follow createControls, as it places the check box made there.
    arrangeLayout();
}

TFrameEditorTicket::~TFrameEditorTicket()
{
    // The flag says that BeforeDestruction has already begun, so it is not run a second time, not
    // even after it threw. Called from a destructor it resolves to this class's version, never to
    // one of a derived class.
    if (!FBeforeDestructionRun) {
        try {
            BeforeDestruction();
        } catch (const std::exception &error) {
            // A destructor cannot raise; the user sees why the ticket was not saved.
            Ui::ShowException(error);
        }
    }
    // An apply may have left the grid and the inspector frozen; their updates end before the views
    // are unbound below.
    endApplyUpdate();
    // Nothing may show or keep the ticket list once its module is gone.
    SetDataSource(nullptr);
    if (FFrameQGrid)
        FFrameQGrid->cxGridFrameQGridDBTableView1->setDataSource(nullptr);
    cxDBVerticalGridFrameEditor->setDataSource(nullptr);
    // The filter goes before the module whose data set it was given. If the main window has
    // deleted it already, the QPointer is null and the delete does nothing.
    delete FFrameTicketDateFilter.data();
    FDMTickets.reset();
}

void TFrameEditorTicket::createActions()
{
    // Puts an action in the frame's list and ties its trigger to a method of this class.
    // ActionAfterImport_ is made without it because it brings its own catch.
    auto add = [this](const char *name, const QString &caption, const QString &hint, void (TFrameEditorTicket::*handler)()) {
        QAction *action = ActionListUser->add(QString::fromLatin1(name), caption, hint);
        Ui::ConnectShowingErrors(action, this, handler);
        return action;
    };
    ActionFilterBeforeApply = add("ActionFilterBeforeApply", QStringLiteral("ActionFilterBeforeApply"), QString(),
                                  &TFrameEditorTicket::ActionFilterBeforeApplyExecute);
    ActionFilterAfterApply = add("ActionFilterAfterApply", QStringLiteral("ActionFilterAfterApply"), QString(),
                                 &TFrameEditorTicket::ActionFilterAfterApplyExecute);
    ActionBeforeImport_ = add("ActionBeforeImport_", QStringLiteral("ActionBeforeImport_"), QString(),
                              &TFrameEditorTicket::ActionBeforeImport_Execute);
    // The fix-ups' errors reach the import's caller, which shows them.
    ActionAfterImport_ = ActionListUser->add(QStringLiteral("ActionAfterImport_"), QStringLiteral("ActionAfterImport_"));
    // The exception is caught inside the slot, since Qt does not support one passing through its
    // signal delivery.
    connect(ActionAfterImport_, &QAction::triggered, this, [this] {
        try {
            ActionAfterImport_Execute();
        } catch (const std::exception &error) {
            Ui::ShowException(error);
        }
    });
    // These four are hooks handed to the filter and the import, not commands for the user, so they
    // must not show up among the visible actions.
    for (QAction *hook : {ActionFilterBeforeApply, ActionFilterAfterApply, ActionBeforeImport_, ActionAfterImport_})
        hook->setVisible(false);
    ActionFileMove = add("ActionFileMove", QStringLiteral("Move..."), QStringLiteral("Move"), &TFrameEditorTicket::ActionFileMoveExecute);
    ActionFileRestore = add("ActionFileRestore", QStringLiteral("Restore"), QStringLiteral("Restore"),
                            &TFrameEditorTicket::ActionFileRestoreExecute);
    // Both stay off until the filter's first apply, which enables one of the two: move for stored
    // tickets, restore for deleted ones.
    ActionFileMove->setEnabled(false);
    ActionFileRestore->setEnabled(false);
    ActionEmail->setText(QStringLiteral("Ticket"));
}

void TFrameEditorTicket::createControls()
{
    cxCheckBoxUseSelectedDate = new QCheckBox(QStringLiteral("Use selected date for new Tickets"), this);
    cxCheckBoxUseSelectedDate->setObjectName(QStringLiteral("cxCheckBoxUseSelectedDate"));
    cxCheckBoxUseSelectedDate->setChecked(true);
    // The signal comes with a click, not with setChecked, so a state set by code does not reach
    // the module this way; AfterConstruction copies the box's state itself.
    connect(cxCheckBoxUseSelectedDate, &QCheckBox::clicked, this, &TFrameEditorTicket::cxCheckBoxUseSelectedDateClick);
    cxPropertiesStore1->addProperty(cxCheckBoxUseSelectedDate, QStringLiteral("cxCheckBoxUseSelectedDate.Checked"), "checked");

    // The frame's print and e-mail buttons open a menu of the grid and the chosen tickets.
    cxButtonFilePrint = findChild<QToolButton *>(QStringLiteral("cxButtonFilePrint"));
    cxButtonEmail = findChild<QToolButton *>(QStringLiteral("cxButtonEmail"));
    // The print item gets a callback instead of the grid, so whether there is a grid is checked at
    // the click and not while the menu is built.
    const TTicketEditorMenus menus = AddTicketEditorMenus(this, [this] { PopupMenuItemPrintGridClick(); });
    PopupMenuPrint = menus.PopupMenuPrint;
    PopupMenuItemPrintGrid = menus.PopupMenuItemPrintGrid;
    PopupMenuItemPrintTicket = menus.PopupMenuItemPrintTicket;
    PopupMenuEmail = menus.PopupMenuEmail;
    EmailGrid1 = menus.EmailGrid1;
    TicketEmail = menus.TicketEmail;
}

// The filter panel at the left, the inspector above the grid at the right and the navigator row
// below them; the edit controls have no place here.
void TFrameEditorTicket::arrangeLayout()
{
    Ui::LayoutControl *layout = dxLayoutControl1;
    Ui::LayoutGroup *root = dxLayoutControl1Group_Root;
    layout->beginUpdate();
    // The root's children stand side by side in the order they are added: filter panel, splitter
    // item, then the group with the list.
    root->setDirection(Ui::LayoutGroup::Direction::Horizontal);
    dxLayoutGroup1 = root->addGroup(QStringLiteral("dxLayoutGroup1"), QString());
    dxLayoutGroup1->setCaptionVisible(false);
    dxLayoutGroup1->setShowBorder(true);
    // Collapsed, the filter panel keeps to its button and the list takes the width.
    dxLayoutGroup1->setExpandButton(true);
    connect(dxLayoutGroup1, &Ui::LayoutGroup::expandedChanged, this,
            [this](bool expanded) { expanded ? dxLayoutGroup1Expanded() : dxLayoutGroup1Collapsed(); });
    // Added empty; placeDateFilter puts the filter in later, when AfterConstruction has given it
    // its data set.
    dxLayoutItemFrameTicketDateFilter = dxLayoutGroup1->addItem(QStringLiteral("dxLayoutItemFrameTicketDateFilter"),
                                                                QStringLiteral("Ticket Date Filter"), nullptr);
    dxLayoutItem9 = dxLayoutGroup1->addItem(QStringLiteral("dxLayoutItem9"), QString(), cxCheckBoxUseSelectedDate);
    dxLayoutItem9->setCaptionVisible(false);
    dxLayoutSplitterItemFilterControls = root->addItem(QStringLiteral("dxLayoutSplitterItemFilterControls"), QString(), nullptr);
    dxLayoutSplitterItemFilterControls->setVisible(false);
    dxLayoutGroup2 = root->addGroup(QStringLiteral("dxLayoutGroup2"), QString());
    dxLayoutGroup2->setCaptionVisible(false);
    dxLayoutGroup2->setShowBorder(false);
    layout->moveItem(dxLayoutControl1GroupGridControls, dxLayoutGroup2, 0);
    layout->moveItem(dxLayoutControl1GroupNavigator, dxLayoutGroup2, 1);
    // The navigator row beside the filter panel fits a 1280-pixel screen as a tool bar does.
    dxLayoutControl1GroupNavigator->setItemSpacing(navigatorRowSpacing);
    dxLayoutGroupUserButtons->setItemSpacing(navigatorRowSpacing);
    dxLayoutControl1GroupGridControls->setDirection(Ui::LayoutGroup::Direction::Vertical);
    dxLayoutControl1GroupInspector->setAlignVert(Ui::LayoutGroup::AlignVert::Client);
    dxLayoutControl1GroupInspector->setExpandButton(true);
    // The grid's height depends on whether the inspector is expanded, so folding or unfolding it
    // must work the height out again.
    connect(dxLayoutControl1GroupInspector, &Ui::LayoutGroup::expandedChanged, this, [this] { FrameResize(); });
    // The edit controls are not removed but parked in a group that is hidden next, so the members
    // that refer to them stay valid.
    layout->moveItem(dxLayoutControl1GroupEditControls, dxLayoutGroupFrameEditor, 0);
    dxLayoutGroupFrameEditor->setVisible(false);
    dxLayoutControl1SplitterItemGridControls->setVisible(false);
    // The moves above are the screen's starting point; clearing the history keeps them from being
    // undone as if the user had made them.
    layout->clearUndoHistory();
    layout->endUpdate();
    cxDBVerticalGridFrameEditor->setRowHeaderWidth(510);
}

void TFrameEditorTicket::placeDateFilter()
{
    TFrameTicketDateFilter *filter = FFrameTicketDateFilter;
    dxLayoutItemFrameTicketDateFilter->setCaptionVisible(false);
    dxLayoutItemFrameTicketDateFilter->replaceControl(nullptr);
    dxLayoutItemFrameTicketDateFilter->replaceControl(filter);
    dxLayoutItemFrameTicketDateFilter->setVisible(true);
    filter->setFont(font());
    // The panel is 380 wide where the screen has the room; on a narrower one it gives up to 80
    // pixels so that the list's navigator row still shows whole beside it.
    filter->SetPreferredWidth(filterPanelWidth - filterPanelFrame);
    // The frame's 24 pixels come off both widths: the filter prefers 380 - 24 = 356 pixels and may
    // shrink to 300 - 24 = 276.
    filter->setMinimumWidth(filterPanelNarrowest - filterPanelFrame);
    dxLayoutGroup1->setMaximumWidth(filterPanelWidth);
    // Without these two an apply would neither freeze the views nor set the buttons to match the
    // listed tickets.
    filter->ActionAfterApply = ActionFilterAfterApply;
    filter->ActionBeforeApply = ActionFilterBeforeApply;
}

void TFrameEditorTicket::AfterConstruction()
{
    TFrameEditor::AfterConstruction();
    FFrameTicketDateFilter->setObjectName(QStringLiteral("TFrameEditorTicket_TFrameTicketDateFilter"));
    FDMTickets->UseSelectedDate = cxCheckBoxUseSelectedDate->isChecked();
    // This editor does not offer the edit controls: the button, its layout item and the group are
    // hidden, and the action is unchecked so that its state agrees with the screen.
    if (QWidget *editButton = findChild<QWidget *>(QStringLiteral("cxButtonLayoutVisibleEditControls")))
        editButton->hide();
    if (Ui::LayoutItemBase *item = dxLayoutControl1->findItem(QStringLiteral("dxLayoutItemLayoutVisibleEditControls")))
        item->setVisible(false);
    dxLayoutControl1GroupEditControls->setVisible(false);
    ActionLayoutVisibleEditControls->setChecked(false);
    // Needed once here because the splitter was hidden in arrangeLayout, whatever the two layout
    // actions say.
    showGridSplitter();
    SetDataSource(FDMTickets->DataSourceTicket);
    // Only stored here; the after-apply hook calls it when the view still has no columns.
    if (FFrameQGrid)
        FFrameQGrid->ColumnSetupRoutine = InitQGridTicket;
    // The filter works on the same data set that the grid and the inspector show, so its apply
    // changes what both of them list.
    FFrameTicketDateFilter->SetDataSet(FDMTickets->DataSourceTicket->dataSet());
    placeDateFilter();
    FBeforeImportAction = ActionBeforeImport_;
    FAfterImportAction = ActionAfterImport_;
    AddToolButtons();
}

void TFrameEditorTicket::BeforeDestruction()
{
    // Set before the base class's step, so that an exception from there does not make the
    // destructor start all of this again.
    FBeforeDestructionRun = true;
    TFrameEditor::BeforeDestruction();
    // The filter belongs to the frame's owner and is deleted separately, so the layout must give
    // it up first. The pointer is null when the filter is already gone.
    if (FFrameTicketDateFilter)
        dxLayoutItemFrameTicketDateFilter->replaceControl(nullptr);
}

void TFrameEditorTicket::AddToolButtons()
{
    // Each button shows a glyph (the shared one, else the style's) and says what it does.
    const std::tuple<QAction *, QStyle::StandardPixmap, QString> buttons[] = {
        {FDMTickets->ActionCashSaleEdit, QStyle::SP_FileDialogDetailedView, QString()},
        {FDMTickets->ActionCashSaleAdd, QStyle::SP_FileDialogNewFolder, QString()},
        {FDMTickets->ActionTicketViewImage, QStyle::SP_DesktopIcon, QStringLiteral("View Pictures")},
        {FDMTickets->ActionTicketViewAttachment, QStyle::SP_FileIcon, QStringLiteral("View Attachments")},
    };
    for (const auto &[action, glyph, hint] : buttons) {
        // An icon the action already has is kept, and an empty hint leaves its tool tip as it is.
        if (action->icon().isNull())
            action->setIcon(style()->standardIcon(glyph));
        if (!hint.isEmpty())
            action->setToolTip(hint);
        AddToolButton(action);
    }
    // The ticket's own buttons (cash sale, pictures) come right after the navigator: at the end
    // of the row they would be cut off where the row is wider than the screen.
    dxLayoutControl1->moveItem(dxLayoutGroupUserButtons, dxLayoutControl1GroupNavigator, 1);
}

Ui::GridTableView *TFrameEditorTicket::ticketView() const
{
    // Null while there is no grid frame; the before-apply hook then does nothing.
    return FFrameQGrid ? FFrameQGrid->cxGridFrameQGridDBTableView1 : nullptr;
}

Data::Dataset *TFrameEditorTicket::ticketData() const
{
    return FDMTickets ? FDMTickets->DataSourceTicket->dataSet() : nullptr;
}

bool TFrameEditorTicket::deletedChosen() const
{
    // Reads the radio button as it stands now, not as it stood at the last apply. Without a filter
    // the answer is false, so the tickets are treated as stored ones.
    return FFrameTicketDateFilter && FFrameTicketDateFilter->RadioButtonDeleted->isChecked();
}

// ---- the date filter's hooks ----

void TFrameEditorTicket::ActionFilterBeforeApplyExecute()
{
    Ui::GridTableView *view = ticketView();
    if (!view)
        return;
    // Closes a pair that an earlier apply left open, so that at most one is held and each begin
    // gets its end.
    endApplyUpdate();
    FApplyUpdate.emplace(view);
    // The inspector's rows are made anew after the apply: it is laid out once then, not at each
    // step of the list's reopening.
    FApplyInspectorUpdate.emplace(cxDBVerticalGridFrameEditor);
    // An apply that fails before its last step never runs the after-apply hook; the grid must
    // not stay frozen then.
    QTimer::singleShot(0, this, [this] { endApplyUpdate(); });
}

// Resetting an empty optional does nothing, so the after-apply hook, the timer and the destructor
// can each call this, in whichever order they come. The timer's call is dropped when the frame is
// gone by then, because the frame is its context.
void TFrameEditorTicket::endApplyUpdate()
{
    FApplyUpdate.reset();
    FApplyInspectorUpdate.reset();
}

void TFrameEditorTicket::ActionFilterAfterApplyExecute()
{
    // Rows and columns are made while both views are still frozen; endApplyUpdate further down
    // lets them go only when they are complete.
    refreshInspector();
    // The columns are made at the first apply that finds none, and the layout is restored after
    // them because it needs columns to act on. Later applies skip this and leave the user's column
    // arrangement alone.
    if (FFrameQGrid && FFrameQGrid->cxGridFrameQGridDBTableView1->columnCount() == 0 && FFrameQGrid->ColumnSetupRoutine) {
        FFrameQGrid->ColumnSetupRoutine(FFrameQGrid->cxGridFrameQGrid, FFrameQGrid->cxGridFrameQGridDBTableView1, FDMTickets.get(),
                                        QStringLiteral("DataSourceTicket"));
        FFrameQGrid->RestoreLayout(QString());
    }
    endApplyUpdate();
    // For a filter over several days this is the first of them, at 00:00.
    FDMTickets->SelectedDate = QDateTime(FFrameTicketDateFilter->GetStartDate(), QTime(0, 0));
    const bool deleted = deletedChosen();
    // Restore and move exclude each other: exactly one of the two is enabled after an apply.
    ActionFileRestore->setEnabled(deleted);
    ActionFileMove->setEnabled(!deleted);
    // The deleted tickets are a read-only copy: no record buttons, and no import, whose
    // fix-ups would run on it.
    ActionImport->setEnabled(!deleted);
    using B = Ui::DBNavigator::Button;
    // The loop also brings the buttons back when the filter returns from the deleted tickets to
    // the stored ones.
    for (B button : {B::Insert, B::Append, B::Delete, B::Edit, B::Post, B::Cancel})
        cxDBNavigatorFrameEditor->setButtonVisible(button, !deleted);
}

void TFrameEditorTicket::refreshInspector()
{
    ShowInspectorRows([this] { InitVerticalGridTicket(cxDBVerticalGridFrameEditor, FDMTickets.get(), QString()); });
}

// ---- layout ----

void TFrameEditorTicket::showGridSplitter()
{
    // There is something to divide only while grid and inspector both show. FrameResize reads this
    // visibility to choose the grid's height, so callers run this first.
    dxLayoutControl1SplitterItemGridControls->setVisible(ActionLayoutVisibleGrid->isChecked() && ActionLayoutVisibleInspector->isChecked());
}

void TFrameEditorTicket::ActionLayoutVisibleInspectorExecute()
{
    TFrameEditor::ActionLayoutVisibleInspectorExecute();
    // Showing or hiding the inspector decides whether it has rows, so they are refreshed before
    // the sizes are worked out.
    refreshInspector();
    showGridSplitter();
    FrameResize();
}

void TFrameEditorTicket::ActionLayoutVisibleGridExecute()
{
    // The inspector itself does not change here, so its rows are not made again.
    TFrameEditor::ActionLayoutVisibleGridExecute();
    showGridSplitter();
    FrameResize();
}

void TFrameEditorTicket::FrameResize()
{
    TFrameEditor::FrameResize();
    if (!FFrameQGrid)
        return;
    QWidget *grid = FFrameQGrid->cxGridFrameQGrid;
    // The share is taken of the main form's height, or of the frame's own window when there is no
    // main form.
    const QWidget *main = Ui::MainForm() ? Ui::MainForm() : window();
    dxLayoutControl1->beginUpdate();
    // A collapsed inspector keeps to its caption row: the grid takes the height then.
    if (dxLayoutControl1SplitterItemGridControls->isVisible() && dxLayoutControl1GroupInspector->isExpanded()) {
        // A main window 1000 pixels high gives the grid 400; fractions are dropped, so 899 gives
        // 359.
        FGridGroupHeight = int(main->height() * gridShareBelowInspector);
        grid->setFixedHeight(FGridGroupHeight);
    } else {
        FGridGroupHeight = 0;
        // setFixedHeight sets minimum and maximum alike, so both have to be released before the
        // grid can fill the space again.
        grid->setMinimumHeight(0);
        grid->setMaximumHeight(QWIDGETSIZE_MAX);
    }
    dxLayoutControl1->endUpdate();
}

void TFrameEditorTicket::dxLayoutGroup1Collapsed()
{
    // Hidden along with the collapsed filter panel; dxLayoutGroup1Expanded shows it again.
    dxLayoutControlFrameEditorSplitterItem1->setVisible(false);
}

void TFrameEditorTicket::dxLayoutGroup1Expanded()
{
    dxLayoutControlFrameEditorSplitterItem1->setVisible(true);
}

void TFrameEditorTicket::cxCheckBoxUseSelectedDateClick()
{
    if (FDMTickets)
        FDMTickets->UseSelectedDate = cxCheckBoxUseSelectedDate->isChecked();
}

// ---- printing and e-mail ----

void TFrameEditorTicket::PopupMenuItemPrintGridClick()
{
    if (FFrameQGrid)
        FFrameQGrid->GridPrint->trigger();
}

void TFrameEditorTicket::ActionFilePrintExecute()
{
    if (!TicketListReadyToPrint(ticketData()))
        return;
    // Deleted tickets take the base class's way of printing and never reach the module's ticket
    // reports, so the reprint mark is not touched either.
    if (deletedChosen()) {
        TFrameEditor::ActionFilePrintExecute();
        return;
    }
    // Kept in the field because GetSelectedSerialNumbers reports it afterwards. With nothing
    // chosen the field is left empty and no report is started.
    FSelectedSerialNumbers = ChosenTicketsToPrint(ticketView());
    if (FSelectedSerialNumbers.isEmpty())
        return;
    // The mark must be set before PrintTickets, which makes the reports.
    FDMTickets->DMReportCustomTicket->SetReprint(true);
    FDMTickets->PrintTickets(TTicketSelection{FSelectedSerialNumbers}.SerialNumbers());
}

void TFrameEditorTicket::ActionEmailExecute()
{
    if (!TicketListReadyToEmail(ticketData()))
        return;
    if (deletedChosen()) {
        TFrameEditor::ActionEmailExecute();
        return;
    }
    // Unlike in printing, an empty choice is handed on to EmailTickets as an empty list.
    FSelectedSerialNumbers = CollectSelectedTickets(ticketView(), TTicketSelectionRule::Chosen).Tickets;
    FDMTickets->EmailTickets(TTicketSelection{FSelectedSerialNumbers}.SerialNumbers());
}

// ---- move and restore ----

void TFrameEditorTicket::ActionFileMoveExecute()
{
    // Move and restore pick their tickets by the same StandardMove rule. With none selected the
    // module is not called, yet the field no longer holds the tickets of the previous action.
    FSelectedSerialNumbers = CollectSelectedTickets(ticketView(), TTicketSelectionRule::StandardMove).Tickets;
    if (!FSelectedSerialNumbers.isEmpty())
        FDMTickets->MoveTickets(FSelectedSerialNumbers, false);
}

void TFrameEditorTicket::ActionFileRestoreExecute()
{
    // Enabled only after an apply with the deleted tickets chosen. The table name passed on below
    // is read from the filter at the moment of the restore.
    FSelectedSerialNumbers = CollectSelectedTickets(ticketView(), TTicketSelectionRule::StandardMove).Tickets;
    if (!FSelectedSerialNumbers.isEmpty())
        FDMTickets->RestoreTickets(FSelectedSerialNumbers, FFrameTicketDateFilter->GetTicketTableName(), true);
}

// ---- export ----

QString TFrameEditorTicket::ExportFileName(const QString &description, const QString &firstDay, const QString &lastDay)
{
    // The three texts are put in with one call, so a "%2" inside the description is kept as text
    // and not taken for a place marker.
    QString name = QStringLiteral("%1 %2 to %3").arg(description, firstDay, lastDay);
    // Each character found becomes an underscore of its own: "Bulk", "5/1" and "5/7" give
    // "Bulk_5_1_to_5_7", and "A - B" gives "A___B". Others, such as the dots in a date, stay.
    for (const QString &unfit : {QStringLiteral("/"), QStringLiteral(" "), QStringLiteral("-")})
        name.replace(unfit, QStringLiteral("_"), Qt::CaseInsensitive);
    return name;
}

void TFrameEditorTicket::ActionExportExecute()
{
    TFrameTicketDateFilter *filter = FFrameTicketDateFilter;
    // The name has to stand in FImportExport before the base class starts the export, and it is
    // built anew each time because the filter's table and days may have changed.
    FImportExport->FileName =
        ExportFileName(filter->GetLookupTicketTableName(), filter->GetStartDateText(), filter->GetEndDateText());
    TFrameEditor::ActionExportExecute();
}
