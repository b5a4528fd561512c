/*
 * Builds the screen on which agricultural tickets are filtered, browsed, edited and printed, over
 * the ticket module it owns. The constructor makes the modules, actions, controls, menus and
 * layout; AfterConstruction then binds the ticket list and opens the default table. Choosing a
 * table, or switching between active and deleted tickets, closes the query, puts the new table
 * name into its macro, reopens it and sets up the inspector and grid columns again. Calendar
 * selections refresh the list through the same query, except while FFilterOnSelection is off. The
 * layout handlers keep inspector, grid and splitter in step with the view actions.
 */
#include "Agri/Editors/FrameEditorTicketAgri.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QPointer>
#include <QRadioButton>
#include <QTimeEdit>
#include <QTimer>
#include <QToolButton>

#include "Database/FirstListReads.h"
#include "Database/ListsReadBeside.h"
#include "Database/Lookups/DMLookupTables.h"
#include "Grids/InitQGridTickets.h"
#include "Grids/InitVerticalGrid.h"
#include "Grids/QGridHelpers.h"
#include "Grids/Screens/FrameQGrid.h"
#include "Agri/Editors/FrameEditorTicketAgriPrivate.h"
#include "MasterData/TicketEditors/TicketEditorMenus.h"
#include "MasterData/TicketEditors/TicketEditorSelection.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Ui/Core/ActionList.h"
#include "Platform/Ui/Core/ActionRoutine.h"
#include "Platform/Ui/Core/Application.h"
#include "Platform/Ui/Core/Component.h"
#include "Platform/Ui/DataControls/DBNavigator.h"
#include "Platform/Ui/Controls/DateNavigator.h"
#include "Platform/Ui/DataControls/EditRepository.h"
#include "Platform/Ui/Grid/Grid.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Platform/Ui/Core/PropertiesStore.h"
#include "Platform/Ui/VerticalGrid/VerticalGrid.h"
#include "Agri/Data/DMTicketsAgri.h"
#include "Tickets/Settings/DMTicketSettings.h"
#include "Tickets/Settings/WeighOutSettings.h"
#include "Tickets/Tables/TicketTableFamily.h"

namespace {

// The filter panel's width beside the list, and the narrowest it gets on a small screen.
constexpr int filterPanelWidth = 300;
constexpr int filterPanelNarrowest = 260;
// Pixels between the buttons of the navigator row.
constexpr int navigatorRowSpacing = 2;

} // namespace

TFrameEditorTicketAgri::TFrameEditorTicketAgri(QWidget *owner) : TFrameEditor(owner, QStringLiteral("TFrameEditorTicketAgri"))
{
    setProperty("HelpContext", 6042);
    // The ticket module comes first because later steps bind to it. It gets the settings module as
    // a plain pointer in a property, while the frame stays the owner of both.
    FDMTicketsAgri = std::make_unique<TDMTicketsAgri>();
    FDMTicketSettings.reset(Ui::Create<TDMTicketSettings>(nullptr));
    FDMTicketsAgri->setProperty("ticketSettingsModule", QVariant::fromValue<QObject *>(FDMTicketSettings.get()));
    // The order matters: the controls take the filter actions, the menus are hung on a button the
    // controls step makes, and the layout places the finished controls.
    createActions();
    createControls();
    createMenus();
    arrangeLayout();
    // The inspector stands above the list unless the operator's saved view hides it.
    dxLayoutControl1GroupInspector->setVisible(true);
    // The check mark and its hint are set together with the group's visibility, so that the action
    // tells the state actually shown.
    ActionLayoutVisibleInspector->setChecked(true);
    SetViewActionHint(ActionLayoutVisibleInspector);
}

TFrameEditorTicketAgri::~TFrameEditorTicketAgri()
{
    // Nothing may show or keep the ticket list once its module is gone.
    SetDataSource(nullptr);
    if (FFrameQGrid)
        FFrameQGrid->cxGridFrameQGridDBTableView1->setDataSource(nullptr);
    // The grid and the inspector are unbound too, because each holds a data source of its own that
    // leads into the module about to go.
    cxDBVerticalGridFrameEditor->setDataSource(nullptr);
    FSelectedSerialNumbers.clear();
    // The ticket module goes before the settings module, since it carries a pointer to the
    // settings in its property.
    FDMTicketsAgri.reset();
    FDMTicketSettings.reset();
}

// Makes one action of the filter list and connects it so that an error thrown by its handler is
// shown to the operator. The name becomes the action's name in the list; the shortcut may be left
// out.
QAction *TFrameEditorTicketAgri::filterAction(const char *name, const QString &caption, void (TFrameEditorTicketAgri::*handler)(),
                                              const QKeySequence &shortcut)
{
    QAction *action = ActionListFilter->add(QString::fromLatin1(name), caption);
    if (!shortcut.isEmpty()) {
        action->setShortcut(shortcut);
        // The shortcut works only while the focus is in this frame or its children, so two open
        // editors do not compete for the same keys. This context needs the action added to the
        // widget, which the next line does.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(action);
    }
    Ui::ConnectShowingErrors(action, this, handler);
    return action;
}

void TFrameEditorTicketAgri::createActions()
{
    using F = TFrameEditorTicketAgri;
    ActionListFilter = new Ui::ActionList(QStringLiteral("ActionListFilter"), this);
    ActionTicketsFilter = filterAction("ActionTicketsFilter", QStringLiteral("Refresh"), &F::ActionTicketsFilterExecute);
    ActionTicketsViewAll = filterAction("ActionTicketsViewAll", QStringLiteral("Clear Filter"), &F::ActionTicketsViewAllExecute,
                                        QKeySequence(Qt::CTRL | Qt::Key_D));
    ActionFilterDateToday = filterAction("ActionFilterDateToday", QStringLiteral("Today"), &F::ActionFilterDateTodayExecute);
    ActionFilterDateFirst = filterAction("ActionFilterDateFirst", QStringLiteral("First Day"), &F::ActionFilterDateFirstExecute);
    ActionFilterDateLast = filterAction("ActionFilterDateLast", QStringLiteral("Last Day"), &F::ActionFilterDateLastExecute);
    ActionFilterDateThisWeek = filterAction("ActionFilterDateThisWeek", QStringLiteral("This Week"), &F::ActionFilterDateThisWeekExecute);
    ActionFilterDateLastWeek = filterAction("ActionFilterDateLastWeek", QStringLiteral("Previous Week"), &F::ActionFilterDateLastWeekExecute);
    ActionFilterDateThisMonth = filterAction("ActionFilterDateThisMonth", QStringLiteral("This Month"), &F::ActionFilterDateThisMonthExecute);
    ActionFilterDateLastMonth =
        filterAction("ActionFilterDateLastMonth", QStringLiteral("Previous Month"), &F::ActionFilterDateLastMonthExecute);
    ActionFilterDateCurrentWeek =
        filterAction("ActionFilterDateCurrentWeek", QStringLiteral("Week for selected date"), &F::ActionFilterDateCurrentWeekExecute);
    ActionFilterDateCurrentMonth =
        filterAction("ActionFilterDateCurrentMonth", QStringLiteral("Month for selected date"), &F::ActionFilterDateCurrentMonthExecute);
    ActionFilterDateCurrentYear =
        filterAction("ActionFilterDateCurrentYear", QStringLiteral("Year for selected date"), &F::ActionFilterDateCurrentYearExecute);
    ActionCashSale = ActionListUser->add(QStringLiteral("ActionCashSale"), QStringLiteral("Cash Sale"), QStringLiteral("Cash Sale"));
    // The handler runs inside RunShowingErrors because its post can be refused, and an exception
    // must not leave a Qt slot.
    connect(ActionCashSale, &QAction::triggered, this, [this] { Ui::RunShowingErrors([this] { ActionCashSaleExecute(); }); });
    ActionEmail->setText(QStringLiteral("Ticket"));
}

void TFrameEditorTicketAgri::createControls()
{
    cxLookupComboBoxTicketTable = new QComboBox(this);
    cxLookupComboBoxTicketTable->setObjectName(QStringLiteral("cxLookupComboBoxTicketTable"));
    cxLookupComboBoxTicketTable->setProperty("HelpContext", 6227);
    RadioButtonActive = new QRadioButton(QStringLiteral("Active"), this);
    RadioButtonActive->setObjectName(QStringLiteral("RadioButtonActive"));
    // Checked before the signals are connected, and the handler listens to clicked, so this
    // starting state does not read any tickets.
    RadioButtonActive->setChecked(true);
    RadioButtonDeleted = new QRadioButton(QStringLiteral("Deleted"), this);
    RadioButtonDeleted->setObjectName(QStringLiteral("RadioButtonDeleted"));
    cxButtonViewToday = new QToolButton(this);
    cxButtonViewToday->setObjectName(QStringLiteral("cxButtonViewToday"));
    cxButtonViewToday->setPopupMode(QToolButton::MenuButtonPopup);
    cxButtonViewToday->setToolButtonStyle(Qt::ToolButtonTextOnly);
    cxButtonViewToday->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    cxButtonViewToday->setDefaultAction(ActionFilterDateToday);
    cxDateNavigator1 = new Ui::DateNavigator(this);
    cxDateNavigator1->setObjectName(QStringLiteral("cxDateNavigator1"));
    cxDateNavigator1->setToolTip(QStringLiteral("Select a date or select range of dates using the Shift and Ctrl keys"));
    cxTimeEditStart = new QTimeEdit(QTime(0, 0), this);
    cxTimeEditStart->setObjectName(QStringLiteral("cxTimeEditStart"));
    // With the two starting values the times span the whole day, 00:00:00 to 23:59:59.
    cxTimeEditEnd = new QTimeEdit(QTime(23, 59, 59), this);
    cxTimeEditEnd->setObjectName(QStringLiteral("cxTimeEditEnd"));
    for (QTimeEdit *edit : {cxTimeEditStart, cxTimeEditEnd})
        edit->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    cxCheckBoxIncludeStartEndTimes = new QCheckBox(QStringLiteral("Include Start and End times"), this);
    cxCheckBoxIncludeStartEndTimes->setObjectName(QStringLiteral("cxCheckBoxIncludeStartEndTimes"));
    cxCheckBoxUseSelectedDate = new QCheckBox(QStringLiteral("Use selected date for new Tickets"), this);
    cxCheckBoxUseSelectedDate->setObjectName(QStringLiteral("cxCheckBoxUseSelectedDate"));
    cxCheckBoxUseSelectedDate->setChecked(true);
    // The box is ticked before it is registered, so that is its state where no stored one replaces
    // it.
    cxPropertiesStore1->addProperty(cxCheckBoxUseSelectedDate, QStringLiteral("cxCheckBoxUseSelectedDate.Checked"), "checked");

    // The activated signal comes from the operator's choice only, not from setCurrentIndex, so
    // ChooseTicketTable can move the combo without calling itself again.
    connect(cxLookupComboBoxTicketTable, &QComboBox::activated, this, [this](int index) {
        Ui::RunShowingErrors([this, index] { ChooseTicketTable(cxLookupComboBoxTicketTable->itemData(index).toString()); });
    });
    for (QRadioButton *choice : {RadioButtonActive, RadioButtonDeleted})
        connect(choice, &QRadioButton::clicked, this, [this] { Ui::RunShowingErrors([this] { cxComboBoxTicketTablePropertiesChange(); }); });
    // Code that clears the calendar turns FFilterOnSelection off around the call; otherwise the
    // clearing would read the list with a selection nobody made.
    connect(cxDateNavigator1, &Ui::DateNavigator::daySelectionChanged, this, [this] {
        if (FFilterOnSelection)
            ActionTicketsFilter->trigger();
    });
    // The two signals have separate work: clicked shows the time fields and copies the state to
    // the menu entry, while toggled refreshes the list however the state was changed.
    connect(cxCheckBoxIncludeStartEndTimes, &QCheckBox::clicked, this, &TFrameEditorTicketAgri::cxCheckBoxIncludeStartEndTimesClick);
    connect(cxCheckBoxIncludeStartEndTimes, &QCheckBox::toggled, this,
            &TFrameEditorTicketAgri::cxCheckBoxIncludeStartEndTimesPropertiesChange);
    connect(cxCheckBoxUseSelectedDate, &QCheckBox::clicked, this, &TFrameEditorTicketAgri::cxCheckBoxUseSelectedDateClick);

    // These two buttons are not made here but found by object name below this frame; renaming them
    // where they are made would leave the pointers null.
    cxButtonFilePrint = findChild<QToolButton *>(QStringLiteral("cxButtonFilePrint"));
    cxButtonEmail = findChild<QToolButton *>(QStringLiteral("cxButtonEmail"));
}

// The quick-filter menu reuses the filter actions, so enabling or disabling an action acts on its
// menu entry as well.
void TFrameEditorTicketAgri::createMenus()
{
    PopupMenuQuickFilter = new QMenu(this);
    PopupMenuQuickFilter->setObjectName(QStringLiteral("PopupMenuQuickFilter"));
    PopupMenuQuickFilter->addActions({ActionFilterDateToday, ActionFilterDateFirst, ActionFilterDateLast});
    PopupMenuQuickFilter->addSeparator();
    PopupMenuQuickFilter->addActions({ActionFilterDateThisWeek, ActionFilterDateLastWeek});
    PopupMenuQuickFilter->addSeparator();
    PopupMenuQuickFilter->addActions({ActionFilterDateThisMonth, ActionFilterDateLastMonth});
    PopupMenuQuickFilter->addSeparator();
    PopupMenuQuickFilter->addActions({ActionFilterDateCurrentWeek, ActionFilterDateCurrentMonth, ActionFilterDateCurrentYear});
    PopupMenuQuickFilter->addSeparator();
    includeTimesMenuAction = PopupMenuQuickFilter->addAction(QStringLiteral("Include Start and End times"));
    includeTimesMenuAction->setObjectName(QStringLiteral("IncludeStartandEndtimes1"));
    includeTimesMenuAction->setCheckable(true);
    // Connected to triggered, which setChecked does not emit: when the check box copies its state
    // to this entry, the handler does not run.
    connect(includeTimesMenuAction, &QAction::triggered, this, &TFrameEditorTicketAgri::IncludeStartandEndtimes1Click);
    // What can be chosen depends on the calendar, so it is worked out anew at each opening.
    connect(PopupMenuQuickFilter, &QMenu::aboutToShow, this, &TFrameEditorTicketAgri::PopupMenuQuickFilterPopup);
    cxButtonViewToday->setMenu(PopupMenuQuickFilter);

    // The frame's print and e-mail buttons open a menu of the grid and the chosen tickets.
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
void TFrameEditorTicketAgri::arrangeLayout()
{
    Ui::LayoutControl *layout = dxLayoutControl1;
    Ui::LayoutGroup *root = dxLayoutControl1Group_Root;
    // The changes up to endUpdate are made as one batch, so the half-built arrangement is not laid
    // out step by step.
    layout->beginUpdate();
    root->setDirection(Ui::LayoutGroup::Direction::Horizontal);
    dxLayoutControl1GroupFilterControls = root->addGroup(QStringLiteral("dxLayoutControl1GroupFilterControls"), QStringLiteral("Filter"));
    dxLayoutControl1GroupFilterControls->setCaptionVisible(false);
    dxLayoutControl1GroupFilterControls->setShowBorder(true);
    dxLayoutControl1GroupFilterControls->setExpandButton(true);
    dxLayoutControl1GroupFilterControls->setMaximumWidth(filterPanelWidth);
    // The group reports the new state as a flag, and the handler for that state is picked here.
    connect(dxLayoutControl1GroupFilterControls, &Ui::LayoutGroup::expandedChanged, this, [this](bool expanded) {
        expanded ? dxLayoutControl1GroupFilterControlsExpanded() : dxLayoutControl1GroupFilterControlsCollapsed();
    });
    Ui::LayoutGroup *filter = dxLayoutControl1GroupFilterControls;
    filter->addItem(QStringLiteral("dxLayoutItemTicketTable"), QStringLiteral("Table name:"), cxLookupComboBoxTicketTable);
    Ui::LayoutGroup *state = filter->addGroup(QStringLiteral("dxLayoutGroupTicketState"), QString());
    state->setCaptionVisible(false);
    state->setShowBorder(false);
    state->setDirection(Ui::LayoutGroup::Direction::Horizontal);
    state->addItem(QStringLiteral("dxLayoutItemActive"), QString(), RadioButtonActive)->setCaptionVisible(false);
    state->addItem(QStringLiteral("dxLayoutItemDeleted"), QString(), RadioButtonDeleted)->setCaptionVisible(false);
    dxLayoutGroupFilterControls = filter->addGroup(QStringLiteral("dxLayoutGroupFilterControls"), QString());
    dxLayoutGroupFilterControls->setCaptionVisible(false);
    dxLayoutGroupFilterControls->setShowBorder(false);
    // The filters stay disabled until a ticket table is chosen; the table switch enables them.
    dxLayoutGroupFilterControls->setEnabled(false);
    Ui::LayoutGroup *controls = dxLayoutGroupFilterControls;
    // The caption above its button: beside it, it was cut in the panel's width.
    controls->addItem(QStringLiteral("dxLayoutItemViewToday"), QStringLiteral("Select a date or range of dates:"), cxButtonViewToday)
        ->setCaptionAbove(true);
    controls->addItem(QStringLiteral("dxLayoutItemDateNavigator"), QString(), cxDateNavigator1)->setCaptionVisible(false);
    dxLayoutGroupTimeStartEnd = controls->addGroup(QStringLiteral("dxLayoutGroupTimeStartEnd"), QString());
    dxLayoutGroupTimeStartEnd->setCaptionVisible(false);
    dxLayoutGroupTimeStartEnd->setShowBorder(false);
    Ui::LayoutGroup *times = dxLayoutGroupTimeStartEnd->addGroup(QStringLiteral("dxLayoutGroupTimes"), QString());
    times->setCaptionVisible(false);
    times->setShowBorder(false);
    times->setDirection(Ui::LayoutGroup::Direction::Horizontal);
    times->addItem(QStringLiteral("dxLayoutItemTimeStart"), QStringLiteral("Start:"), cxTimeEditStart);
    times->addItem(QStringLiteral("dxLayoutItemTimeEnd"), QStringLiteral("End:"), cxTimeEditEnd);
    // The box that puts the times into the filter stands with them: shown from the quick-filter
    // menu, the times are one click from taking part.
    dxLayoutGroupTimeStartEnd->addItem(QStringLiteral("dxLayoutItemIncludeStartEndTimes"), QString(), cxCheckBoxIncludeStartEndTimes)
        ->setCaptionVisible(false);
    // Hidden at first; the check box or the quick-filter menu shows it.
    dxLayoutGroupTimeStartEnd->setVisible(false);
    controls->addItem(QStringLiteral("dxLayoutItemUseSelectedDate"), QString(), cxCheckBoxUseSelectedDate)->setCaptionVisible(false);

    dxLayoutGroup2 = root->addGroup(QStringLiteral("dxLayoutGroup2"), QString());
    dxLayoutGroup2->setCaptionVisible(false);
    dxLayoutGroup2->setShowBorder(false);
    // The grid group and the navigator row already exist in the frame, so they are moved rather
    // than made, to places 0 and 1 of the right-hand column.
    layout->moveItem(dxLayoutControl1GroupGridControls, dxLayoutGroup2, 0);
    layout->moveItem(dxLayoutControl1GroupNavigator, dxLayoutGroup2, 1);
    dxLayoutControl1GroupNavigator->setItemSpacing(navigatorRowSpacing);
    dxLayoutGroupUserButtons->setItemSpacing(navigatorRowSpacing);
    dxLayoutControl1GroupGridControls->setDirection(Ui::LayoutGroup::Direction::Vertical);
    dxLayoutControl1GroupInspector->setAlignVert(Ui::LayoutGroup::AlignVert::Client);
    dxLayoutControl1GroupInspector->setExpandButton(true);
    connect(dxLayoutControl1GroupInspector, &Ui::LayoutGroup::expandedChanged, this, [this] { FrameResize(); });
    // The edit controls are parked in a group that is then hidden, so they leave the screen while
    // the objects remain for the code that refers to them.
    layout->moveItem(dxLayoutControl1GroupEditControls, dxLayoutGroupFrameEditor, 0);
    dxLayoutGroupFrameEditor->setVisible(false);
    dxLayoutControl1SplitterItemGridControls->setVisible(false);
    // The operator's undo in the layout starts from here and cannot take this arrangement apart.
    layout->clearUndoHistory();
    layout->endUpdate();
    // The calendar sets how narrow the panel can get: 260 - 24 = 236 pixels, leaving 24 of the
    // narrowest panel width beside it.
    cxDateNavigator1->setMinimumWidth(filterPanelNarrowest - 24);
}

// Runs the inherited setup first, then corrects what this editor shows differently. The data
// source and the column routine have to be in place before the default table is chosen at the end,
// because that choice opens the query and sets up the columns.
void TFrameEditorTicketAgri::AfterConstruction()
{
    TFrameEditor::AfterConstruction();
    if (QWidget *editButton = findChild<QWidget *>(QStringLiteral("cxButtonLayoutVisibleEditControls")))
        editButton->hide();
    if (Ui::LayoutItemBase *item = dxLayoutControl1->findItem(QStringLiteral("dxLayoutItemLayoutVisibleEditControls")))
        item->setVisible(false);
    dxLayoutControl1GroupEditControls->setVisible(false);
    ActionLayoutVisibleEditControls->setChecked(false);
    // Called after the view actions have their states, which it reads.
    applyPairRule();
    SetDataSource(FDMTicketsAgri->DataSourceTicket);
    // Must be set before a table is chosen, since the table switch calls this routine without
    // testing it.
    if (FFrameQGrid)
        FFrameQGrid->ColumnSetupRoutine = InitQGridTicket;
    // The box reports only clicks, so its present state is handed to the module once here; without
    // this the module would not know it until the first click.
    FDMTicketsAgri->UseSelectedDate = cxCheckBoxUseSelectedDate->isChecked();
    AddToolButton(ActionCashSale);
    FAfterImportAction = ActionFilterDateLast;

    // The ticket tables of the lookup list; the weigh-out settings' default opens first.
    if (DMLookupTables) {
        Ui::EditRepositoryItem *item = DMLookupTables->cxEditRepositoryLookupTableLookupComboBoxTableName;
        TicketTableFamily::AddTablesTo(cxLookupComboBoxTicketTable, item->listSource ? item->listSource->dataSet() : nullptr);
    }
    // Where another computer holds the ticket table the editor opens without its list, told once.
    Ui::RunShowingErrors([this] { chooseDefaultTicketTable(TFirstListReads()); });
}

// Opens the default table through Read, and hands it a second callback that starts the whole
// attempt again. The retry uses the Quiet mode so that the operator is not told a second time. The
// callback holds a guarded pointer, because the editor may have been closed by the time it runs.
void TFrameEditorTicketAgri::chooseDefaultTicketTable(TFirstListReads &&reads)
{
    const QPointer<TFrameEditorTicketAgri> self(this);
    reads.Read(
        ticketQuery(), [this] { ChooseTicketTable(TWeighOutSettings().DefaultTicketTable); },
        [self] {
            if (self)
                self->chooseDefaultTicketTable(TFirstListReads(TFirstListReads::Held::Quiet));
        });
}

// Selects the table in the combo and in the lookup list, then reloads. The match ignores letter
// case, and where the combo has the name, its own spelling is passed on. A name the combo lacks
// leaves the combo as it is but is still looked for in the lookup list.
void TFrameEditorTicketAgri::ChooseTicketTable(const QString &tableName)
{
    const int index = cxLookupComboBoxTicketTable->findData(tableName, Qt::UserRole, Qt::MatchFixedString);
    if (index >= 0)
        cxLookupComboBoxTicketTable->setCurrentIndex(index);
    // Must come before the reload, because BrowsedTableName reads the table from the row located
    // here.
    if (DMLookupTables)
        DMLookupTables->LocateTicketTable(index >= 0 ? cxLookupComboBoxTicketTable->itemData(index).toString() : tableName);
    cxComboBoxTicketTablePropertiesChange();
}

// Null while nothing is bound or when the bound dataset is no query, so callers test the result.
Data::Query *TFrameEditorTicketAgri::ticketQuery() const
{
    Data::Dataset *bound = BoundDataSet();
    return bound ? qobject_cast<Data::Query *>(bound) : nullptr;
}

Ui::GridTableView *TFrameEditorTicketAgri::ticketView() const
{
    return FFrameQGrid ? FFrameQGrid->cxGridFrameQGridDBTableView1 : nullptr;
}

bool TFrameEditorTicketAgri::DeletedChosen() const
{
    return RadioButtonDeleted->isChecked();
}

// Deleted tickets are read from a table of the same name with a suffix: "tickets" becomes
// "tickets_deleted" while Deleted is chosen.
QString TFrameEditorTicketAgri::BrowsedTableName() const
{
    const QString table = DMLookupTables ? DMLookupTables->GetTicketTableName() : QString();
    return DeletedChosen() ? table + QStringLiteral("_deleted") : table;
}

// The module's list names its ticket table in table_name; it points the signatures of a table's
// deleted tickets at the table's own signature table, the one that exists.
void TFrameEditorTicketAgri::setTableMacro(Data::Query *query) const
{
    if (Data::Macro *table = query->findMacro(QStringLiteral("table_name")))
        table->setAsIdentifier(BrowsedTableName());
}

// ---- the table switch and Clear Filter ----

void TFrameEditorTicketAgri::cxComboBoxTicketTablePropertiesChange()
{
    // Reached from both the table combo and the Active and Deleted buttons, so the state of the
    // whole screen is derived again here and not just the part that changed.
    dxLayoutGroupFilterControls->setEnabled(true);
    FrameResize();
    const bool deleted = DeletedChosen();
    cxDBNavigatorFrameEditor->setButtonVisible(Ui::DBNavigator::Button::Custom, deleted);
    // A deleted ticket cannot be printed singly; ActionFilePrintExecute makes the same
    // distinction.
    PopupMenuItemPrintTicket->setEnabled(!deleted);
    // The old calendar selection belongs to the previous table. Clearing it silently avoids a
    // refresh before the query names the new one.
    FFilterOnSelection = false;
    cxDateNavigator1->clearDaySelection();
    FFilterOnSelection = true;
    if (Data::Query *query = ticketQuery()) {
        const BusyCursor busy;
        // Closed before the macro changes, so that the next open reads the table just named. A
        // query without the where_clause macro is not reopened by this method.
        query->close();
        setTableMacro(query);
        if (query->findMacro(QStringLiteral("where_clause")))
            ActionFilterDateLastExecute();
    }
    refreshInspector();
    if (FFrameQGrid) {
        Ui::GridTableView *view = FFrameQGrid->cxGridFrameQGridDBTableView1;
        FFrameQGrid->ColumnSetupRoutine(FFrameQGrid->cxGridFrameQGrid, view, FDMTicketsAgri.get(), QStringLiteral("DataSourceTicket"));
        // The tickets' trucks, drivers, customers, places and ship-to names whole, again with
        // each day's tickets, as in the other ticket lists, unless the site saved a layout of
        // its own (restored below).
        if (!FColumnsKeptFitted) {
            // Set up once for the life of the frame; later table switches only fit the new
            // columns.
            KeepGridColumnsFitted(view, FFrameQGrid->LayoutFileName());
            FColumnsKeptFitted = true;
        } else {
            ApplyGridBestFit(view);
        }
        // Comes last, so that a saved layout has the final word over the column setup and the
        // fitted widths.
        FFrameQGrid->RestoreLayout(QString());
    }
    // The list and the inspector have just been brought up to date, so a refresh still waiting on
    // the timer is dropped.
    TimerDataSourceRefresh->stop();
}

void TFrameEditorTicketAgri::ActionTicketsViewAllExecute()
{
    Data::Query *query = ticketQuery();
    if (!query)
        return;
    // The calendar is cleared without its usual refresh, since the list is read below with no date
    // condition.
    FFilterOnSelection = false;
    cxDateNavigator1->clearDaySelection();
    FFilterOnSelection = true;
    const BusyCursor busy;
    query->close();
    // The table name is set again so that the list follows the Active or Deleted choice as it
    // stands now.
    setTableMacro(query);
    if (Data::Macro *where = query->findMacro(QStringLiteral("where_clause")))
        where->setAsRaw(QString());
    OpenBesideTheWindow(*query, QStringLiteral("Reading the tickets..."));
}

void TFrameEditorTicketAgri::showRecordButtons()
{
    const Data::Query *query = ticketQuery();
    // Without a query nothing counts as writable, and the buttons are hidden just as for a
    // read-only list.
    const bool writable = query && !query->updateOptions().readOnly;
    using B = Ui::DBNavigator::Button;
    for (B button : {B::Insert, B::Append, B::Delete, B::Edit, B::Post, B::Cancel})
        cxDBNavigatorFrameEditor->setButtonVisible(button, writable);
    // Deleted tickets are a read-only copy: no import, whose rows would land there.
    ActionImport->setEnabled(writable);
}

// ---- layout ----

void TFrameEditorTicketAgri::refreshInspector()
{
    ShowInspectorRows([this] { InitVerticalGridTicket(cxDBVerticalGridFrameEditor, FDMTicketsAgri.get(), QString()); });
}

void TFrameEditorTicketAgri::applyPairRule()
{
    // The splitter shows only when grid and inspector are both visible. With the grid, the
    // inspector sits at the top; without it, the inspector fills the height. The action states are
    // read here, so call this after changing them.
    const bool grid = ActionLayoutVisibleGrid->isChecked();
    dxLayoutControl1SplitterItemGridControls->setVisible(grid && ActionLayoutVisibleInspector->isChecked());
    dxLayoutControl1GroupInspector->setAlignVert(grid ? Ui::LayoutGroup::AlignVert::Top : Ui::LayoutGroup::AlignVert::Client);
}

void TFrameEditorTicketAgri::FrameResize()
{
    TFrameEditor::FrameResize();
    if (!FFrameQGrid)
        return;
    QWidget *grid = FFrameQGrid->cxGridFrameQGrid;
    // Changing the grid's height would otherwise lay out the frame at each step.
    dxLayoutControl1->beginUpdate();
    // Inspector and grid share the height; a collapsed inspector keeps to its caption row.
    if (dxLayoutControl1SplitterItemGridControls->isVisible() && dxLayoutControl1GroupInspector->isExpanded() && height() > 0) {
        // Half the frame's height, rounded down: a frame 901 pixels high gives the grid 450.
        grid->setFixedHeight(height() / 2);
    } else {
        // A fixed height sets both the minimum and the maximum, so both have to be released before
        // the grid can grow again.
        grid->setMinimumHeight(0);
        grid->setMaximumHeight(QWIDGETSIZE_MAX);
    }
    dxLayoutControl1->endUpdate();
}

void TFrameEditorTicketAgri::ActionLayoutResetExecute()
{
    // The inherited reset goes first, because the lines after it put back this editor's own
    // starting view: no edit controls and a visible inspector.
    TFrameEditor::ActionLayoutResetExecute();
    dxLayoutControl1GroupEditControls->setVisible(false);
    ActionLayoutVisibleEditControls->setChecked(false);
    dxLayoutControl1GroupInspector->setVisible(true);
    ActionLayoutVisibleInspector->setChecked(true);
    SetViewActionHint(ActionLayoutVisibleInspector);
    refreshInspector();
    // The pair rule has to run before FrameResize, which reads the splitter's visibility to decide
    // whether the height is shared.
    applyPairRule();
    FrameResize();
}

void TFrameEditorTicketAgri::ActionLayoutVisibleInspectorExecute()
{
    // The inherited handler runs first so that the steps below see the new state of the inspector.
    TFrameEditor::ActionLayoutVisibleInspectorExecute();
    refreshInspector();
    applyPairRule();
    FrameResize();
}

void TFrameEditorTicketAgri::ActionLayoutVisibleGridExecute()
{
    TFrameEditor::ActionLayoutVisibleGridExecute();
    applyPairRule();
    FrameResize();
}

void TFrameEditorTicketAgri::dxLayoutControl1GroupFilterControlsCollapsed()
{
    dxLayoutControlFrameEditorSplitterItem1->setVisible(false);
}

void TFrameEditorTicketAgri::dxLayoutControl1GroupFilterControlsExpanded()
{
    // Hidden here as well as on collapsing, so that opening the panel again does not bring the
    // splitter into view.
    dxLayoutControlFrameEditorSplitterItem1->setVisible(false);
}

// ---- check boxes and Cash Sale ----

void TFrameEditorTicketAgri::cxCheckBoxIncludeStartEndTimesClick()
{
    dxLayoutGroupTimeStartEnd->setVisible(cxCheckBoxIncludeStartEndTimes->isChecked());
    // Keeps the menu entry equal to the box after a click on the box; the other direction is not
    // copied.
    includeTimesMenuAction->setChecked(cxCheckBoxIncludeStartEndTimes->isChecked());
}

void TFrameEditorTicketAgri::cxCheckBoxIncludeStartEndTimesPropertiesChange()
{
    // Goes through the action rather than its handler, so an error while reading the list is shown
    // to the operator.
    ActionTicketsFilter->trigger();
}

void TFrameEditorTicketAgri::IncludeStartandEndtimes1Click()
{
    // Only shows or hides the time fields. With the entry ticked and the check box still clear,
    // the fields are visible but the list is not read again.
    dxLayoutGroupTimeStartEnd->setVisible(includeTimesMenuAction->isChecked());
}

void TFrameEditorTicketAgri::PopupMenuQuickFilterPopup()
{
    // A week or month is taken around one selected date, so both are disabled with no day or
    // several days selected. The year stays available in each case.
    const bool oneDay = cxDateNavigator1->selectedDays().size() == 1;
    ActionFilterDateCurrentWeek->setEnabled(oneDay);
    ActionFilterDateCurrentMonth->setEnabled(oneDay);
    ActionFilterDateCurrentYear->setEnabled(true);
}

void TFrameEditorTicketAgri::cxCheckBoxUseSelectedDateClick()
{
    FDMTicketsAgri->UseSelectedDate = cxCheckBoxUseSelectedDate->isChecked();
}

// The module's before- and after-post recompute and store the ticket as it stands; a list of
// deleted tickets is read-only and refuses the edit with the data layer's own words.
void TFrameEditorTicketAgri::ActionCashSaleExecute()
{
    Data::Dataset *dataset = BoundDataSet();
    if (!dataset)
        return;
    // A value still being typed is taken into the record first; otherwise the post would store the
    // ticket without it.
    CommitFocusedEditor();
    // The edit is opened even when nothing was changed, so that the post runs the module's rules.
    // On SQLite this recomputes the weights and, for a complete ticket, writes the current user
    // into edited_by.
    dataset->edit();
    dataset->post();
}

// ---- printing ----

void TFrameEditorTicketAgri::PopupMenuItemPrintGridClick()
{
    if (FFrameQGrid)
        FFrameQGrid->GridPrint->trigger();
}

void TFrameEditorTicketAgri::ActionFilePrintExecute()
{
    // Asked before the Active or Deleted distinction, so neither kind of printing starts from a
    // list that is not ready.
    if (!TicketListReadyToPrint(BoundDataSet()))
        return;
    if (DeletedChosen()) {
        // Deleted tickets take the frame's inherited printing and do not reach the ticket
        // selection below.
        TFrameEditor::ActionFilePrintExecute();
        return;
    }
    FSelectedSerialNumbers = ChosenTicketsToPrint(ticketView());
    // An empty selection ends the command, so the module is not asked to print nothing.
    if (FSelectedSerialNumbers.isEmpty())
        return;
    FDMTicketsAgri->PrintTickets(TTicketSelection{FSelectedSerialNumbers}.SerialNumbers());
}
