// The filter section of the Reports page: the date filter bound to the report's first dataset,
// the read-only copy of that dataset in the filter grid with its totals, the grid's own filter
// passed back to the report, the period written into the layout and the SQL onto the clipboard.
#include "Reports/Screens/FrameLayoutFastReport.h"

#include <QClipboard>
#include <QGuiApplication>

#include "Database/Helpers/Dbhelpers.h"
#include "Grids/InitQGrid.h"
#include "Grids/QGridHelpers.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Report/Preview/PreviewControl.h"
#include "Platform/Report/Engine/ReportEngine.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Reports/Tickets/DMFastReportTicket.h"
#include "Reports/Vdfastreporthelper.h"
#include "Tickets/Filter/FrameTicketDateFilter.h"

namespace {

const QString FilterTableName = QStringLiteral("FDMemTableFilterTable");
const QString FieldTextsFolder = QStringLiteral("DMFastReport");
// The part after the semicolon is for negative values: -1234.5 reads (-1,234.50).
const QString SumFormat = QStringLiteral("#,##0.00;(-#,##0.00)");
const QString CountFormat = QStringLiteral("#,##0;(-#,##0)");
const QString PeriodFormat = QStringLiteral("Report period: %1 to %2");

// Doubles each quote inside the value before wrapping it, so O'Neil becomes 'O''Neil'. The
// replacement is made on a copy because replace() changes the string in place.
QString quoted(const QString &value)
{
    return QLatin1Char('\'') + QString(value).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

// The grid's conditions as a dataset filter: the values of one column are alternatives, the
// columns must all hold. Field names are bracketed and values quoted, so no value can change
// the expression.
QString datasetFilterText(const QList<Ui::GridFilterCondition> &conditions)
{
    // For example, status with the values A and B plus customer containing Oak gives ([status] =
    // 'A' OR [status] = 'B') AND [customer] LIKE '%Oak%'. Without conditions the result is an
    // empty string.
    QStringList columns;
    for (const Ui::GridFilterCondition &condition : conditions) {
        const QString field = QLatin1Char('[') + condition.fieldName + QLatin1Char(']');
        QStringList alternatives;
        if (condition.contains) {
            // A "contains" condition uses its first value and ignores further ones; value(0)
            // yields an empty string for an empty list instead of reading out of range.
            alternatives << field + QStringLiteral(" LIKE ") + quoted(QLatin1Char('%') + condition.values.value(0) + QLatin1Char('%'));
        } else {
            for (const QString &value : condition.values)
                alternatives << field + QStringLiteral(" = ") + quoted(value);
        }
        // A column without values adds nothing; an empty entry would leave a dangling AND in the
        // joined text.
        if (alternatives.isEmpty())
            continue;
        // AND binds tighter than OR, so several alternatives need the parentheses to stay together
        // as one column's condition.
        columns << (alternatives.size() == 1 ? alternatives.first() : QLatin1Char('(') + alternatives.join(QStringLiteral(" OR ")) + QLatin1Char(')'));
    }
    return columns.join(QStringLiteral(" AND "));
}

} // namespace

// The order matters: the module gets the ticket table name before its datasets are opened, and the
// first master dataset is fetched for the date filter only after that. FDateFilter must exist
// here, as it is not checked.
void TFrameLayoutFastReport::applyFilterToReport()
{
    FReportModule->TableName = FDateFilter->GetTicketTableName();
    FReportModule->OpenBandDatasets();
    FDateFilter->SetDataSet(FReportModule->GetMasterDataSet(0));
    FDateFilter->ActionFilterApplyExecute();
}

void TFrameLayoutFastReport::ActionConstructWhereClauseAfterExecute()
{
    FReportModule->WhereClause = FDateFilter->GetWhereClause();
}

// Passes on the name only; unlike applyFilterToReport, it does not open the datasets again.
void TFrameLayoutFastReport::ActionTicketTableChangeExecute()
{
    FReportModule->TableName = FDateFilter->GetTicketTableName();
}

void TFrameLayoutFastReport::ActionFilterAfterApplyExecute()
{
    // Without a source dataset the grid keeps the copy it already shows.
    Data::Dataset *source = FDateFilter ? FDateFilter->GetDataSet() : nullptr;
    if (!source)
        return;
    // The table has no parent, so FFilterTable is what keeps track of it, and the next run of this
    // method deletes it.
    auto *table = new Data::MemTable(nullptr);
    table->setObjectName(FilterTableName);
    Data::MemTable *previous = FFilterTable;
    FFilterTable = table;
    // The data source moves to the new table before the old one is deleted, so it is never left
    // pointing at a freed table. On the first run previous is null and the delete does nothing.
    DataSourceFilterTable->setDataSet(table);
    delete previous;
    // Connected before the copy, since the copy may itself open the table and FilterTableAfterOpen
    // would then miss the signal that builds the grid's columns.
    connect(table, &Data::Dataset::afterOpen, this, &TFrameLayoutFastReport::FilterTableAfterOpen);
    table->copyDataSet(source, Data::MemTable::CopyStructure | Data::MemTable::CopyData | Data::MemTable::CopyRestart |
                                   Data::MemTable::CopyAppend);
    if (!table->isActive())
        table->open();
    // The copy takes the source's labels after the table opened: the table's own files win.
    LoadFieldLabels(table, FieldTextsFolder);
    LoadFieldSettings(table, FieldTextsFolder);
    // The columns were built while the table opened, before the labels were loaded again, so their
    // captions have to be refreshed.
    cxGrid1DBTableView1->captionsChanged();
    // Set last, because the copy has to write its rows into the table first.
    table->updateOptions().readOnly = true;
}

void TFrameLayoutFastReport::FilterTableAfterOpen(Data::Dataset *dataset)
{
    LoadFieldLabels(dataset, FieldTextsFolder);
    LoadFieldSettings(dataset, FieldTextsFolder);
    Ui::GridTableView *view = cxGrid1DBTableView1;
    view->beginUpdate();
    InitQGridFromFieldsPlain(this, view, DataSourceFilterTable);
    for (Ui::GridColumn *column : view->columns())
        column->sorting = false;
    view->options.groupByBox = false;
    view->optionsChanged();
    view->setFooterVisible(true);
    // The quantities are summed where they are in one measure (the same second factor), never
    // tonnes with tons.
    if (dataset->findField(QStringLiteral("net_3"))) {
        Ui::GridSummaryItem &quantities = AddFooterSumItem(view, view->findColumnByFieldName(QStringLiteral("net_3")), QStringLiteral("net_3"));
        quantities.format = SumFormat;
        quantities.sameValueField = QStringLiteral("conversion_factor_2");
    }
    // The row count sits under ticket_number, or under the first column when the dataset has no
    // such field; a grid without columns gets no count.
    if (dataset->findField(QStringLiteral("ticket_number")))
        AddFooterCountItem(view, view->findColumnByFieldName(QStringLiteral("ticket_number")), QStringLiteral("ticket_number")).format =
            CountFormat;
    else if (view->columnCount() > 0)
        AddFooterCountItem(view, view->column(0), view->column(0)->fieldName).format = CountFormat;
    // The formats were set directly on the returned items, after they were added, so the view is
    // told once all of them are complete.
    view->summariesChanged();
    ApplyGridBestFit(view);
    view->endUpdate();
}

// Filters the report's own dataset, not the copy in the grid, then prepares the report again and
// refreshes its preview if it has one. A standard exception on the way is logged and goes no
// further than this slot.
void TFrameLayoutFastReport::cxGrid1DBTableView1DataControllerFilterChanged()
{
    Data::Dataset *dataset = FDateFilter ? FDateFilter->GetDataSet() : nullptr;
    if (!dataset)
        return;
    try {
        dataset->setFilter(datasetFilterText(cxGrid1DBTableView1->filterConditions()));
        dataset->setFiltered(cxGrid1DBTableView1->filterActive());
        Report::ReportEngine *report = FReportModule->frxReport1;
        report->prepareReport(true);
        if (report->previewControl())
            report->previewControl()->pagesChanged();
    } catch (const std::exception &error) {
        logDroppedError("Filtering a report", error);
    }
}

void TFrameLayoutFastReport::ActionCopySQLToClipboardExecute()
{
    // The cast gives null for a null pointer too, so one check covers a missing date filter, a
    // missing dataset and a dataset that is not a query. The clipboard then keeps its content.
    auto *query = qobject_cast<Data::Query *>(FDateFilter ? FDateFilter->GetDataSet() : nullptr);
    if (!query)
        return;
    QGuiApplication::clipboard()->setText(query->preparedText());
}

void TFrameLayoutFastReport::ActionOnBeginDocExecute()
{
    if (!FDateFilter)
        return;
    const QString start = FDateFilter->GetStartDateText();
    const QString end = FDateFilter->GetEndDateText();
    Report::ReportEngine *report = FReportModule->frxReport1;
    SetReportObjectText(report, QStringLiteral("StartDate"), start);
    SetReportObjectText(report, QStringLiteral("EndDate"), end);
    // Both texts go in with one arg() call, so a percent sign followed by a digit in the start
    // text is not taken for a placeholder. The same sentence goes to two object names below.
    const QString period = PeriodFormat.arg(start, end);
    SetReportObjectText(report, QStringLiteral("StartEndDate"), period);
    SetReportObjectText(report, QStringLiteral("ReportPeriod"), period);
}

// Nothing is undone here: the texts written by ActionOnBeginDocExecute stay in the report objects.
void TFrameLayoutFastReport::ActionOnEndDocExecute()
{
}
