#pragma once

#include <QDate>
#include <functional>
#include <memory>

#include "MasterData/Editors/Base/FrameEditor.h"
#include "Tickets/Data/DMTickets.h"

class QComboBox;
class QRadioButton;
class QTimeEdit;
class TDMTicketSettings;
class TDMTicketsAgri;
class TFirstListReads;
namespace Data {
class Query;
}
namespace Ui {
class DateNavigator;
class GridTableView;
}

// The editor of stored agricultural tickets: the tickets of one ticket table (or its deleted
// tickets) for the days chosen in the calendar of the filter panel, optionally between a start
// and an end time, corrected in the grid and the inspector. Chosen tickets preview together in
// the agricultural ticket layout, or are written as PDF files named after the table's first
// ticket printer and mailed. While the deleted tickets are listed, the navigator's Restore puts
// the chosen ones back into their table. Cash Sale stores the current ticket again, so that the
// module recomputes its weights and values.
//
// Make it with Ui::Create; it opens the weigh-out settings' default table on its newest day.
// It owns its ticket module.
class TFrameEditorTicketAgri : public TFrameEditor {
    Q_OBJECT
public:
    explicit TFrameEditorTicketAgri(QWidget *owner = nullptr);
    ~TFrameEditorTicketAgri() override;
    void AfterConstruction() override;

    TDMTicketsAgri *GetDMTicketsAgri() const { return FDMTicketsAgri.get(); }
    // The tickets of the latest print, e-mail or restore.
    const TTicketList &GetSelectedSerialNumbers() const { return FSelectedSerialNumbers; }
    // The presets take today from here (tests replace it).
    void SetToday(const std::function<QDate()> &today) { FToday = today; }
    // Whether the deleted tickets are listed.
    bool DeletedChosen() const;
    // The table the list shows: the chosen ticket table, with "_deleted" while Deleted is chosen.
    QString BrowsedTableName() const;
    // Chooses a ticket table of the list by its name, as the operator does in the box.
    void ChooseTicketTable(const QString &tableName);

    // The PDF file name of a ticket from a ticket printer row's format: ".pdf" is appended
    // unless the format holds ".pdf" (letter case counts); an empty format gives "%ld.pdf".
    static QString AgriPdfFileName(const QString &format, int ticketNumber);

    Ui::LayoutGroup *dxLayoutControl1GroupFilterControls;
    Ui::LayoutGroup *dxLayoutGroupFilterControls;
    Ui::LayoutGroup *dxLayoutGroupTimeStartEnd;
    // The tickets grid and its record.
    Ui::LayoutGroup *dxLayoutGroup2;
    QComboBox *cxLookupComboBoxTicketTable;
    QRadioButton *RadioButtonActive;
    QRadioButton *RadioButtonDeleted;
    QToolButton *cxButtonViewToday;
    // The calendar whose selected days filter the tickets.
    Ui::DateNavigator *cxDateNavigator1;
    QTimeEdit *cxTimeEditStart;
    QTimeEdit *cxTimeEditEnd;
    QCheckBox *cxCheckBoxIncludeStartEndTimes;
    QCheckBox *cxCheckBoxUseSelectedDate;
    QToolButton *cxButtonFilePrint;
    QToolButton *cxButtonEmail;
    QMenu *PopupMenuQuickFilter;
    QMenu *PopupMenuPrint;
    QMenu *PopupMenuEmail;
    QAction *includeTimesMenuAction;
    QAction *PopupMenuItemPrintGrid;
    QAction *PopupMenuItemPrintTicket;
    // The "Grid" item of the email menu: mails the grid's rows.
    QAction *EmailGrid1;
    QAction *TicketEmail;

    Ui::ActionList *ActionListFilter;
    QAction *ActionTicketsFilter;
    QAction *ActionTicketsViewAll;
    QAction *ActionFilterDateToday;
    QAction *ActionFilterDateFirst;
    QAction *ActionFilterDateLast;
    QAction *ActionFilterDateThisWeek;
    QAction *ActionFilterDateLastWeek;
    QAction *ActionFilterDateThisMonth;
    QAction *ActionFilterDateLastMonth;
    QAction *ActionFilterDateCurrentWeek;
    QAction *ActionFilterDateCurrentMonth;
    QAction *ActionFilterDateCurrentYear;
    QAction *ActionCashSale;

public slots:
    void cxComboBoxTicketTablePropertiesChange();
    void ActionTicketsViewAllExecute();
    void ActionTicketsFilterExecute();
    void ActionFilterDateTodayExecute();
    void ActionFilterDateFirstExecute();
    void ActionFilterDateLastExecute();
    void ActionFilterDateThisWeekExecute();
    void ActionFilterDateLastWeekExecute();
    void ActionFilterDateThisMonthExecute();
    void ActionFilterDateLastMonthExecute();
    void ActionFilterDateCurrentWeekExecute();
    void ActionFilterDateCurrentMonthExecute();
    void ActionFilterDateCurrentYearExecute();
    void FrameResize() override;
    void ActionLayoutResetExecute() override;
    void ActionLayoutVisibleInspectorExecute() override;
    void ActionLayoutVisibleGridExecute() override;
    void dxLayoutControl1GroupFilterControlsCollapsed();
    void dxLayoutControl1GroupFilterControlsExpanded();
    void cxCheckBoxIncludeStartEndTimesClick();
    void cxCheckBoxIncludeStartEndTimesPropertiesChange();
    void IncludeStartandEndtimes1Click();
    void PopupMenuQuickFilterPopup();
    void cxCheckBoxUseSelectedDateClick();
    void ActionCashSaleExecute();
    void ActionFilePrintExecute() override;
    void ActionEmailExecute() override;
    void PopupMenuItemPrintGridClick();
    // Writes a PDF of each listed ticket through the table's first ticket printer and mails them.
    void EmailSelectedTickets(const TTicketList &tickets);

protected:
    // Button 16, Restore: the chosen deleted tickets go back into their ticket table.
    void NavigatorButtonClick(QObject *sender, int buttonIndex, bool &done) override;

private:
    // The site's default ticket table chosen as the editor opens, its list read as a screen's
    // first read (`reads`): the same again by itself once a table another computer held is free.
    void chooseDefaultTicketTable(TFirstListReads &&reads);
    void createControls();
    void createActions();
    void createMenus();
    void arrangeLayout();
    QAction *filterAction(const char *name, const QString &caption, void (TFrameEditorTicketAgri::*handler)(),
                          const QKeySequence &shortcut = {});
    Data::Query *ticketQuery() const;
    Ui::GridTableView *ticketView() const;
    // The table name and its macro on the ticket query (closed by the caller).
    void setTableMacro(Data::Query *query) const;
    // The navigator's record buttons only while the list may be changed.
    void showRecordButtons();
    // The inspector's rows while it shows; none, and unbound, while it is hidden.
    void refreshInspector();
    // The splitter between inspector and grid while both show; the inspector fills while the
    // grid is hidden.
    void applyPairRule();
    // The day (an empty table: today) of the browsed table's earliest or latest ticket.
    void selectTicketDay(bool latest);
    // The days of a period, then the filter.
    void selectPeriod(const QDate &first, int count);
    void restoreSelectedTickets();
    // The PDF of one ticket through the printer row; empty when it was not written.
    QString writeTicketPdf(const QString &path, int serialNumber);

    std::unique_ptr<TDMTicketsAgri> FDMTicketsAgri;
    // The names of the ticket states in the grid and the inspector.
    std::unique_ptr<TDMTicketSettings> FDMTicketSettings;
    TTicketList FSelectedSerialNumbers;
    std::function<QDate()> FToday = [] { return QDate::currentDate(); };
    bool FFilterOnSelection = true;
    // The list's columns follow its rows' values (set up with the first table shown).
    bool FColumnsKeptFitted = false;
};
