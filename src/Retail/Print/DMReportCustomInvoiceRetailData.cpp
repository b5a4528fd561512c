// The datasets of the retail invoice layouts, rebuilt whenever the invoice query opens: the
// seller and order rows, the line items of the retail builder and their tax summary.
#include <memory>

#include "Accounting/InvoiceQueries.h"
#include "Accounting/DMInvoicingRetail.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Data/Sql/Params.h"
#include "Platform/Data/Sql/Query.h"
#include "Retail/Print/DMReportCustomInvoiceRetail.h"
#include "Reports/Invoices/InvoiceReportCommon.h"
#include "Reports/Vdfastreporthelper.h"

namespace {

const QString TableName = QStringLiteral("table_name");
const QString WhereClause = QStringLiteral("where_clause");
const QString InvoiceNumber = QStringLiteral("invoice_number");

const Data::MemTable::CopyOptions CopyWhole(Data::MemTable::CopyStructure | Data::MemTable::CopyData | Data::MemTable::CopyCalcFields |
                                            Data::MemTable::CopyRestart | Data::MemTable::CopyAppend);

// The surcharge and tax lines (categories above 4), one row per invoice, item, material,
// description, rate and category, the total summed first and then taken to cents.
const QStringList TaxSumStatement = {
    QStringLiteral("SELECT Invoice, Item, [Material ID], Description, Rate, Other2, ROUND(SUM([Total]), 2) AS [Total] FROM"),
    QStringLiteral("FDMemTableInvoiceItem"), QStringLiteral("WHERE Other2 > 4"),
    QStringLiteral("GROUP BY Invoice, Item, [Material ID], Description, Rate, Other2"), QStringLiteral("ORDER BY Invoice")};

} // namespace

void TDMReportCustomInvoiceRetail::FDQueryInvoiceAfterOpen(Data::Dataset *dataSet)
{
    SetReportFieldAliases(dataSet, reportDatasetOf(dataSet));
    openGuarded(FDQueryCompanyInfo);
    openGuarded(FDQueryContract);
    buildInvoiceItems();
    BuildInvoiceItemTaxSum();
}

// The seller and the order select from the same ticket table, with the same where clause, as the
// invoice query. A site's script that fails leaves the invoice to print without those rows.
void TDMReportCustomInvoiceRetail::openGuarded(Data::Query *query) noexcept
{
    try {
        query->close();
        query->macroByName(TableName).setAsIdentifier(FDQueryInvoice->macroByName(TableName).value());
        query->macroByName(WhereClause).setAsRaw(FDQueryInvoice->macroByName(WhereClause).value());
        if (const Data::Param *number = FDQueryInvoice->findParam(InvoiceNumber))
            query->paramByName(InvoiceNumber).setAsInteger(number->asInteger());
        InvoiceQueries::OpenBeside(*query);
    } catch (...) {
        // Dropped on purpose: the rows are optional for the layout.
    }
}

void TDMReportCustomInvoiceRetail::buildInvoiceItems()
{
    const auto invoicing = std::make_unique<TDMInvoicingRetail>();
    invoicing->AssignMacros(FDQueryInvoice->macros());
    invoicing->AssignParams(FDQueryInvoice->params());
    invoicing->BuildInvoiceLineItems();
    Data::MemTable *lines = invoicing->FDMemTableInvoiceLineItems;
    FDMemTableInvoiceItem->close();
    FDMemTableInvoiceItem->copyDataSet(lines, CopyWhole);
    FDMemTableInvoiceItem->setIndexFieldNames(lines->indexFieldNames());
    if (!FDMemTableInvoiceItem->isActive())
        FDMemTableInvoiceItem->open();
}

void TDMReportCustomInvoiceRetail::BuildInvoiceItemTaxSum()
{
    InvoiceReport::RunLocalSql(FDConnectionLocalSQL, FDMemTableInvoiceItem, TaxSumStatement, FDMemTableInvoiceItemTaxSum);
}

void TDMReportCustomInvoiceRetail::FDQueryCompanyInfoAfterOpen(Data::Dataset *dataSet)
{
    SetReportFieldAliases(dataSet, reportDatasetOf(dataSet));
}

void TDMReportCustomInvoiceRetail::FDQueryContractAfterOpen(Data::Dataset *dataSet)
{
    SetReportFieldAliases(dataSet, reportDatasetOf(dataSet));
}
