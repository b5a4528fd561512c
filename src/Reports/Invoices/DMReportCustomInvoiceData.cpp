// The datasets of the invoice layouts, rebuilt whenever the invoice query opens: the tickets with
// their billed prices, the companies, the orders, the invoice lines and their tax totals.
#include <memory>

#include "Accounting/InvoiceQueries.h"
#include "Accounting/DMInvoicing.h"
#include "Database/Lookups/DMLookupTables.h"
#include "Grids/DatasetGridView.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Decimal.h"
#include "Platform/Data/Dataset/Money.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Data/Sql/Params.h"
#include "Platform/Data/Sql/Query.h"
#include "Reports/Invoices/DMReportCustomInvoice.h"
#include "Reports/Invoices/InvoiceReportCommon.h"
#include "Reports/Invoices/InvoiceTaxTotals.h"
#include "Reports/Vdfastreporthelper.h"
#include "Tickets/Pricing/TaxList.h"
#include "Tickets/Pricing/VdTaxRate.h"

namespace {

const QString TableName = QStringLiteral("table_name");
const QString WhereClause = QStringLiteral("where_clause");
const QString InvoiceNumber = QStringLiteral("invoice_number");
const QString PricingViewSuffix = QStringLiteral("_view_pricing_invoice");

constexpr int TaxTypeSurchargeDelivery = 3;
constexpr int TaxTypeSurchargeMaterial = 4;

// The ticket fields whose prices the module changes in the cache.
const char *const PriceFields[] = {"Material Rate", "Material: Discounted Unit Price", "Material Sub-total", "Material Minimum Charge",
                                   "Delivery Rate", "Delivery: Discounted Unit Price", "Delivery Sub-total", "Delivery Minimum Charge"};

const Data::MemTable::CopyOptions CopyWhole(Data::MemTable::CopyStructure | Data::MemTable::CopyData |
                                            Data::MemTable::CopyCalcFields | Data::MemTable::CopyRestart);

// The columns each of the three totals groups the lines by.
const QStringList MaterialTotalColumns = {QStringLiteral("Invoice"), QStringLiteral("Item"), QStringLiteral("Material ID"),
                                          QStringLiteral("Description"), QStringLiteral("Price"), QStringLiteral("Other2")};
const QStringList ItemTotalColumns = {QStringLiteral("Invoice"), QStringLiteral("Material ID"), QStringLiteral("Description"),
                                      QStringLiteral("Price"), QStringLiteral("Other2")};
const QStringList InvoiceTotalColumns = {QStringLiteral("Invoice"), QStringLiteral("Description"), QStringLiteral("Price"),
                                         QStringLiteral("Other2")};

const QString MaterialQuantity = QStringLiteral("Quantity");
const QString DeliveryQuantity = QStringLiteral("Delivery Quantity");

// a x b, exact, rounded to cents with halves away from zero: 1.50 x 1.15 is 1.725 and gives
// 1.73, where the binary product 1.7249999... would give 1.72.
Data::Decimal Cents(const Data::Decimal &a, const Data::Decimal &b)
{
    return Data::RoundedMoney(a * b);
}

// Folds a surcharge into one price of the ticket's row: the unit price grows by the rate, the
// sub-total follows from the line's quantity.
void AddSurcharge(Data::Dataset *tickets, const TVdTaxRate &tax, const char *taxesField, const char *priceField, const char *subTotalField,
                  const QString &quantityField)
{
    // The ids are read whole, as the invoice lines read them: "GST" is not found in ";4:GST2",
    // and an empty id in no text.
    if (tax.TaxID().isEmpty() || !TaxList::Contains(tickets->fieldByName(QLatin1String(taxesField))->asString(), tax.TaxID()))
        return;
    Data::Field *price = tickets->fieldByName(QLatin1String(priceField));
    const Data::Decimal factor = Data::Decimal(1) + Data::Decimal::fromDouble(tax.Rate);
    const Data::Decimal newPrice = Cents(Data::Decimal::fromVariant(price->value()), factor);
    const Data::Decimal quantity = Data::Decimal::fromVariant(tickets->fieldByName(quantityField)->value());
    tickets->edit();
    price->setAsFloat(newPrice.toDouble());
    tickets->fieldByName(QLatin1String(subTotalField))->setAsFloat(Cents(quantity, newPrice).toDouble());
    tickets->post();
}

} // namespace

void TDMReportCustomInvoice::FDQueryInvoiceAfterOpen(Data::Dataset *dataSet)
{
    SetReportFieldAliases(dataSet, reportDatasetOf(dataSet));
    openDetailQuery(FDQueryTicket);
    openDetailQuery(FDQueryCompanyInfo);
    openDetailQuery(FDQueryContract);
    buildLineItems();
    BuildTaxTotals();
}

// A detail query selects from the same ticket table, with the same where clause, as the invoice
// query.
void TDMReportCustomInvoice::openDetailQuery(Data::Query *query)
{
    query->close();
    const QString tableName = FDQueryInvoice->macroByName(TableName).value();
    query->macroByName(TableName).setAsIdentifier(tableName);
    if (Data::Macro *view = query->findMacro(QStringLiteral("view_pricing_invoice")))
        view->setAsIdentifier(tableName + PricingViewSuffix);
    query->macroByName(WhereClause).setAsRaw(FDQueryInvoice->macroByName(WhereClause).value());
    if (const Data::Param *number = FDQueryInvoice->findParam(InvoiceNumber))
        query->paramByName(InvoiceNumber).setAsInteger(number->asInteger());
    InvoiceQueries::OpenBeside(*query);
}

void TDMReportCustomInvoice::buildLineItems()
{
    const std::unique_ptr<TDMInvoicing> invoicing = std::make_unique<TDMInvoicing>();
    invoicing->AssignMacros(FDQueryInvoice->macros());
    invoicing->AssignParams(FDQueryInvoice->params());
    invoicing->BuildInvoiceLineItems();
    Data::MemTable *lines = invoicing->InvoiceLineItems();
    FDMemTableInvoiceItem->close();
    FDMemTableInvoiceItem->copyDataSet(lines, CopyWhole);
    FDMemTableInvoiceItem->setIndexFieldNames(lines->indexFieldNames());
    if (!FDMemTableInvoiceItem->isActive())
        FDMemTableInvoiceItem->open();
    SetReportFieldAliases(FDMemTableInvoiceItem, reportDatasetOf(FDMemTableInvoiceItem));
}

void TDMReportCustomInvoice::BuildTaxTotals()
{
    InvoiceTaxTotals::Group(*FDMemTableInvoiceItem, MaterialTotalColumns, *FDMemTableTaxByWeightMaterialTotal);
    InvoiceTaxTotals::Group(*FDMemTableInvoiceItem, ItemTotalColumns, *FDMemTableTaxByWeightItemTotal);
    InvoiceTaxTotals::Group(*FDMemTableInvoiceItem, InvoiceTotalColumns, *FDMemTableTaxByWeightInvoiceTotal);
}

void TDMReportCustomInvoice::FDQueryTicketAfterOpen(Data::Dataset *dataSet)
{
    SetReportFieldAliases(dataSet, reportDatasetOf(dataSet));
    for (const char *name : PriceFields)
        dataSet->fieldByName(QLatin1String(name))->setReadOnly(false);
    AddSurchargesToTicketPrices(dataSet);
}

void TDMReportCustomInvoice::AddSurchargesToTicketPrices(Data::Dataset *tickets)
{
    // A load sold by a quantity unit is billed its item quantity for the material and its net in
    // the ticket unit for the haulage; a ticket query of a site that gives only one quantity
    // bills both on it.
    const QString deliveryQuantity = tickets->findField(DeliveryQuantity) ? DeliveryQuantity : MaterialQuantity;
    if (DMLookupTables) {
        // Several surcharges on one ticket compound in list order, each rounding its result.
        for (const TTaxRateEntry &entry : DMLookupTables->TaxRateList) {
            const TVdTaxRate &tax = *entry.TaxRate;
            if (tax.TaxType != TaxTypeSurchargeDelivery && tax.TaxType != TaxTypeSurchargeMaterial)
                continue;
            if (!tickets->isActive())
                tickets->open();
            for (tickets->first(); !tickets->eof(); tickets->next()) {
                AddSurcharge(tickets, tax, "Material: Taxes Payable", "Material: Discounted Unit Price", "Material Sub-total", MaterialQuantity);
                AddSurcharge(tickets, tax, "Delivery: Taxes Payable", "Delivery: Discounted Unit Price", "Delivery Sub-total", deliveryQuantity);
            }
        }
    }
    if (tickets->isActive())
        tickets->first();
}

void TDMReportCustomInvoice::FDQueryCompanyInfoAfterOpen(Data::Dataset *dataSet)
{
    SetReportFieldAliases(dataSet, reportDatasetOf(dataSet));
}

void TDMReportCustomInvoice::FDQueryContractAfterOpen(Data::Dataset *dataSet)
{
    SetReportFieldAliases(dataSet, reportDatasetOf(dataSet));
}

void TDMReportCustomInvoice::ActionViewInvoiceLineItemExecute()
{
    ShowDatasetGridWindow(QStringLiteral("%1::%2").arg(QLatin1String(metaObject()->className()), FDQueryTicket->objectName()),
                          DataSourceTicket, FDQueryTicket->objectName());
}
