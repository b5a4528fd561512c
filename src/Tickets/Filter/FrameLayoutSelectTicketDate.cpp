/*
 * Lets the user pick a day from those that have tickets, with the number of tickets on each. One
 * grouped query is run in AfterConstruction, and its rows stay loaded. They fill the model either
 * as a tree of years, months and days or as a flat list by number of tickets, and the sort action
 * switches between the two without asking the database again. Both forms build their day rows with
 * dayRow, so the date is found in the same column and role in either. SetSelectedDate searches the
 * filled model, so it has to come after AfterConstruction.
 */
#include "Tickets/Filter/FrameLayoutSelectTicketDate.h"

#include <QDialog>
#include <QHeaderView>
#include <QLayout>
#include <QLocale>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTreeView>

#include "Database/DMDatabase.h"
#include "Helper/Ui/FormHelpers.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Sql/Params.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Ui/Core/ActionList.h"
#include "Platform/Ui/Core/ActionRoutine.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/Controls/MarkupLabel.h"

namespace {

// Column positions in both forms of the list. dayRow returns its items in this order, and the
// header labels follow it too.
enum Column { GroupColumn, MonthNameColumn, DateColumn, LoadsColumn };
// Holds the real date behind the text of a day's date cell. Year and month rows have none, which
// is how they are told from days. The next role, DateRole + 1, holds the number of loads as an
// integer for sorting.
constexpr int DateRole = Qt::UserRole + 1;

QPushButton *button(const QString &caption, const char *name, QWidget *parent)
{
    auto *made = new QPushButton(caption, parent);
    made->setObjectName(QLatin1String(name));
    return made;
}

} // namespace

// Builds the widgets and an unopened query; the connection, the SQL and the rows follow in
// AfterConstruction.
TFrameLayoutSelectTicketDate::TFrameLayoutSelectTicketDate(QWidget *owner, const QString &ticketTableName)
    : TFrameLayout(owner, QStringLiteral("FrameLayoutSelectTicketDate")), TicketTableName(ticketTableName)
{
    dxFormattedLabelHeader = new Ui::MarkupLabel(
        QStringLiteral("Choose a date in the list and click OK, or double-click the date."), this);
    dxFormattedLabelHeader->setWordWrap(true);
    ActionSortByLoadCount = ActionListUser->add(QStringLiteral("ActionSortByLoadCount"), QStringLiteral("Sort By Load Count"),
                                                QStringLiteral("Sort By Load Count"));
    ActionSortByLoadCount->setCheckable(true);
    Ui::ConnectShowingErrors(ActionSortByLoadCount, this, &TFrameLayoutSelectTicketDate::ActionSortByLoadCountExecute);
    cxButton1 = button(ActionSortByLoadCount->text(), "cxButton1", this);
    cxButton1->setCheckable(true);
    cxButton1->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The click triggers the action, and the action's state is copied back to the button, so both
    // agree even if the action is triggered elsewhere. Setting the button's checked state does not
    // emit clicked, so the two connections do not feed each other.
    connect(cxButton1, &QPushButton::clicked, ActionSortByLoadCount, &QAction::trigger);
    connect(ActionSortByLoadCount, &QAction::toggled, cxButton1, &QPushButton::setChecked);

    FModel = new QStandardItemModel(this);
    cxGridDates = new QTreeView(this);
    cxGridDates->setObjectName(QStringLiteral("cxGridDates"));
    cxGridDates->setModel(FModel);
    // Items of a QStandardItemModel are editable by default, and a double click would open an
    // editor in the cell instead of just choosing the day.
    cxGridDates->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGridDates->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxGridDates->setSelectionMode(QAbstractItemView::SingleSelection);
    cxGridDates->setUniformRowHeights(true);
    cxButtonOk = button(QStringLiteral("OK"), "cxButtonOk", this);
    cxButtonCancel = button(QStringLiteral("Cancel"), "cxButtonCancel", this);
    for (QPushButton *closing : {cxButtonOk, cxButtonCancel})
        closing->setFixedSize(100, 25);
    connect(cxButtonOk, &QPushButton::clicked, this, [this] { CloseFormWithResult(this, QDialog::Accepted); });
    connect(cxButtonCancel, &QPushButton::clicked, this, [this] { CloseFormWithResult(this, QDialog::Rejected); });
    // A double click on a day is OK.
    connect(cxGridDates, &QTreeView::doubleClicked, this, [this](const QModelIndex &index) {
        // A double click on a year or month finds no date in that row and leaves the page open.
        if (index.siblingAtColumn(DateColumn).data(DateRole).toDate().isValid())
            cxButtonOk->click();
    });

    Ui::LayoutGroup *root = dxLayoutControlFrameLayoutGroup_Root;
    root->addItem(QStringLiteral("dxLayoutItemHeader"), QString(), dxFormattedLabelHeader)->setCaptionVisible(false);
    root->addItem(QStringLiteral("dxLayoutItemSort"), QString(), cxButton1)->setCaptionVisible(false);
    root->addItem(QStringLiteral("dxLayoutItemFrameQGrid"), QString(), cxGridDates)->setCaptionVisible(false);
    dxLayoutGroupButtons = root->addGroup(QStringLiteral("dxLayoutGroupButtons"), QStringLiteral("New Group"));
    dxLayoutGroupButtons->setCaptionVisible(false);
    dxLayoutGroupButtons->setShowBorder(false);
    dxLayoutGroupButtons->setDirection(Ui::LayoutGroup::Direction::Horizontal);
    dxLayoutGroupButtons->addItem(QStringLiteral("dxLayoutItemOk"), QString(), cxButtonOk)->setCaptionVisible(false);
    dxLayoutGroupButtons->addItem(QStringLiteral("dxLayoutItemCancel"), QString(), cxButtonCancel)->setCaptionVisible(false);
    // The buttons start hidden. The double click still works then, because QPushButton::click also
    // acts on a button that is not visible.
    dxLayoutGroupButtons->setVisible(false);
    if (QLayout *content = dxLayoutControlFrameLayout->widget()->layout())
        content->setContentsMargins(8, 8, 8, 8);

    QueryDates = new Data::Query(this);
    QueryDates->setObjectName(QStringLiteral("QueryDates"));
    DataSourceDates = new Data::DataSource(QueryDates, this);
}

// The query is a child object of the page and is deleted after this body, so it can still be
// closed here.
TFrameLayoutSelectTicketDate::~TFrameLayoutSelectTicketDate()
{
    QueryDates->close();
}

void TFrameLayoutSelectTicketDate::AfterConstruction()
{
    TFrameLayout::AfterConstruction();
    if (DMDatabase)
        QueryDates->setConnection(DMDatabase->GetConnection());
    // The columns are read by position, 0 for the year to 4 for the loads, so a change in their
    // order has to be made in dayRow and fillGrouped as well. The sorting by year and month is
    // needed too: fillGrouped starts a new branch whenever one of them changes.
    QueryDates->setSql(QStringLiteral(
        "SELECT {fn YEAR(ticket_date) } AS \"Year\", {fn MONTH(ticket_date) } AS \"Month\", {fn MONTHNAME(ticket_date) } AS \"Month Name\", "
        "ticket_date_date AS \"Date\",  COUNT(*) AS \"Loads\" FROM \"&table_name\" GROUP BY \"Year\", \"Month\", \"Month Name\", \"Date\" "
        "ORDER BY \"Year\" DESC, \"Month\""));
    QueryDates->macroByName(QStringLiteral("table_name")).setAsIdentifier(TicketTableName);
    QueryDates->setSelectOnly(true);
    QueryDates->updateOptions().readOnly = true;
    QueryDates->open();
    fillGrouped();
}

// The picker's layout and ui files are read, never written.
void TFrameLayoutSelectTicketDate::BeforeDestruction()
{
    QueryDates->close();
}

// Makes the four cells of one day from a row of the query. The items have no owner yet; the caller
// must append them to the model or to a parent item, which then owns them.
QList<QStandardItem *> TFrameLayoutSelectTicketDate::dayRow(int row) const
{
    const QList<Data::Field *> &fields = QueryDates->fields();
    const QVariant dateValue = QueryDates->valueAt(row, fields.at(3));
    // If the value does not convert to a date directly, its first ten characters are read as
    // yyyy-MM-dd, which drops a time behind them. If that fails as well, the cell is blank and the
    // row does not count as a day.
    QDate date = dateValue.toDate();
    if (!date.isValid())
        date = QDate::fromString(dateValue.toString().left(10), Qt::ISODate);
    auto *group = new QStandardItem();
    auto *monthName = new QStandardItem(QueryDates->displayTextAt(row, fields.at(2)).trimmed());
    auto *day = new QStandardItem(QLocale().toString(date, QLocale::ShortFormat));
    day->setData(date, DateRole);
    auto *loads = new QStandardItem(QString::number(QueryDates->valueAt(row, fields.at(4)).toInt()));
    // Kept as a number because the shown text would sort wrongly: as text, "9" ranks above "10".
    loads->setData(QueryDates->valueAt(row, fields.at(4)).toInt(), DateRole + 1);
    loads->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return {group, monthName, day, loads};
}

// Years newest first, months in calendar order inside each year, one row per day.
void TFrameLayoutSelectTicketDate::fillGrouped()
{
    // Clearing also removes the header labels, so they are set again each time.
    FModel->clear();
    FModel->setHorizontalHeaderLabels({QStringLiteral("Year / Month"), QStringLiteral("Month Name"), QStringLiteral("Date"), QStringLiteral("Loads")});
    // The rows are read up to field 4, so a closed query or one with fewer than five fields leaves
    // an empty list with its headers.
    if (!QueryDates->isActive() || QueryDates->fieldCount() < 5)
        return;
    QStandardItem *yearItem = nullptr;
    QStandardItem *monthItem = nullptr;
    int year = 0, month = 0;
    for (int row = 0; row < QueryDates->recordCount(); ++row) {
        const int rowYear = QueryDates->valueAt(row, QueryDates->fields().at(0)).toInt();
        const int rowMonth = QueryDates->valueAt(row, QueryDates->fields().at(1)).toInt();
        if (!yearItem || rowYear != year) {
            yearItem = new QStandardItem(QString::number(rowYear));
            FModel->appendRow(yearItem);
            year = rowYear;
            // A new year must not go on with the last month's branch. If one year ends with month
            // 3 and the next begins with month 3, comparing the month alone would hang the new
            // days under the wrong year.
            monthItem = nullptr;
        }
        if (!monthItem || rowMonth != month) {
            monthItem = new QStandardItem(QString::number(rowMonth));
            yearItem->appendRow(monthItem);
            month = rowMonth;
        }
        monthItem->appendRow(dayRow(row));
    }
    // Expanding comes first, because the tree measures its column widths from rows that are laid
    // out, and days under closed branches would not count.
    cxGridDates->expandAll();
    for (int column = 0; column < FModel->columnCount(); ++column)
        cxGridDates->resizeColumnToContents(column);
}

// One list, the day of most loads first and current.
void TFrameLayoutSelectTicketDate::fillByLoadCount()
{
    FModel->clear();
    FModel->setHorizontalHeaderLabels({QString(), QStringLiteral("Month Name"), QStringLiteral("Date"), QStringLiteral("Loads")});
    for (int row = 0; QueryDates->isActive() && row < QueryDates->recordCount(); ++row)
        FModel->appendRow(dayRow(row));
    FModel->setSortRole(DateRole + 1);
    FModel->sort(LoadsColumn, Qt::DescendingOrder);
    // Making the top row current replaces the user's earlier choice: GetSelectedDate now returns
    // this day until another is picked.
    if (FModel->rowCount() > 0)
        cxGridDates->setCurrentIndex(FModel->index(0, DateColumn));
    for (int column = 0; column < FModel->columnCount(); ++column)
        cxGridDates->resizeColumnToContents(column);
}

// A checkable action changes its state before it reports being triggered, so isChecked already
// gives the newly wanted form.
void TFrameLayoutSelectTicketDate::ActionSortByLoadCountExecute()
{
    if (ActionSortByLoadCount->isChecked())
        fillByLoadCount();
    else
        fillGrouped();
}

// The date is remembered even if the list has no such day; nothing is selected then, and
// GetSelectedDate still returns it.
void TFrameLayoutSelectTicketDate::SetSelectedDate(const QDate &date)
{
    SelectedDate = date;
    // Day rows sit below their year and month rows, or at the top of the flat list.
    std::function<bool(const QModelIndex &)> find = [&](const QModelIndex &parent) {
        // Goes down through the first column, as child rows hang on that cell of their parent, and
        // stops at the first match at any depth.
        for (int row = 0; row < FModel->rowCount(parent); ++row) {
            const QModelIndex day = FModel->index(row, DateColumn, parent);
            if (day.data(DateRole).toDate() == date) {
                cxGridDates->setCurrentIndex(day);
                return true;
            }
            if (find(FModel->index(row, GroupColumn, parent)))
                return true;
        }
        return false;
    };
    find(QModelIndex());
}

// With no current row, or with a year or month current, the date lookup gives an invalid date and
// the one remembered last is returned. That is itself invalid if no date was ever set or chosen,
// so the caller has to check.
QDate TFrameLayoutSelectTicketDate::GetSelectedDate()
{
    const QDate current = cxGridDates->currentIndex().siblingAtColumn(DateColumn).data(DateRole).toDate();
    if (current.isValid())
        SelectedDate = current;
    return SelectedDate;
}
