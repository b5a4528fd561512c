// The related records of the opened tickets, and the report's events.

#include <QAction>

#include "Helper/Services/DMSystem.h"
#include "Helper/PrintUtils.h"
#include "Platform/Data/DataSource.h"
#include "Platform/Data/Field.h"
#include "Platform/Data/FieldType.h"
#include "Platform/Data/Query.h"
#include "Platform/Report/Layout.h"
#include "Platform/Report/PreparedPage.h"
#include "Platform/Report/ReportDataset.h"
#include "Platform/Report/PdfExportFilter.h"
#include "Platform/Report/ReportEngine.h"
#include "Reports/DMPrinter.h"
#include "Reports/DMReportCustomTicket.h"
#include "Reports/Vdfastreporthelper.h"

namespace {

const QString WhereClause = QStringLiteral("where_clause");
const QString TableName = QStringLiteral("table_name");
const QString SerialNumber = QStringLiteral("serial_number");
const QString SerialNumberList = QStringLiteral("serial_number_list");

// The list of row ids of one walk: sorted as text without regard to case, each id once.
void AddRowId(QStringList &list, const QVariant &rowId)
{
    if (rowId.isNull() || !rowId.isValid())
        return;
    const QString text = rowId.toString();
    for (const QString &held : list)
        if (held.compare(text, Qt::CaseInsensitive) == 0)
            return;
    const auto at = std::lower_bound(list.begin(), list.end(), text,
                                     [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    list.insert(at, text);
}

void RefreshOrOpen(Data::Dataset *dataset)
{
    if (dataset->isActive())
        dataset->refresh();
    else
        dataset->open();
}

} // namespace

QString RowIdWhereClause(const QString &column, const QStringList &rowIds)
{
    QStringList ids;
    for (const QString &id : rowIds) {
        bool ok = false;
        const qint64 number = id.toLongLong(&ok);
        if (ok)
            ids << QString::number(number);
    }
    if (ids.isEmpty())
        return QStringLiteral("WHERE 1 = 2");
    return QStringLiteral("WHERE %1 IN (%2)").arg(column, ids.join(QLatin1Char(',')));
}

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
    SetReportFieldAliases(dataSet, reportDatasetOf(dataSet));
    const QString tableName = FDQueryTicket->macroByName(TableName).value();

    RefreshOrOpen(FDQueryCompanyInfo);
    RefreshOrOpen(FDQueryTicketNumber);
    FDQueryTicketNumber->locate(TableName, tableName);

    const QStringList truckIds = collectTruckRowIds();
    openWithRowIds(FDQueryTruck, QStringLiteral("row_id"), truckIds);

    // Sites without order tables still print: the order datasets then stay closed, and the
    // layout must not open them either when it reads them.
    const std::initializer_list<Data::Query *> orderQueries = {FDQueryContract, FDQueryContractItem, FDQueryHaulRate};
    bool ordersOpen = true;
    try {
        const QStringList contractIds = collectContractRowIds();
        openWithRowIds(FDQueryContract, QStringLiteral("row_id"), contractIds);
        openWithRowIds(FDQueryContractItem, QStringLiteral("contract_row_id"), contractIds);
        RefreshOrOpen(FDQueryHaulRate);
    } catch (const std::exception &) {
        FDQueryContractRowID->close();
        FDQueryTicket->first();
        ordersOpen = false;
    }
    for (Data::Query *query : orderQueries)
        reportDatasetOf(query)->setOpenOnRead(ordersOpen);

    openByTicketTable(FDQueryCashSale, tableName);
    openCompanionQuery(FDQuerySignatureImage, tableName, QStringLiteral("_image_driver_signature"));
    openCompanionQuery(FDQueryAttachment, tableName, QStringLiteral("_attachment"));
    openCompanionQuery(FDQueryContainer, tableName, QStringLiteral("_container"));
    openByTicketTable(FDQueryWeighedIn, tableName);
}

QStringList TDMReportCustomTicket::collectTruckRowIds()
{
    QStringList ids;
    FDQueryTruckRowID->open();
    for (int i = 0; i < FDQueryTicket->recordCount(); ++i) {
        AddRowId(ids, FDQueryTruckRowID->lookup(QStringLiteral("truck_id"),
                                                FDQueryTicket->fieldByName(QStringLiteral("truck_id"))->asString(),
                                                QStringLiteral("row_id")));
        FDQueryTicket->next();
    }
    FDQueryTruckRowID->close();
    FDQueryTicket->first();
    return ids;
}

QStringList TDMReportCustomTicket::collectContractRowIds()
{
    QStringList ids;
    FDQueryContractRowID->open();
    for (int i = 0; i < FDQueryTicket->recordCount(); ++i) {
        const QVariantList key = {FDQueryTicket->fieldByName(QStringLiteral("customer_id"))->asString(),
                                  FDQueryTicket->fieldByName(QStringLiteral("contract_id"))->asString()};
        AddRowId(ids, FDQueryContractRowID->lookup(QStringLiteral("customer_id;contract_id"), key, QStringLiteral("row_id")));
        FDQueryTicket->next();
    }
    FDQueryContractRowID->close();
    FDQueryTicket->first();
    return ids;
}

void TDMReportCustomTicket::openWithRowIds(Data::Query *query, const QString &column, const QStringList &rowIds)
{
    query->close();
    try {
        query->macroByName(WhereClause).setAsRaw(RowIdWhereClause(column, rowIds));
        query->open();
    } catch (const std::exception &) {
        // Every row then: the master link still shows each ticket its own.
        query->macroByName(WhereClause).setAsRaw(QString());
        query->open();
    }
}

void TDMReportCustomTicket::openCompanionQuery(Data::Query *query, const QString &tableName, const QString &suffix)
{
    try {
        query->close();
        query->macroByName(TableName).setAsIdentifier(tableName + suffix);
        query->macroByName(WhereClause).setAsRaw(FDQueryTicket->macroByName(WhereClause).value());
        if (Data::Macro *list = FDQueryTicket->findMacro(SerialNumberList))
            query->macros().add(SerialNumberList).setAsRaw(list->value());
        Data::Param *serial = FDQueryTicket->findParam(SerialNumber);
        if (serial && query->findParam(SerialNumber))
            query->paramByName(SerialNumber).setAsInteger(serial->asInteger());
        query->open();
    } catch (const std::exception &) {
        // A ticket prints without the records its layout may show beside it.
    }
}

void TDMReportCustomTicket::openByTicketTable(Data::Query *query, const QString &tableName)
{
    try {
        query->close();
        query->paramByName(TableName).setAsString(tableName);
        query->open();
    } catch (const std::exception &) {
        // As for the companion tables.
    }
}

void TDMReportCustomTicket::FDQueryTicketAfterClose(Data::Dataset *)
{
    for (Data::Query *query : {FDQueryCompanyInfo, FDQueryTruck, FDQueryContract, FDQueryContractItem, FDQueryHaulRate,
                               FDQueryTicketNumber, FDQueryCashSale, FDQuerySignatureImage, FDQueryAttachment, FDQueryContainer, FDQueryWeighedIn})
        query->close();
}

void TDMReportCustomTicket::RelatedQueryAfterOpen(Data::Dataset *dataSet)
{
    SetReportFieldAliases(dataSet, reportDatasetOf(dataSet));
}

void TDMReportCustomTicket::FDQueryCashSaleAfterOpen(Data::Dataset *dataSet)
{
    SetReportFieldAliases(dataSet, reportDatasetOf(dataSet));
    const QString money = QStringLiteral("#,##0.00; (-#,##0.00)");
    const QString unitPrice = QStringLiteral("#,##0.0000; (-#,##0.0000)");
    const std::pair<const char *, const QString *> formats[] = {
        {"payment_total", &money},        {"material_unit_price", &unitPrice}, {"material_additional_fee", &money},
        {"material_tax", &money},         {"delivery_unit_price", &unitPrice}, {"delivery_additional_fee", &money},
        {"delivery_tax", &money}};
    for (const auto &[name, format] : formats) {
        Data::Field *field = dataSet->fieldByName(QString::fromLatin1(name));
        if (Data::IsNumericType(field->dataType()))
            field->setDisplayFormat(*format);
    }
}

// ---- Report events ----

void TDMReportCustomTicket::frxReport1BeginDoc()
{
    SetReportObjectVisible(frxReport1, QStringLiteral("ReprintLabel"), Reprint);
    if (Orientation == 255 || !frxReport1->layout())
        return;
    for (auto &page : frxReport1->layout()->pages)
        if (!page->dataPage)
            page->setOrientation(Orientation == 1 ? Report::Orientation::Landscape : Report::Orientation::Portrait);
}

void TDMReportCustomTicket::frxReport1EndDoc()
{
    if (PrintAction)
        PrintAction->setEnabled(false);
}

void TDMReportCustomTicket::frxReport1PrintReport()
{
    if (PrintMode != 2 || !DMPrinter)
        return;
    SelectPrinterBin(uint16_t(DMPrinter->GetBinNumber(GetPrinterName(), FirstPageBin)));
}

void TDMReportCustomTicket::frxReport1PrintPage(Report::PreparedPage *page, int)
{
    if (!DMPrinter)
        return;
    const int bin = DMPrinter->GetBinNumber(GetPrinterName(), page->tag == 0 ? FirstPageBin : OtherPagesBin);
    page->bin = bin;
    page->binOtherPages = bin;
}

void TDMReportCustomTicket::frxReport1AfterPrintReport()
{
    FDQueryTicket->close();
    if (PrintAction)
        PrintAction->setEnabled(!frxPDFExport1->ShowDialog);
}

void TDMReportCustomTicket::frxReport1Preview()
{
    // The preview's export asks for its file.
    frxPDFExport1->ShowDialog = true;
}

void TDMReportCustomTicket::frxReport1ClosePreview()
{
    frxPDFExport1->ShowDialog = false;
    if (PrintAction)
        PrintAction->setEnabled(true);
}
