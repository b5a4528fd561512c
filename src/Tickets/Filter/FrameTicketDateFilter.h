#pragma once

#include <QAction>
#include <QDate>
#include <QFrame>
#include <QPointer>
#include <QStringList>

#include "Tickets/Filter/TicketDateClause.h"
#include "Tickets/Filter/TicketDateRanges.h"

class TFirstListReads;
class QComboBox;
class QDateEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QCheckBox;
class QTimeEdit;
class QToolButton;
namespace Data {
class DataSource;
class Dataset;
class Query;
}
namespace Ui {
class ActionList;
class DateNavigator;
class LayoutControl;
class LayoutGroup;
class LayoutItem;
class PropertiesStore;
}

// The filter beside a list of stored tickets, tares or invoices: a ticket table, active or
// deleted tickets, and any set of days chosen in a calendar, directly or by quick ranges. Each
// change applies the filter: a WHERE clause is built from the selected days and the host's list
// query is opened again with it, pointed at the chosen ticket table.
//
// Make it with Ui::Create (or call AfterConstruction). The host binds its list with SetDataSet,
// may set the hooks and the date column, and executes ActionFilterApply when its list is ready.
class TFrameTicketDateFilter : public QFrame {
    Q_OBJECT
public:
    explicit TFrameTicketDateFilter(QWidget *owner = nullptr);
    ~TFrameTicketDateFilter() override;
    void AfterConstruction();
    void BeforeDestruction();

    // The width a host's panel gives the filter where it has the room (0: what its controls
    // need); a narrower screen may still take the filter down to its minimum.
    void SetPreferredWidth(int width);
    QSize sizeHint() const override;

    Data::Dataset *GetDataSet() const;
    void SetDataSet(Data::Dataset *dataset);
    QString GetTicketTableName() const;
    void SetTicketTableName(const QString &tableName);
    QString GetLookupTicketTableName() const;
    // The first and last day of the last built clause; today when none was built.
    QDate GetStartDate() const;
    QDate GetEndDate() const;
    QString GetStartDateText() const;
    QString GetEndDateText() const;
    QString GetWhereClause() const { return WhereClause; }
    const QStringList &GetSelectedDayList() const { return SelectedDayList; }

    // Selects first ... first + count - 1, applies the filter and returns how many days are
    // selected.
    int SelectDays(const QDate &first, int count);
    // Selects the first or the last day with tickets in the table and applies the filter.
    void SelectFirstOrLastDay(bool last);
    // The host's list opened at its table's newest day (`tableName` chosen first, where one is
    // given) as a screen's first read: where another computer holds the table the screen opens
    // without the list, told once, and the list is read the same way once the table is free.
    void OpenAtTheNewestDay(const QString &tableName = QString());
    int GetSelectionDayCount() const;
    // The quick ranges take today from here (tests replace it).
    void SetToday(const std::function<QDate()> &today) { FToday = today; }

    // The ticket table's macros and parameters of a query: table_name (with "_deleted" and
    // read-only for deleted tickets) and the companions that the query has.
    static void SetTicketTableMacros(const QString &tableName, Data::Dataset *dataset, bool deleted);
    static void SetTicketTableParams(const QString &tableName, Data::Dataset *dataset, bool deleted);

    // Components.
    Ui::LayoutControl *dxLayoutControl1;
    Ui::LayoutGroup *dxLayoutGroupTicketState;
    Ui::LayoutItem *dxLayoutItemStartTime;
    Ui::LayoutItem *dxLayoutItemEndTime;
    QComboBox *cxLookupComboBoxTicketTable;
    QRadioButton *RadioButtonActive;
    QRadioButton *RadioButtonDeleted;
    QToolButton *cxButtonViewToday;
    // The calendar whose selected days filter the tickets.
    Ui::DateNavigator *cxDateNavigator1;
    QDateEdit *cxDateEditStart;
    QDateEdit *cxDateEditEnd;
    QTimeEdit *TimeEditStart;
    QTimeEdit *TimeEditEnd;
    QPushButton *cxButtonRefresh1;
    QCheckBox *cxCheckBoxIncludeStartEndTimes;
    // Which of the frame's properties are kept in its settings file between runs.
    Ui::PropertiesStore *cxPropertiesStore1;
    Ui::ActionList *ActionListFilter;
    QMenu *PopupMenuQuickFilter;
    QMenu *PopupMenuItemJumpToYear;
    QAction *WeekMondayToSunday;
    QAction *WeekSundaytoSaturday;
    QAction *PopupMenuItemIncludeStartandEndTimes;

    QAction *ActionFilterApply;
    QAction *ActionFilterClear;
    QAction *ActionPrint;
    QAction *ActionFilterDateToday;
    QAction *ActionFilterDateFirst;
    QAction *ActionFilterDateLast;
    QAction *ActionFilterDatePreviousWeek;
    QAction *ActionFilterDateThisWeek;
    QAction *ActionFilterDateNextWeek;
    QAction *ActionFilterDatePreviousMonth;
    QAction *ActionFilterDateThisMonth;
    QAction *ActionFilterDateNextMonth;
    QAction *ActionFilterDateWeekSelectedDate;
    QAction *ActionFilterDateMonthSelectedDate;
    QAction *ActionFilterDateYearSelectedDate;
    QAction *ActionWhereClauseConstruct;
    QAction *ActionFilterDateChangeYear;
    QAction *ActionFilterSelectDate;

    // Host-settable.
    QPointer<QAction> ActionAfterApply;
    QPointer<QAction> ActionBeforeApply;
    QPointer<QAction> ActionAfterWhereClause;
    QPointer<QAction> ActionTicketTableChanged;
    QString DateRangeTableName;
    QString DateFieldName = QStringLiteral("ticket_date_date");

public slots:
    void ActionFilterApplyExecute();
    void ActionWhereClauseConstructExecute();
    void ActionFilterDateChangeYearExecute(QAction *item);
    void ActionFilterSelectDateExecute(QDateEdit *dateEdit = nullptr);
    void cxDateNavigator1SelectionChanged(const QDate &first, const QDate &last);
    void cxButtonRefresh1Click();
    void cxLookupComboBoxTicketTablePropertiesChange();
    void PopupMenuItemIncludeStartandEndTimesClick();
    void cxCheckBoxIncludeStartEndTimesClick();

private:
    // The filter applied, its list read as `reads` reads (TFirstListReads).
    void applyFilter(TFirstListReads &&reads);
    void applyFilterReading(TFirstListReads &reads);
    void createControls();
    void createActions();
    void createMenu();
    void placeControls();
    QAction *action(const char *name, const QString &caption, const QKeySequence &shortcut = {});
    void quickRange(TicketDateRanges::Range range);
    void FillJumpToYearMenu();
    QString buildCondition() const;
    void showTimes(bool shown);
    QDate dateOfDayText(const QString &text) const;

    QPointer<Data::Dataset> FDataSet;
    QStringList SelectedDayList;
    QString WhereClause;
    // The list text the columns were last probed for, and what they were.
    QString FProbedText;
    TicketDateClause::Columns FProbedColumns = TicketDateClause::Columns::Ticket;
    QString FTicketTableName;
    bool SavedReadOnly = false;
    bool SavedEnableDelete = true;
    bool SavedEnableInsert = true;
    bool SavedEnableUpdate = true;
    bool FApplyOnSelection = true;
    bool FTableChangeHandled = true;
    bool FDestructionDone = false;
    int FPreferredWidth = 0;
    std::function<QDate()> FToday = [] { return QDate::currentDate(); };
};
