// The related records of the opened tickets, and the report's events.

#include <QAction>

#include "Database/ReadsAhead.h"
#include "Database/RowsReadAlong.h"
#include "Helper/Services/DMSystem.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Helper/System/PrintUtils.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Dataset/FieldType.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Report/Layout/Layout.h"
#include "Platform/Report/Engine/PreparedPage.h"
#include "Platform/Report/Engine/ReportDataset.h"
#include "Platform/Report/Export/PdfExportFilter.h"
#include "Platform/Report/Engine/ReportEngine.h"
#include "Reports/Printers/DMPrinter.h"
#include "Reports/Tickets/DMReportCustomTicket.h"
#include "Reports/Tickets/TicketReportDatasets.h"
#include "Reports/Vdfastreporthelper.h"

namespace {

const QString WhereClause = QStringLiteral("where_clause");
const QString TableName = QStringLiteral("table_name");

} // namespace

// The list is built on the first call and shared by reference afterwards.
// DataSourceTicketStateChange looks up each name, so a name added here makes a ticket query
// without that column fail to open.
const QStringList &TDMReportCustomTicket::RequiredTicketColumns()
{
    static const QStringList columns = {
        "ticket_number", "truck_id",     "tare",           "trailer_1",        "trailer_1_tare",      "trailer_2",
        "trailer_2_tare", "manual_tare", "customer_id",    "contract_id",      "purchase_order",      "company_id",
        "item",           "material_code", "source",       "item_cost_code",   "zone",                "vehicle_type",
        "ticket_unit",    "weighed_by",  "placed_at",      "station",          "note",                "gross",
        "total_tare",     "net",         "ticket_date",    "ticket_date_date", "manual_gross",        "overload",
        "conversion_factor_1", "conversion_factor_2", "item_qty", "item_uom", "time_in"};
    return columns;
}

void TDMReportCustomTicket::DataSourceTicketStateChange(Data::DataSource *)
{
    // Other states pass through here too, the close further down among them, and have no fields to
    // check.
    if (FDQueryTicket->state() != Data::DatasetState::Browse)
        return;
    try {
        for (const QString &column : RequiredTicketColumns())
            FDQueryTicket->fieldByName(column);
    } catch (...) {
        // A query that failed its check is not left open: the next selection of the same
        // ticket must open it again, and check it again, rather than print from it.
        FDQueryTicket->close();
        throw;
    }
}

void TDMReportCustomTicket::FDQueryTicketAfterOpen(Data::Dataset *dataSet)
{
    // The column check runs as the query enters browse; a ticket query without a required
    // column ends its open here as well, in case the state change came before the fields.
    DataSourceTicketStateChange(DataSourceTicket);
    // The aliases come first, followed by the lists that do not depend on the tickets, then the
    // records found through the tickets' row ids, and last the tables named after the ticket
    // table.
    m_datasets->aliasFields(dataSet);
    const QString tableName = FDQueryTicket->macroByName(TableName).value();

    TicketReportDatasets::RefreshOrOpen(FDQueryCompanyInfo);
    TicketReportDatasets::RefreshOrOpen(FDQueryTicketNumber);
    // The result is not looked at: a ticket table without a row in this list does not stop the
    // report.
    FDQueryTicketNumber->locate(TableName, tableName);

    // One read serves all the selected tickets. Three tickets whose trucks have row ids 7, 12 and
    // 7 give the list 12, 7 and the clause WHERE row_id IN (12,7).
    const QStringList truckIds = m_datasets->collectTruckRowIds(FDQueryTruckRowID);
    openWithRowIds(FDQueryTruck, QStringLiteral("row_id"), truckIds);

    // Sites without order tables still print: the order datasets then stay closed, and the
    // layout must not open them either when it reads them.
    const std::initializer_list<Data::Query *> orderQueries = {FDQueryContract, FDQueryContractItem, FDQueryHaulRate};
    // The order queries share one try block, so a failure in one of them counts for all three.
    bool ordersOpen = true;
    try {
        const QStringList contractIds = m_datasets->collectContractRowIds(FDQueryContractRowID);
        openWithRowIds(FDQueryContract, QStringLiteral("row_id"), contractIds);
        openWithRowIds(FDQueryContractItem, QStringLiteral("contract_row_id"), contractIds);
        TicketReportDatasets::RefreshOrOpen(FDQueryHaulRate);
    } catch (const std::exception &) {
        // The walk closes its row-id query and rewinds the tickets only when it runs to its end.
        // After an exception both are done here, or the report would start from the ticket the
        // walk had reached.
        FDQueryContractRowID->close();
        FDQueryTicket->first();
        ordersOpen = false;
    }
    // This is set after a success as well, so that one failed open does not keep the order
    // datasets from opening on read for later tickets.
    for (Data::Query *query : orderQueries)
        reportDatasetOf(query)->setOpenOnRead(ordersOpen);

    // Each of these five handles its own failure, so a missing table does not keep the ones after
    // it from opening.
    openByTicketTable(FDQueryCashSale, tableName);
    openCompanionQuery(FDQuerySignatureImage, tableName, QStringLiteral("_image_driver_signature"));
    openCompanionQuery(FDQueryAttachment, tableName, QStringLiteral("_attachment"));
    openCompanionQuery(FDQueryContainer, tableName, QStringLiteral("_container"));
    openByTicketTable(FDQueryWeighedIn, tableName);
}

// This must lead to the same statements as FDQueryTicketAfterOpen. A related query added there
// needs a field in RelatedReads too, or it is not read ahead.
void TDMReportCustomTicket::readAheadOfRelated(TReadsAhead &ahead, const QString &tableName)
{
    m_datasets->readAheadOfRelated(ahead, tableName, TicketReportDatasets::RelatedReads::Of(*this));
}

// The narrow read is tried first and the unfiltered one only when it fails. A failure of the
// second open goes to the caller: for the trucks it leaves the after-open handler, for the orders
// it ends in that handler's catch block.
void TDMReportCustomTicket::openWithRowIds(Data::Query *query, const QString &column, const QStringList &rowIds)
{
    try {
        TicketReportDatasets::OpenWithRowIds(query, column, rowIds);
    } catch (const std::exception &) {
        // Every row then: the master link still shows each ticket its own.
        query->macroByName(WhereClause).setAsRaw(QString());
        query->open();
    }
}

void TDMReportCustomTicket::openCompanionQuery(Data::Query *query, const QString &tableName, const QString &suffix)
{
    try {
        m_datasets->openCompanionQuery(query, tableName, suffix);
    } catch (const std::exception &) {
        // A ticket prints without the records its layout may show beside it.
    }
}

void TDMReportCustomTicket::openByTicketTable(Data::Query *query, const QString &tableName)
{
    try {
        TicketReportDatasets::OpenByTicketTable(query, tableName);
    } catch (const std::exception &) {
        // As for the companion tables.
    }
}

// The two row-id queries are not in this list because each walk closes its own when it ends.
void TDMReportCustomTicket::FDQueryTicketAfterClose(Data::Dataset *)
{
    for (Data::Query *query : {FDQueryCompanyInfo, FDQueryTruck, FDQueryContract, FDQueryContractItem, FDQueryHaulRate,
                               FDQueryTicketNumber, FDQueryCashSale, FDQuerySignatureImage, FDQueryAttachment, FDQueryContainer, FDQueryWeighedIn})
        query->close();
}

void TDMReportCustomTicket::RelatedQueryAfterOpen(Data::Dataset *dataSet)
{
    m_datasets->aliasFields(dataSet);
}

void TDMReportCustomTicket::FDQueryCashSaleAfterOpen(Data::Dataset *dataSet)
{
    m_datasets->aliasFields(dataSet);
    // The part after the semicolon formats negative values, in parentheses. 1234.5 shows as
    // 1,234.50 for an amount and as 1,234.5000 for a unit price.
    const QString money = QStringLiteral("#,##0.00; (-#,##0.00)");
    const QString unitPrice = QStringLiteral("#,##0.0000; (-#,##0.0000)");
    const std::pair<const char *, const QString *> formats[] = {
        {"payment_total", &money},        {"material_unit_price", &unitPrice}, {"material_additional_fee", &money},
        {"material_tax", &money},         {"delivery_unit_price", &unitPrice}, {"delivery_additional_fee", &money},
        {"delivery_tax", &money}};
    for (const auto &[name, format] : formats) {
        Data::Field *field = dataSet->fieldByName(QString::fromLatin1(name));
        // A numeric pattern fits numeric fields only; a column that arrives as another type keeps
        // its own display.
        if (Data::IsNumericType(field->dataType()))
            field->setDisplayFormat(*format);
    }
}

// ---- Report events ----

void TDMReportCustomTicket::frxReport1BeginDoc()
{
    // The label is set on every run, shown or hidden, because the layout keeps the state of the
    // run before.
    SetReportObjectVisible(frxReport1, QStringLiteral("ReprintLabel"), Reprint);
    // 255 leaves the pages as the layout has them. Of the other values 1 means landscape and the
    // rest portrait.
    if (Orientation == 255 || !frxReport1->layout())
        return;
    for (auto &page : frxReport1->layout()->pages)
        if (!page->dataPage)
            page->setOrientation(Orientation == 1 ? Report::Orientation::Landscape : Report::Orientation::Portrait);
}

void TDMReportCustomTicket::frxReport1PrintReport()
{
    // Only PrintMode 2 selects the bin once for the whole job, and it uses the first page's bin
    // for that.
    if (PrintMode != 2 || !DMPrinter)
        return;
    SelectPrinterBin(uint16_t(TicketReportDatasets::BinNumber(GetPrinterName(), FirstPageBin)));
}

void TDMReportCustomTicket::frxReport1PrintPage(Report::PreparedPage *page, int)
{
    if (!DMPrinter)
        return;
    // The page's tag decides, not its position in the job: each page with tag 0 takes the
    // first-page bin.
    const int bin = TicketReportDatasets::BinNumber(GetPrinterName(), page->tag == 0 ? FirstPageBin : OtherPagesBin);
    page->bin = bin;
    page->binOtherPages = bin;
}
