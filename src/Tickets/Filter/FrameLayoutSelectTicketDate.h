#pragma once

#include <QDate>

#include "Shell/FrameLayout.h"

class QPushButton;
class QStandardItem;
class QStandardItemModel;
class QTreeView;
namespace Data {
class DataSource;
class Query;
}
namespace Ui {
class LayoutGroup;
class MarkupLabel;
}

// Every day that has tickets in one ticket table, with its number of loads, grouped by year
// (newest first) and month, or as one list by load count; the chosen day is read after OK.
// Make it with Ui::Create.
class TFrameLayoutSelectTicketDate : public TFrameLayout {
    Q_OBJECT
public:
    TFrameLayoutSelectTicketDate(QWidget *owner, const QString &ticketTableName);
    ~TFrameLayoutSelectTicketDate() override;
    void AfterConstruction() override;
    void BeforeDestruction() override;

    // Makes the row of that day current; a day without tickets leaves the current row.
    void SetSelectedDate(const QDate &date);
    // The day of the current row; without rows the day last set.
    QDate GetSelectedDate();

    Ui::MarkupLabel *dxFormattedLabelHeader;
    // Sorts the days by their load count.
    QPushButton *cxButton1;
    QTreeView *cxGridDates;
    QPushButton *cxButtonOk;
    QPushButton *cxButtonCancel;
    Ui::LayoutGroup *dxLayoutGroupButtons;
    QAction *ActionSortByLoadCount;
    Data::Query *QueryDates;
    Data::DataSource *DataSourceDates;
    QString TicketTableName;
    QDate SelectedDate;

public slots:
    void ActionSortByLoadCountExecute();

private:
    void fillGrouped();
    void fillByLoadCount();
    QList<QStandardItem *> dayRow(int row) const;

    QStandardItemModel *FModel;
};
