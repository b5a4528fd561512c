/*
 * Lets the user pick a ticket table, active or deleted tickets and a set of days, and turns that
 * choice into the table names, where clause and update options of the host's query, which it then
 * opens. Quick ranges, calendar clicks, Refresh and a change of table lead to
 * ActionFilterApplyExecute, which reads the calendar's selection afresh and derives
 * SelectedDayList and WhereClause from it. Two flags, FApplyOnSelection and FTableChangeHandled,
 * keep the program's own changes to the calendar and the table box from starting an apply of their
 * own. The host hands over its query with SetDataSet before an apply can fill a list; without one
 * an apply ends early. Work that may have to wait for a busy table goes through TFirstListReads,
 * with a quiet second try.
 */
#include "Tickets/Filter/FrameTicketDateFilter.h"
#include "Tickets/Tables/TicketTableFamily.h"

#include <QActionGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QDir>
#include <QHBoxLayout>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <QPointer>

#include "Accounting/MinMaxTicketDate.h"
#include "Database/DMDatabase.h"
#include "Database/FirstListReads.h"
#include "Database/ListsReadBeside.h"
#include "Database/Lookups/DMLookupTables.h"
#include "Database/Helpers/Dbhelpers.h"
#include "Helper/Ui/FormHelpers.h"
#include "Helper/Ui/LayoutControlHelpers.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Sql/Params.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Ui/Core/ActionList.h"
#include "Platform/Ui/Core/ActionRoutine.h"
#include "Platform/Ui/Core/Application.h"
#include "Platform/Ui/Core/Component.h"
#include "Platform/Ui/Controls/DateNavigator.h"
#include "Platform/Ui/DataControls/EditRepository.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Platform/Ui/Core/PropertiesStore.h"
#include "Settings/Folders/DMFolderUtils.h"
#include "Tickets/Filter/FrameLayoutSelectTicketDate.h"
#include "Tickets/Filter/TicketDateClause.h"
#include "Tickets/Settings/WeighOutSettings.h"

namespace {

// SelectedDayList is written and parsed back with this one format, so both directions must change
// together. With the year first and fixed widths, the texts sort in the same order as the days.
const QString DayFormat = QStringLiteral("yyyy-MM-dd");

// The companions of a ticket table that list queries name by macro or parameter.
const QList<std::pair<const char *, const char *>> &companionNames()
{
    // Each pair is the name a query may use and the text put directly after the ticket table's
    // name: for a table named ticket, table_name_item becomes ticket_item.
    static const QList<std::pair<const char *, const char *>> names = {
        {"table_name_item", "_item"},
        {"table_name_inbound", "_inbound"},
        {"table_name_image_driver_signature", "_image_driver_signature"},
        {"table_name_attachment", "_attachment"},
        {"table_name_container", "_container"},
        {"view_pricing_invoice", "_view_pricing_invoice"},
        {"view_pricing_cost", "view_pricing_cost"},
    };
    return names;
}

// For a table named ticket this gives ticket_deleted when deleted is true and ticket otherwise. It
// serves table_name alone; the companions keep the active table's name as their base.
QString tableNameFor(const QString &tableName, bool deleted)
{
    return deleted ? tableName + QStringLiteral("_deleted") : tableName;
}

} // namespace

// The order of the calls matters. The menu and the ellipsis buttons use the actions, the layout
// uses the controls, and the properties store refers to the time edits and to menu items that
// createMenu makes.
TFrameTicketDateFilter::TFrameTicketDateFilter(QWidget *owner) : QFrame(owner)
{
    setObjectName(QStringLiteral("FrameTicketDateFilter"));
    createControls();
    createActions();
    createMenu();
    placeControls();
    cxPropertiesStore1 = new Ui::PropertiesStore(this);
    cxPropertiesStore1->addProperty(PopupMenuItemIncludeStartandEndTimes, QStringLiteral("Checked"), "checked");
    cxPropertiesStore1->addProperty(TimeEditEnd, QStringLiteral("Time"), "time");
    cxPropertiesStore1->addProperty(TimeEditStart, QStringLiteral("Time"), "time");
    cxPropertiesStore1->addProperty(WeekMondayToSunday, QStringLiteral("Checked"), "checked");
    cxPropertiesStore1->addProperty(WeekSundaytoSaturday, QStringLiteral("Checked"), "checked");
    const TDMFolderUtils folders;
    // One file for every filter of the computer: the last one closed wins.
    cxPropertiesStore1->setStorageName(QDir(folders.GetDefaultSettingsFolder()).filePath(QStringLiteral("TFrameTicketDateFilter_settings.ini")));
    // Restoring sets check marks without raising triggered, so the time edits are not shown or
    // hidden here; AfterConstruction does that from the restored state.
    cxPropertiesStore1->RestoreFrom();
}

TFrameTicketDateFilter::~TFrameTicketDateFilter()
{
    // An owner may have called BeforeDestruction already; the flag keeps the settings from being
    // stored twice. The controls are children of this frame and still exist here, because Qt
    // deletes children later, in the base class destructor.
    if (!FDestructionDone)
        BeforeDestruction();
}

// Makes an action in the list and adds it to the frame as well. The shortcut context needs that:
// the keys work while the focus is in this frame or one of its children, so two filters in one
// window do not compete for the same keys.
QAction *TFrameTicketDateFilter::action(const char *name, const QString &caption, const QKeySequence &shortcut)
{
    QAction *made = ActionListFilter->add(QLatin1String(name), caption, QString(), -1, shortcut);
    addAction(made);
    made->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    return made;
}

void TFrameTicketDateFilter::createControls()
{
    dxLayoutControl1 = new Ui::LayoutControl(this);
    dxLayoutControl1->setObjectName(QStringLiteral("dxLayoutControl1"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(dxLayoutControl1);

    cxLookupComboBoxTicketTable = new QComboBox(this);
    RadioButtonActive = new QRadioButton(QStringLiteral("Active"), this);
    RadioButtonActive->setChecked(true);
    RadioButtonDeleted = new QRadioButton(QStringLiteral("Deleted"), this);
    cxButtonViewToday = new QToolButton(this);
    cxButtonViewToday->setPopupMode(QToolButton::MenuButtonPopup);
    cxButtonViewToday->setToolButtonStyle(Qt::ToolButtonTextOnly);
    cxButtonViewToday->setMaximumWidth(250);
    cxButtonViewToday->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    cxDateNavigator1 = new Ui::DateNavigator(this);
    cxDateNavigator1->setObjectName(QStringLiteral("cxDateNavigator1"));
    cxDateEditStart = new QDateEdit(this);
    cxDateEditEnd = new QDateEdit(this);
    for (QDateEdit *edit : {cxDateEditStart, cxDateEditEnd}) {
        edit->setCalendarPopup(true);
        edit->setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat));
    }
    // Until saved settings replace them, the times span the whole day, from 00:00:00 to 23:59:59.
    TimeEditStart = new QTimeEdit(QTime(0, 0), this);
    TimeEditEnd = new QTimeEdit(QTime(23, 59, 59), this);
    for (QTimeEdit *edit : {TimeEditStart, TimeEditEnd})
        edit->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    cxButtonRefresh1 = new QPushButton(QStringLiteral("Refresh"), this);
    cxButtonRefresh1->setToolTip(QStringLiteral("Refresh"));
    cxCheckBoxIncludeStartEndTimes = new QCheckBox(QStringLiteral("Include Start and End times"), this);
    cxCheckBoxIncludeStartEndTimes->hide();
    const QList<std::pair<QObject *, const char *>> names = {
        {cxLookupComboBoxTicketTable, "cxLookupComboBoxTicketTable"}, {RadioButtonActive, "RadioButtonActive"},
        {RadioButtonDeleted, "RadioButtonDeleted"},                   {cxButtonViewToday, "cxButtonViewToday"},
        {cxDateEditStart, "cxDateEditStart"},                         {cxDateEditEnd, "cxDateEditEnd"},
        {TimeEditStart, "TimeEditStart"},                             {TimeEditEnd, "TimeEditEnd"},
        {cxButtonRefresh1, "cxButtonRefresh1"},                       {cxCheckBoxIncludeStartEndTimes, "cxCheckBoxIncludeStartEndTimes"}};
    for (const auto &[object, name] : names)
        object->setObjectName(QLatin1String(name));

    // clicked is raised by the user and not by setChecked, so code that switches between active
    // and deleted has to apply the filter itself.
    Ui::ConnectShowingErrors(RadioButtonActive, &QRadioButton::clicked, this, &TFrameTicketDateFilter::ActionFilterApplyExecute);
    Ui::ConnectShowingErrors(RadioButtonDeleted, &QRadioButton::clicked, this, &TFrameTicketDateFilter::ActionFilterApplyExecute);
    Ui::ConnectShowingErrors(cxDateNavigator1, &Ui::DateNavigator::daySelectionChanged, this, &TFrameTicketDateFilter::cxDateNavigator1SelectionChanged);
    Ui::ConnectShowingErrors(cxButtonRefresh1, &QPushButton::clicked, this, &TFrameTicketDateFilter::cxButtonRefresh1Click);
    connect(cxCheckBoxIncludeStartEndTimes, &QCheckBox::clicked, this, &TFrameTicketDateFilter::cxCheckBoxIncludeStartEndTimesClick);
    // currentIndexChanged is raised for changes made by code too, hence the flag:
    // AfterConstruction turns it off while it sets the default table.
    Ui::ConnectShowingErrors(cxLookupComboBoxTicketTable, &QComboBox::currentIndexChanged, this, [this] {
        if (FTableChangeHandled)
            cxLookupComboBoxTicketTablePropertiesChange();
    });
}

void TFrameTicketDateFilter::createActions()
{
    using Range = TicketDateRanges::Range;
    ActionListFilter = new Ui::ActionList(QStringLiteral("ActionListFilter"), this);
    ActionFilterApply = action("ActionFilterApply", QStringLiteral("ActionFilterApply"));
    ActionFilterClear = action("ActionFilterClear", QStringLiteral("Clear Filter"));
    ActionPrint = action("ActionPrint", QStringLiteral("&Print"));
    ActionFilterDateToday = action("ActionFilterDateToday", QStringLiteral("Today"));
    ActionFilterDateFirst = action("ActionFilterDateFirst", QStringLiteral("First Day"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Home));
    ActionFilterDateLast = action("ActionFilterDateLast", QStringLiteral("Last Day"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_End));
    ActionFilterDatePreviousWeek = action("ActionFilterDatePreviousWeek", QStringLiteral("Previous Week"), QKeySequence(Qt::CTRL | Qt::Key_K));
    ActionFilterDateThisWeek = action("ActionFilterDateThisWeek", QStringLiteral("This Week"), QKeySequence(Qt::CTRL | Qt::Key_W));
    ActionFilterDateNextWeek = action("ActionFilterDateNextWeek", QStringLiteral("Next Week"), QKeySequence(Qt::CTRL | Qt::Key_L));
    ActionFilterDatePreviousMonth =
        action("ActionFilterDatePreviousMonth", QStringLiteral("Previous Month"), QKeySequence(Qt::CTRL | Qt::Key_H));
    ActionFilterDateThisMonth = action("ActionFilterDateThisMonth", QStringLiteral("This Month"), QKeySequence(Qt::CTRL | Qt::Key_M));
    ActionFilterDateNextMonth = action("ActionFilterDateNextMonth", QStringLiteral("Next Month"), QKeySequence(Qt::CTRL | Qt::Key_J));
    ActionFilterDateWeekSelectedDate = action("ActionFilterDateWeekSelectedDate", QStringLiteral("Week that contains selected date"),
                                              QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_W));
    ActionFilterDateMonthSelectedDate = action("ActionFilterDateMonthSelectedDate", QStringLiteral("Month that contains selected date"),
                                               QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_M));
    ActionFilterDateYearSelectedDate = action("ActionFilterDateYearSelectedDate", QStringLiteral("Year that contains selected date"),
                                              QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Y));
    ActionWhereClauseConstruct = action("ActionWhereClauseConstruct", QStringLiteral("ActionWhereClauseConstruct"));
    ActionFilterDateChangeYear = action("ActionFilterDateChangeYear", QStringLiteral("ActionFilterDateChangeYear"));
    ActionFilterSelectDate = action("ActionFilterSelectDate", QStringLiteral("Jump to date..."), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_J));
    ActionFilterSelectDate->setToolTip(QStringLiteral("Jump to date"));

    Ui::ConnectShowingErrors(ActionFilterApply, this, &TFrameTicketDateFilter::ActionFilterApplyExecute);
    Ui::ConnectShowingErrors(ActionWhereClauseConstruct, this, &TFrameTicketDateFilter::ActionWhereClauseConstructExecute);
    Ui::ConnectShowingErrors(ActionFilterSelectDate, this, [this] { ActionFilterSelectDateExecute(nullptr); });
    Ui::ConnectShowingErrors(ActionFilterDateFirst, this, [this] { SelectFirstOrLastDay(false); });
    Ui::ConnectShowingErrors(ActionFilterDateLast, this, [this] { SelectFirstOrLastDay(true); });
    const QList<std::pair<QAction *, Range>> ranges = {
        {ActionFilterDateToday, Range::Today},
        {ActionFilterDatePreviousWeek, Range::PreviousWeek},
        {ActionFilterDateThisWeek, Range::ThisWeek},
        {ActionFilterDateNextWeek, Range::NextWeek},
        {ActionFilterDatePreviousMonth, Range::PreviousMonth},
        {ActionFilterDateThisMonth, Range::ThisMonth},
        {ActionFilterDateNextMonth, Range::NextMonth},
        {ActionFilterDateWeekSelectedDate, Range::WeekOfSelectedDate},
        {ActionFilterDateMonthSelectedDate, Range::MonthOfSelectedDate},
        {ActionFilterDateYearSelectedDate, Range::YearOfSelectedDate},
    };
    // The lambda keeps its own copy of the range, since the list it comes from ends with this
    // function.
    for (const auto &[rangeAction, range] : ranges)
        Ui::ConnectShowingErrors(rangeAction, this, [this, range = range] { quickRange(range); });
}

void TFrameTicketDateFilter::createMenu()
{
    PopupMenuQuickFilter = new QMenu(this);
    PopupMenuQuickFilter->setObjectName(QStringLiteral("PopupMenuQuickFilter"));
    PopupMenuQuickFilter->addActions({ActionFilterDateToday, ActionFilterDateFirst, ActionFilterDateLast});
    PopupMenuQuickFilter->addSeparator();
    PopupMenuQuickFilter->addActions({ActionFilterDatePreviousWeek, ActionFilterDateThisWeek, ActionFilterDateNextWeek});
    // The group is exclusive, so one of the two week items is checked at a time. That is why
    // quickRange can ask the Sunday item alone and take unchecked to mean Monday to Sunday.
    auto *weeks = new QActionGroup(this);
    WeekMondayToSunday = PopupMenuQuickFilter->addAction(QStringLiteral("Monday - Sunday"));
    WeekSundaytoSaturday = PopupMenuQuickFilter->addAction(QStringLiteral("Sunday - Saturday"));
    for (QAction *week : {WeekMondayToSunday, WeekSundaytoSaturday}) {
        week->setCheckable(true);
        weeks->addAction(week);
    }
    WeekMondayToSunday->setObjectName(QStringLiteral("WeekMondayToSunday"));
    WeekSundaytoSaturday->setObjectName(QStringLiteral("WeekSundaytoSaturday"));
    WeekMondayToSunday->setChecked(true);
    PopupMenuQuickFilter->addSeparator();
    PopupMenuQuickFilter->addActions({ActionFilterDatePreviousMonth, ActionFilterDateThisMonth, ActionFilterDateNextMonth});
    PopupMenuQuickFilter->addSeparator();
    PopupMenuQuickFilter->addActions({ActionFilterDateWeekSelectedDate, ActionFilterDateMonthSelectedDate, ActionFilterDateYearSelectedDate});
    PopupMenuQuickFilter->addSeparator();
    PopupMenuItemJumpToYear = PopupMenuQuickFilter->addMenu(QStringLiteral("Jump to year"));
    PopupMenuItemJumpToYear->setObjectName(QStringLiteral("PopupMenuItemJumpToYear"));
    PopupMenuQuickFilter->addAction(ActionFilterSelectDate);
    PopupMenuQuickFilter->addSeparator();
    PopupMenuItemIncludeStartandEndTimes = PopupMenuQuickFilter->addAction(QStringLiteral("Include Start and End times"));
    PopupMenuItemIncludeStartandEndTimes->setObjectName(QStringLiteral("PopupMenuItemIncludeStartandEndTimes"));
    PopupMenuItemIncludeStartandEndTimes->setCheckable(true);
    connect(PopupMenuItemIncludeStartandEndTimes, &QAction::triggered, this,
            &TFrameTicketDateFilter::PopupMenuItemIncludeStartandEndTimesClick);
    // The button takes its caption from the Today action and triggers it when clicked; the arrow
    // beside it opens the menu with the other ranges.
    cxButtonViewToday->setDefaultAction(ActionFilterDateToday);
    cxButtonViewToday->setMenu(PopupMenuQuickFilter);
}

void TFrameTicketDateFilter::placeControls()
{
    Ui::LayoutGroup *root = dxLayoutControl1->root();
    root->addItem(QStringLiteral("dxLayoutLabeledItemTableName"), QStringLiteral("Table name:"), cxLookupComboBoxTicketTable);
    dxLayoutGroupTicketState = root->addGroup(QStringLiteral("dxLayoutGroupTicketState"), QStringLiteral("New Group"));
    dxLayoutGroupTicketState->setCaptionVisible(false);
    dxLayoutGroupTicketState->setDirection(Ui::LayoutGroup::Direction::Horizontal);
    dxLayoutGroupTicketState->addItem(QStringLiteral("dxLayoutItemActive"), QString(), RadioButtonActive)->setCaptionVisible(false);
    dxLayoutGroupTicketState->addItem(QStringLiteral("dxLayoutItemDeleted"), QString(), RadioButtonDeleted)->setCaptionVisible(false);
    root->addItem(QStringLiteral("dxLayoutItemViewToday"), QString(), cxButtonViewToday)->setCaptionVisible(false);
    root->addItem(QStringLiteral("dxLayoutItemDateNavigator"), QString(), cxDateNavigator1)->setCaptionVisible(false);
    Ui::LayoutGroup *range = root->addGroup(QStringLiteral("dxLayoutGroupRange"), QStringLiteral("New Group"));
    range->setCaptionVisible(false);
    // Each date edit with its ellipsis button, which opens the day picker for it.
    auto withJump = [this](QDateEdit *edit) {
        auto *box = new QWidget(this);
        auto *row = new QHBoxLayout(box);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(2);
        row->addWidget(edit, 1);
        auto *jump = new QToolButton(box);
        jump->setText(QStringLiteral("..."));
        jump->setToolTip(ActionFilterSelectDate->toolTip());
        jump->setObjectName(edit->objectName() + QStringLiteral("Jump"));
        Ui::ConnectShowingErrors(jump, &QToolButton::clicked, this, [this, edit] { ActionFilterSelectDateExecute(edit); });
        row->addWidget(jump);
        return box;
    };
    range->addItem(QStringLiteral("dxLayoutItemStart"), QStringLiteral("Start:"), withJump(cxDateEditStart));
    dxLayoutItemStartTime = range->addItem(QStringLiteral("dxLayoutItemStartTime"), QString(), TimeEditStart);
    range->addItem(QStringLiteral("dxLayoutItemEnd"), QStringLiteral("End:"), withJump(cxDateEditEnd));
    dxLayoutItemEndTime = range->addItem(QStringLiteral("dxLayoutItemEndTime"), QString(), TimeEditEnd);
    // Refresh stands at the foot of the panel, below the choices: where the panel is lower than
    // they are, they scroll and it stays in view.
    layout()->addWidget(cxButtonRefresh1);
    for (Ui::LayoutItemBase *group : {static_cast<Ui::LayoutItemBase *>(dxLayoutGroupTicketState), static_cast<Ui::LayoutItemBase *>(range)})
        static_cast<Ui::LayoutGroup *>(group)->setShowBorder(false);
}

// Second stage of setting up, after the constructor has restored the settings: it fills the table
// box, chooses the default table and puts the calendar on a starting day, without applying the
// filter. The list is first read when the host or the user asks for it.
void TFrameTicketDateFilter::AfterConstruction()
{
    HideLayoutGroupBorders(dxLayoutControl1);
    if (DMLookupTables) {
        Ui::EditRepositoryItem *item = DMLookupTables->cxEditRepositoryLookupTableLookupComboBoxTableName;
        TicketTableFamily::AddTablesTo(cxLookupComboBoxTicketTable, item->listSource ? item->listSource->dataSet() : nullptr);
    }
    // Choosing the default table would otherwise run the table change handler, which triggers the
    // host's action and applies the filter before the calendar has its starting day.
    FTableChangeHandled = false;
    SetTicketTableName(TWeighOutSettings().DefaultTicketTable);
    FTableChangeHandled = true;
    FApplyOnSelection = false;
    cxDateNavigator1->clearDaySelection();
    // The newest ticket's day; where another computer holds the ticket table the calendar stays on
    // today, told once, and the screen opens.
    QDate newest = QDate::currentDate();
    // newest already holds today, so a read that does not get through leaves a valid day for the
    // calendar.
    TFirstListReads().Read(nullptr, [&] { newest = GetTicketDateAggregate(GetTicketTableName(), DateFieldName, true); });
    cxDateNavigator1->setDate(newest);
    FApplyOnSelection = true;
    // Both edits start on the same day, so pressing Refresh at once asks for that single day.
    cxDateEditStart->setDate(cxDateNavigator1->date());
    cxDateEditEnd->setDate(cxDateNavigator1->date());
    showTimes(PopupMenuItemIncludeStartandEndTimes->isChecked());
}

// Sets its flag first, so that the destructor does not repeat it, and stores the settings while
// the menu items and time edits they come from still exist.
void TFrameTicketDateFilter::BeforeDestruction()
{
    FDestructionDone = true;
    cxPropertiesStore1->StoreToQuietly();
    PopupMenuItemJumpToYear->clear();
}

// ---- the host's list and the chosen table ----

Data::Dataset *TFrameTicketDateFilter::GetDataSet() const
{
    return FDataSet;
}

// Keeps the query's update options as they are at this moment, because showing deleted tickets
// makes the query read-only and a later apply for active tickets puts the kept values back. The
// host must therefore set its options before this call: later changes to them are overwritten at
// the next apply for active tickets. For a dataset that is not a query, the values kept earlier
// stay.
void TFrameTicketDateFilter::SetDataSet(Data::Dataset *dataset)
{
    FDataSet = dataset;
    if (auto *query = qobject_cast<Data::Query *>(dataset)) {
        const Data::UpdateOptions &options = query->updateOptions();
        SavedReadOnly = options.readOnly;
        SavedEnableDelete = options.enableDelete;
        SavedEnableInsert = options.enableInsert;
        SavedEnableUpdate = options.enableUpdate;
    }
}

// The row chosen in the box decides. The name last given to SetTicketTableName counts when no row
// is current, for example while the box is empty.
QString TFrameTicketDateFilter::GetTicketTableName() const
{
    const int index = cxLookupComboBoxTicketTable->currentIndex();
    return index >= 0 ? cxLookupComboBoxTicketTable->itemData(index).toString() : FTicketTableName;
}

void TFrameTicketDateFilter::SetTicketTableName(const QString &tableName)
{
    FTicketTableName = tableName;
    const int index = cxLookupComboBoxTicketTable->findData(tableName, Qt::UserRole, Qt::MatchFixedString);
    // The box reports a change only when its row really changes. For the row that is already
    // current, or a name that is not in the box, the handler is called by hand, so that setting a
    // table has the same effect in each case. The name is looked up without regard to case.
    if (index == cxLookupComboBoxTicketTable->currentIndex() || index < 0) {
        if (FTableChangeHandled)
            cxLookupComboBoxTicketTablePropertiesChange();
        return;
    }
    cxLookupComboBoxTicketTable->setCurrentIndex(index);
}

QString TFrameTicketDateFilter::GetLookupTicketTableName() const
{
    return DMLookupTables ? DMLookupTables->GetTicketTableDescription() : QString();
}

// A text that is not in DayFormat gives an invalid date.
QDate TFrameTicketDateFilter::dateOfDayText(const QString &text) const
{
    return QDate::fromString(text, DayFormat);
}

// Reflects the days of the last apply, not a calendar selection made since, and answers today when
// no day was selected. Callers that must tell today from no selection use GetStartDateText, which
// is empty in that case.
QDate TFrameTicketDateFilter::GetStartDate() const
{
    return SelectedDayList.isEmpty() ? FToday() : dateOfDayText(SelectedDayList.first());
}

QDate TFrameTicketDateFilter::GetEndDate() const
{
    return SelectedDayList.isEmpty() ? FToday() : dateOfDayText(SelectedDayList.last());
}

QString TFrameTicketDateFilter::GetStartDateText() const
{
    return SelectedDayList.isEmpty() ? QString() : QLocale().toString(GetStartDate(), QLocale::ShortFormat);
}

QString TFrameTicketDateFilter::GetEndDateText() const
{
    return SelectedDayList.isEmpty() ? QString() : QLocale().toString(GetEndDate(), QLocale::ShortFormat);
}

// ---- days ----

// Days the program chooses are applied here rather than through the calendar's change, so that
// its caller hears what reading the list raised (a change the user makes is told in a box).
int TFrameTicketDateFilter::SelectDays(const QDate &first, int count)
{
    {
        // The guard ends with the inner block, before the apply below. The calendar's own change
        // therefore does not apply the filter a second time, and the flag is put back even if
        // selecting the days throws.
        const QScopedValueRollback quiet(FApplyOnSelection, false);
        cxDateNavigator1->selectDays(first, count);
    }
    ActionFilterApplyExecute();
    return int(cxDateNavigator1->selectedDays().size());
}

// Counts the days from the first to the last selected one, gaps included: with the 3rd and the 7th
// of a month selected the answer is 5, although the selection holds two days. Without a selection
// it is 0.
int TFrameTicketDateFilter::GetSelectionDayCount() const
{
    const QList<QDate> days = cxDateNavigator1->selectedDays();
    return days.isEmpty() ? 0 : int(days.first().daysTo(days.last())) + 1;
}

// A quick range is selected and applied.
void TFrameTicketDateFilter::quickRange(TicketDateRanges::Range range)
{
    // Ranges are reckoned from two days, the calendar's current one and today, so the same item
    // can give another range once the user has moved the calendar.
    const TicketDateRanges::Days days =
        TicketDateRanges::QuickRange(range, cxDateNavigator1->date(), FToday(), WeekSundaytoSaturday->isChecked());
    SelectDays(days.first, days.count);
}

namespace {

// Chooses the table and its newest day as one read. The last lambda repeats the whole of it with
// quiet reads when the table was held elsewhere, so the user is not told again. It can run after
// the frame is gone, which is why the filter travels as a QPointer and is tested at the start of
// each try.
void OpenFilterAtTheNewestDay(TFirstListReads &&reads, const QPointer<TFrameTicketDateFilter> &filter, const QString &tableName)
{
    if (!filter)
        return;
    reads.Read(
        qobject_cast<Data::Query *>(filter->GetDataSet()),
        [filter, tableName] {
            // The table has to be set before the day is looked up, otherwise the newest day would
            // come from the former table. An empty name keeps the present table.
            if (!tableName.isEmpty())
                filter->SetTicketTableName(tableName);
            filter->SelectFirstOrLastDay(true);
        },
        [filter, tableName] { OpenFilterAtTheNewestDay(TFirstListReads(TFirstListReads::Held::Quiet), filter, tableName); });
}

} // namespace

void TFrameTicketDateFilter::OpenAtTheNewestDay(const QString &tableName)
{
    OpenFilterAtTheNewestDay(TFirstListReads(), this, tableName);
}

// Goes to the latest ticket day when last is true, otherwise to the earliest, and applies the
// filter. DateRangeTableName, when the host has set it, is searched for that day in place of the
// chosen ticket table; the list itself is still read from the chosen one.
void TFrameTicketDateFilter::SelectFirstOrLastDay(bool last)
{
    // If looking up the day throws, no apply follows; with the list emptied here, GetStartDate and
    // GetEndDate then do not answer with days of the former selection.
    SelectedDayList.clear();
    {
        const QScopedValueRollback quiet(FApplyOnSelection, false);
        cxDateNavigator1->clearDaySelection();
        const QString table = DateRangeTableName.isEmpty() ? GetTicketTableName() : DateRangeTableName;
        cxDateNavigator1->setDate(GetTicketDateAggregate(table, DateFieldName, last));
    }
    ActionFilterApplyExecute();
}

void TFrameTicketDateFilter::cxDateNavigator1SelectionChanged(const QDate &first, const QDate &last)
{
    // An invalid first day means that nothing is selected, and the edits keep their dates.
    // Otherwise they follow the calendar even while FApplyOnSelection is off; that flag holds back
    // the apply alone.
    if (first.isValid()) {
        cxDateEditStart->setDate(first);
        cxDateEditEnd->setDate(last);
    }
    if (FApplyOnSelection)
        ActionFilterApplyExecute();
}

void TFrameTicketDateFilter::cxButtonRefresh1Click()
{
    const QDate start = cxDateEditStart->date();
    const QDate end = cxDateEditEnd->date();
    if (!start.isValid() || !end.isValid())
        return;
    QDate first = start;
    if (start > end) {
        Ui::MessageDlg(QStringLiteral("Sorry to interrupt, but [B]Start date[/B] is greater than [B]End date[/B] and that is not likely what "
                                      "was intended.\n\nThe dates will be flipped around automatically.\n"),
                       Ui::MsgDlgType::Information, Ui::mbOK);
        first = end;
    }
    // This is the distance between the dates, so the count passed on is one more. With start on 10
    // March and end on 5 March, first is 5 March, days is 5, and SelectDays gets 6 days, which
    // takes in both ends.
    const qint64 days = qAbs(start.daysTo(end));
    // The question comes from a distance of 365 upwards: 1 January to 31 December of a common year
    // is 364 and passes, while up to the next 1 January it is 365 and asks. Any answer but Yes
    // leaves the calendar and the list as they were.
    if (days >= 365 &&
        Ui::MessageDlg(QStringLiteral("The date range exceeds 365 days.\n\nAre you sure you want to continue?"), Ui::MsgDlgType::Warning,
                       Ui::mbYes | Ui::mbNo) != Ui::mrYes)
        return;
    SelectDays(first, int(days) + 1);
}

// The host's action comes first, so that the host can adapt to the new table before the list is
// read from it.
void TFrameTicketDateFilter::cxLookupComboBoxTicketTablePropertiesChange()
{
    if (ActionTicketTableChanged)
        ActionTicketTableChanged->trigger();
    ActionFilterApplyExecute();
    // The days selected for the former table may have no tickets in the new one; the filter then
    // moves to the newest day. A list that was left closed is not taken for an empty one.
    // SelectFirstOrLastDay applies the filter directly and does not come back here, so a table
    // without tickets causes no loop.
    if (FDataSet && FDataSet->isActive() && FDataSet->isEmpty())
        SelectFirstOrLastDay(true);
}

void TFrameTicketDateFilter::showTimes(bool shown)
{
    dxLayoutControl1->setItemVisible(dxLayoutItemStartTime, shown);
    dxLayoutControl1->setItemVisible(dxLayoutItemEndTime, shown);
    dxLayoutControl1->clearUndoHistory();
}

// Qt changes the check mark before it raises triggered, so isChecked is already the new state.
void TFrameTicketDateFilter::PopupMenuItemIncludeStartandEndTimesClick()
{
    showTimes(PopupMenuItemIncludeStartandEndTimes->isChecked());
}

void TFrameTicketDateFilter::cxCheckBoxIncludeStartEndTimesClick()
{
    showTimes(cxCheckBoxIncludeStartEndTimes->isChecked());
}

void TFrameTicketDateFilter::ActionFilterDateChangeYearExecute(QAction *item)
{
    if (!item)
        return;
    item->setChecked(false);
    // FillJumpToYearMenu puts the bare year into the tooltip, and it is read back from there.
    const int year = item->toolTip().toInt();
    // Without a selected day the jump goes to 1 January. Otherwise it keeps the month and day of
    // the selection's start, with the day held to the length of the month: from 29 February 2024
    // to 2023 it becomes min(29, 28), so 28 February, where the unchanged day would make an
    // invalid date.
    QDate day(year, 1, 1);
    if (!GetStartDateText().isEmpty()) {
        const QDate start = GetStartDate();
        day = QDate(year, start.month(), qMin(start.day(), QDate(year, start.month(), 1).daysInMonth()));
    }
    // Do not use item after this call: applying the filter refills the year menu, and clearing a
    // QMenu deletes the actions it owns.
    SelectDays(day, 1);
}

// Opens the day picker as a modal window. With a date edit given, the chosen day goes into that
// edit; with null it goes to the calendar. Cancelling changes nothing and does not apply the
// filter.
void TFrameTicketDateFilter::ActionFilterSelectDateExecute(QDateEdit *dateEdit)
{
    QDialog window(this, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    window.setWindowTitle(QStringLiteral("Select Date"));
    window.setSizeGripEnabled(true);
    auto *picker = Ui::Create<TFrameLayoutSelectTicketDate>(this, GetTicketTableName());
    picker->dxLayoutControlFrameLayout->setItemVisible(picker->dxLayoutGroupButtons, true);
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    // Adding the picker to the layout makes the window its parent in place of this frame.
    layout->addWidget(picker);
    SetSizeToWorkAreaPercent(&window, 80, 50, Ui::MainForm());
    picker->SetSelectedDate(cxDateNavigator1->date());
    if (window.exec() == QDialog::Accepted) {
        const QDate chosen = picker->GetSelectedDate();
        if (dateEdit)
            dateEdit->setDate(chosen);
        else
            cxDateNavigator1->setDate(chosen);
        ActionFilterApplyExecute();
    }
    // Deleted while the window still exists: a widget takes itself off its parent when it is
    // destroyed, so the window does not delete it again at the end of the function.
    delete picker;
}

// ---- apply ----

namespace {

// Gives each companion name the query has (set answers whether it has it) its table, and
// table_name the active or the deleted table; a list of deleted tickets is read-only.
void setTicketTableNames(const QString &tableName, Data::Query *query, bool deleted,
                         const std::function<bool(const QString &name, const QString &value)> &set)
{
    // The answers are ignored here, since a query need not use each companion.
    for (const auto &[name, suffix] : companionNames())
        set(QLatin1String(name), tableName + QLatin1String(suffix));
    // The read-only state changes only where the query really takes the table by this name. For
    // active tickets it becomes false, whatever the host had chosen, so applyFilterReading
    // restores the host's options afterwards.
    if (set(QStringLiteral("table_name"), tableNameFor(tableName, deleted)))
        query->updateOptions().readOnly = deleted;
}

} // namespace

// Puts the names into the text of the query as identifiers. SetTicketTableParams does the same for
// queries that take them as string values; a caller can run both, as names the query lacks are
// passed over. A dataset that is not a query is left alone.
void TFrameTicketDateFilter::SetTicketTableMacros(const QString &tableName, Data::Dataset *dataset, bool deleted)
{
    auto *query = qobject_cast<Data::Query *>(dataset);
    if (!query)
        return;
    // The result tells setTicketTableNames whether the query has the name, which decides about the
    // read-only state.
    setTicketTableNames(tableName, query, deleted, [query](const QString &name, const QString &value) {
        Data::Macro *macro = query->findMacro(name);
        if (macro)
            macro->setAsIdentifier(value);
        return macro != nullptr;
    });
}

void TFrameTicketDateFilter::SetTicketTableParams(const QString &tableName, Data::Dataset *dataset, bool deleted)
{
    auto *query = qobject_cast<Data::Query *>(dataset);
    if (!query)
        return;
    setTicketTableNames(tableName, query, deleted, [query](const QString &name, const QString &value) {
        Data::Param *param = query->findParam(name);
        if (param)
            param->setAsString(value);
        return param != nullptr;
    });
}

// The width is a lower bound for sizeHint and not a fixed size: with 300 set, contents that want
// 240 get 300, and contents that want 320 keep 320. updateGeometry makes the surrounding layout
// ask again.
void TFrameTicketDateFilter::SetPreferredWidth(int width)
{
    FPreferredWidth = width;
    updateGeometry();
}

QSize TFrameTicketDateFilter::sizeHint() const
{
    const QSize own = QFrame::sizeHint();
    return QSize(std::max(own.width(), FPreferredWidth), own.height());
}

void TFrameTicketDateFilter::ActionFilterApplyExecute()
{
    applyFilter(TFirstListReads());
}

void TFrameTicketDateFilter::applyFilter(TFirstListReads &&reads)
{
    // The list's columns and rows are read beside the window: where another computer holds its
    // table the list is left closed, told once, and the filter applied again once it is free.
    const QPointer<TFrameTicketDateFilter> self(this);
    // The retry may come after the frame was closed, so it goes through the guarded pointer. It
    // starts again from the beginning and thus uses the table and days chosen by then, not those
    // of the first try.
    reads.Read(qobject_cast<Data::Query *>(FDataSet.data()), [this, &reads] { applyFilterReading(reads); }, [self] {
        if (self)
            self->applyFilter(TFirstListReads(TFirstListReads::Held::Quiet));
    });
}

// One apply, in a fixed order: the host's action before it, the where clause, the host's action
// after that, table names, update options, opening the list, the year menu and the host's last
// action. Without a dataset none of this happens, and the host's actions are not triggered.
void TFrameTicketDateFilter::applyFilterReading(TFirstListReads &reads)
{
    Data::Dataset *dataset = FDataSet;
    if (!dataset)
        return;
    if (ActionBeforeApply)
        ActionBeforeApply->trigger();
    // This also refills SelectedDayList, so the actions triggered below can already ask for the
    // start and end day of the new selection.
    ActionWhereClauseConstructExecute();
    if (ActionAfterWhereClause)
        ActionAfterWhereClause->trigger();
    const bool deleted = RadioButtonDeleted->isChecked();
    SetTicketTableMacros(GetTicketTableName(), dataset, deleted);
    SetTicketTableParams(GetTicketTableName(), dataset, deleted);
    if (auto *query = qobject_cast<Data::Query *>(dataset)) {
        // Must come after the table names were set, because setting table_name writes readOnly =
        // false for active tickets; without this step a list the host wants read-only would become
        // editable. For deleted tickets the read-only state just set has to stand.
        if (!deleted) {
            Data::UpdateOptions &options = query->updateOptions();
            options.readOnly = SavedReadOnly;
            options.enableDelete = SavedEnableDelete;
            options.enableInsert = SavedEnableInsert;
            options.enableUpdate = SavedEnableUpdate;
        }
        // The clause goes in as raw text, so WhereClause has to be complete SQL with its WHERE. It
        // is read here, after the host's action, so a change that action makes to it still counts.
        if (Data::Macro *where = query->findMacro(QStringLiteral("where_clause")))
            where->setAsRaw(WhereClause);
        // A query without text is not opened, but the year menu and the host's last action still
        // follow.
        if (!query->sql().trimmed().isEmpty())
            reads.Open(*query, QStringLiteral("Reading the list..."));
    }
    // Refilled at each apply, since the table may have changed and new tickets may have brought a
    // new year.
    FillJumpToYearMenu();
    if (ActionAfterApply)
        ActionAfterApply->trigger();
}

// Builds WhereClause for the selected days. Which date column the clause must use depends on the
// columns the host's query returns, so a copy of that query is opened without rows to look at
// them. The copy keeps the host's own query untouched while this goes on.
void TFrameTicketDateFilter::ActionWhereClauseConstructExecute()
{
    // Filled before the host is looked at, so the start and end day are right even where there is
    // no query to filter.
    SelectedDayList.clear();
    for (const QDate &day : cxDateNavigator1->selectedDays())
        SelectedDayList << day.toString(DayFormat);
    auto *host = qobject_cast<Data::Query *>(FDataSet.data());
    if (!host || host->sql().trimmed().isEmpty())
        return;
    Data::Query probe;
    probe.setConnection(host->connection());
    // The probe runs the host's text: it is held to the host's limits.
    probe.setSelectOnly(host->selectOnly());
    probe.setSqlFile(host->sqlFileName(), host->sqlFileKind());
    probe.setCommandTimeout(host->commandTimeout());
    probe.setSql(host->sql());
    const bool deleted = RadioButtonDeleted->isChecked();
    SetTicketTableMacros(GetTicketTableName(), &probe, deleted);
    SetTicketTableParams(GetTicketTableName(), &probe, deleted);
    // This clause matches no row and serves twice: the probe returns its columns without data, and
    // it remains the result when no day is selected or the probe throws.
    WhereClause = QStringLiteral("WHERE 1 = 2");
    if (Data::Macro *where = probe.findMacro(QStringLiteral("where_clause")))
        where->setAsRaw(WhereClause);
    // The columns of one list text over one table stay what they are: the probe runs again only
    // when the text or the table is another.
    const QString probeText = probe.preparedText();
    if (probeText != FProbedText) {
        // Emptied before the read and set again after the columns are known. If the read throws,
        // the next apply finds a different text and probes again, rather than trusting columns
        // that belong to another text.
        FProbedText.clear();
        OpenReadRowsBesideTheWindow(probe, QStringLiteral("Reading the list..."));
        // The order decides for lists with several of these columns: one with both invoice_date
        // and tare_date is filtered as an invoice list. With neither, the ticket condition is
        // used.
        FProbedColumns = probe.findField(QStringLiteral("invoice_date")) ? TicketDateClause::Columns::Invoice
                         : probe.findField(QStringLiteral("tare_date"))  ? TicketDateClause::Columns::Tare
                                                                          : TicketDateClause::Columns::Ticket;
        probe.close();
        FProbedText = probeText;
    }
    // Without a selected day the list stays empty.
    if (SelectedDayList.isEmpty())
        return;
    WhereClause = QStringLiteral("WHERE ") + buildCondition();
}

// Needs SelectedDayList to be filled from the present calendar selection, because it combines that
// list with a day count taken from the calendar itself.
QString TFrameTicketDateFilter::buildCondition() const
{
    TicketDateClause::Selection selection;
    selection.days = SelectedDayList;
    // Differs from the number of days in the list when the selection has gaps: for the 3rd and the
    // 7th, days has two entries and spannedDays is 5.
    selection.spannedDays = GetSelectionDayCount();
    selection.times = PopupMenuItemIncludeStartandEndTimes->isChecked();
    selection.startTime = TimeEditStart->time();
    selection.endTime = TimeEditEnd->time();
    switch (FProbedColumns) {
    case TicketDateClause::Columns::Invoice: return TicketDateClause::InvoiceCondition(selection);
    case TicketDateClause::Columns::Tare: return TicketDateClause::TareCondition(selection);
    case TicketDateClause::Columns::Ticket: break;
    }
    return TicketDateClause::TicketCondition(selection);
}

void TFrameTicketDateFilter::FillJumpToYearMenu()
{
    // Emptied before the checks, so that without a connection or a table no years of a former
    // table remain.
    PopupMenuItemJumpToYear->clear();
    if (!DMDatabase || !DMDatabase->IsConnected() || GetTicketTableName().isEmpty())
        return;
    // The years are found one after the other from the index on the ticket day, rather than by
    // grouping every ticket of the table at each apply.
    Data::Query years;
    years.setConnection(DMDatabase->GetConnection());
    years.setSelectOnly(true);
    LoadQuerySQLFromFile(&years, QStringLiteral("FrameTicketDateFilter"), QStringLiteral("QueryTicketYearFrom.sql"));
    years.macroByName(QStringLiteral("table_name")).setAsIdentifier(GetTicketTableName());
    Data::Param &fromDay = years.paramByName(QStringLiteral("from_day"));
    // The earliest day every engine keeps in a date column.
    QDate from(1000, 1, 1);
    // Each pass asks for the next year from from_day on, then continues at 1 January after it.
    // With tickets in 2019 and 2021, the passes start at 1000, 2020 and 2022; the first two add an
    // item each and the third finds nothing and ends the loop. The cost therefore grows with the
    // number of years and not with the number of tickets.
    while (true) {
        fromDay.setAsDate(from);
        years.open();
        Data::Field *year = years.fields().value(0);
        // A query that finds no ticket may answer with no row or with one row holding null; both
        // end the walk.
        const bool found = year && !years.isEmpty() && !year->isNull();
        const int value = found ? year->asInteger() : 0;
        // Closed before the next pass changes the parameter and opens it again; the year has been
        // copied into value by then.
        years.close();
        // A year at or before the last one found would never end the walk.
        if (!found || value < from.year())
            break;
        const QString text = QString::number(value);
        QAction *item = PopupMenuItemJumpToYear->addAction(text);
        item->setObjectName(QStringLiteral("PopupMenuItemJumpToYear") + text);
        item->setToolTip(text);
        Ui::ConnectShowingErrors(item, this, [this, item] { ActionFilterDateChangeYearExecute(item); });
        // The next start would be in the year 10000, beyond the four-digit years that SQL date
        // columns commonly hold.
        if (value >= 9999)
            break;
        from = QDate(value + 1, 1, 1);
    }
}
