/*
 * Builds the lines of retail invoices in a memory table. The setters pass the table name, the
 * where clause and the invoice number to all six queries, so they have to run before
 * BuildInvoiceLineItems. That method runs only the material rate query, fills
 * FDMemTableInvoiceLineItems from it and hands the table to AddTaxLines. AddTaxLines reads the
 * item lines into memory, works out the taxes of each, sorts both kinds together and writes them
 * back, leaving the table at its first row.
 */
#include "Accounting/DMInvoicingRetail.h"

#include <QAction>
#include <algorithm>

#include "Accounting/InvoiceQueries.h"
#include "Accounting/SaleLineRates.h"
#include "Database/DMDatabase.h"
#include "Database/Helpers/Dbhelpers.h"
#include "Database/Lookups/DMLookupTables.h"
#include "Platform/Data/Dataset/Decimal.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Data/Sql/Params.h"
#include "Platform/Data/Sql/Query.h"
#include "Tickets/Pricing/SaleLineTaxes.h"
#include "Tickets/Pricing/VdTaxRate.h"

namespace {

const QString ModuleFolder = QStringLiteral("DMInvoicingRetail");
// The retail invoice prints the lines up to this category as items and sums those above it as taxes.
constexpr int LastItemCategory = 4;
// Has to stay above LastItemCategory: AddTaxLines recognises existing tax lines by a category over
// that limit.
constexpr int FirstTaxCategory = 5;

// A column of the line table by name, -1 when the query has none.
int columnOf(const Data::MemTable *table, const char *name)
{
    const Data::Field *field = table->findField(QLatin1String(name));
    return field ? field->index() : -1;
}

// A column of -1 reads as an invalid QVariant, which converts to 0 or an empty string, so callers
// can read optional columns without a check.
QVariant at(const QVariantList &values, int column)
{
    return column >= 0 && column < values.size() ? values[column] : QVariant();
}

// A write to a column the query lacks is dropped, so one set of puts serves every column layout.
void put(QVariantList &values, int column, const QVariant &value)
{
    if (column >= 0 && column < values.size())
        values[column] = value;
}

} // namespace

TDMInvoicingRetail::TDMInvoicingRetail(QObject *owner) : QObject(owner)
{
    setObjectName(QStringLiteral("DMInvoicingRetail"));
    QueryInvoiceMaterialRate = InvoiceQueries::Make(this, "QueryInvoiceMaterialRate", false);
    QueryInvoiceMaterialFee = InvoiceQueries::Make(this, "QueryInvoiceMaterialFee", true);
    QueryInvoiceDeliveryRate = InvoiceQueries::Make(this, "QueryInvoiceDeliveryRate", true);
    QueryInvoiceDeliveryFee = InvoiceQueries::Make(this, "QueryInvoiceDeliveryFee", true);
    QueryInvoiceTaxByWeight = InvoiceQueries::Make(this, "QueryInvoiceTaxByWeight", true);
    QueryInvoiceDeliveryTaxByWeight = InvoiceQueries::Make(this, "QueryInvoiceDeliveryTaxByWeight", true);
    FDMemTableInvoiceLineItems = new Data::MemTable(this);
    FDMemTableInvoiceLineItems->setObjectName(QStringLiteral("FDMemTableInvoiceLineItems"));
    // Tax lines are appended with an empty Quantity, Net 3 and Taxes, so columns marked as
    // required must not be enforced.
    FDMemTableInvoiceLineItems->updateOptions().checkRequired = false;

    // The setters and the SQL loading below reach the queries only through this list; a query left
    // out of it would get no SQL, macros or invoice number.
    FQueries = {QueryInvoiceDeliveryFee, QueryInvoiceDeliveryRate, QueryInvoiceMaterialFee,
                QueryInvoiceTaxByWeight, QueryInvoiceMaterialRate, QueryInvoiceDeliveryTaxByWeight};
    for (Data::Query *query : FQueries)
        LoadQuerySQL(ModuleFolder, query);
}

TDMInvoicingRetail::~TDMInvoicingRetail() = default;

// Sets the ticket table and its item companion together: "retail" also gives "retail_item".
void TDMInvoicingRetail::SetTableName(const QString &tableName)
{
    FTableName = tableName;
    InvoiceQueries::SetMacro(FQueries, QStringLiteral("table_name"), tableName, true);
    InvoiceQueries::SetMacro(FQueries, QStringLiteral("table_name_item"), tableName + QStringLiteral("_item"), true);
}

void TDMInvoicingRetail::SetWhereClause(const QString &whereClause)
{
    FWhereClause = whereClause;
    InvoiceQueries::SetMacro(FQueries, QStringLiteral("where_clause"), whereClause, false);
}

// A macro missing from the list leaves the earlier setting in place. Those present go through the
// setters, so the stored copy and all queries change together.
void TDMInvoicingRetail::AssignMacros(Data::MacroList &macros)
{
    if (const Data::Macro *macro = macros.find(QStringLiteral("table_name")))
        SetTableName(macro->value());
    if (const Data::Macro *macro = macros.find(QStringLiteral("where_clause")))
        SetWhereClause(macro->value());
}

void TDMInvoicingRetail::AssignParams(Data::ParamList &params)
{
    InvoiceQueries::AssignInvoiceNumber(FQueries, params);
}

void TDMInvoicingRetail::BuildInvoiceLineItems()
{
    QueryInvoiceMaterialRate->close();
    InvoiceQueries::OpenBeside(*QueryInvoiceMaterialRate);
    // Closes the query on every way out of the method, also when filling the table or adding the
    // taxes throws.
    struct Close {
        Data::Query *query;
        ~Close() { query->close(); }
    } close{QueryInvoiceMaterialRate};
    // The item lines must be in the table before AddTaxLines, which takes its input from there.
    SaleLineRates::Fill(QueryInvoiceMaterialRate, FDMemTableInvoiceLineItems, QStringLiteral("Rate"));
    AddTaxLines();
}

// One tax line for each tax an item line is charged (categories from 5 on, by the tax's place in
// the tax-rate list), on the item and material of its line, as the counter charged it when the
// sale was made: the invoice, its tax summary and the retail accounting files bill one set of
// cents. A site's script that gives its own tax lines keeps them.
void TDMInvoicingRetail::AddTaxLines()
{
    Data::MemTable *table = FDMemTableInvoiceLineItems;
    if (!DMLookupTables || !table->isActive())
        return;
    const int cInvoice = columnOf(table, "Invoice"), cTicket = columnOf(table, "Other1"), cCategory = columnOf(table, "Other2"),
              cDescription = columnOf(table, "Description"), cQuantity = columnOf(table, "Quantity"), cRate = columnOf(table, "Rate"),
              cTotal = columnOf(table, "Total"), cTaxes = columnOf(table, "Taxes"), cItemQty = columnOf(table, "Item Qty"),
              cItemTare = columnOf(table, "Item Tare"), cItemTotal = columnOf(table, "Item Total"), cNet3 = columnOf(table, "Net 3");
    // No tax can be worked out or marked without these three columns. The others are optional and
    // are skipped by at() and put().
    if (cCategory < 0 || cTotal < 0 || cTaxes < 0)
        return;
    std::vector<QVariantList> lines;
    lines.reserve(std::size_t(table->recordCount()));
    for (int row = 0; row < table->recordCount(); ++row) {
        QVariantList values;
        for (const Data::Field *field : table->fields())
            values << table->valueAt(row, field);
        // One line above category 4 means the tax lines are already there. Nothing has been
        // changed yet, so the table stays as filled, and a second pass cannot tax the taxes.
        if (at(values, cCategory).toInt() > LastItemCategory)
            return;
        lines.push_back(values);
    }
    const std::vector<SaleLineTaxes::Rate> rates = DMLookupTables->GetSaleTaxRates();
    std::vector<QVariantList> all;
    for (const QVariantList &line : lines) {
        all.push_back(line);
        // Without the item's quantity and tare (a site's script), a tax per quantity is charged on the billed quantity.
        const SaleLineTaxes::Line sale{at(line, cTaxes).toString(), Data::Decimal::fromVariant(at(line, cTotal)),
                                       Data::Decimal::fromVariant(at(line, cItemQty < 0 ? cQuantity : cItemQty)),
                                       Data::Decimal::fromVariant(at(line, cItemTare))};
        for (const SaleLineTaxes::Charge &charge : SaleLineTaxes::Charges(rates, sale)) {
            // A tax that comes to nothing gets no line.
            if (charge.Amount.isZero())
                continue;
            const TVdTaxRate &rate = *DMLookupTables->GetTaxRate(int(charge.RateIndex));
            // Starting from a copy keeps the invoice, ticket and material of the item; the values
            // that belong to the item alone are replaced or emptied below.
            QVariantList tax = line;
            // The tax at index 0 gets category 5, the one at index 2 gets category 7.
            put(tax, cCategory, FirstTaxCategory + int(charge.RateIndex));
            put(tax, cDescription, rate.Description.isEmpty() ? rate.TaxID() : rate.Description);
            put(tax, cQuantity, QVariant());
            put(tax, cRate, rate.Rate);
            // Both totals take the tax amount; otherwise the copy would repeat the item's money.
            put(tax, cTotal, charge.Amount.toDouble());
            put(tax, cItemTotal, charge.Amount.toDouble());
            put(tax, cNet3, QVariant());
            put(tax, cTaxes, QVariant());
            all.push_back(tax);
        }
    }
    // The lines in the query's order: invoice, ticket, category.
    std::stable_sort(all.begin(), all.end(), [&](const QVariantList &a, const QVariantList &b) {
        // Tax lines were added right after their item, so a ticket with items in categories 1 and
        // 2, both taxed at index 0, goes from 1, 5, 2, 5 to 1, 2, 5, 5. The stable sort keeps
        // equal lines in item order, and a missing column compares as 0 on both sides and decides
        // nothing.
        for (int column : {cInvoice, cTicket, cCategory}) {
            const qlonglong x = at(a, column).toLongLong(), y = at(b, column).toLongLong();
            if (x != y)
                return x < y;
        }
        return false;
    });
    // The table is emptied only once all lines are ready, so an exception while working out the
    // taxes leaves the item lines intact. The values go back in the field order they were read in.
    table->emptyDataSet();
    for (const QVariantList &line : all)
        table->appendRecord(line);
    table->first();
}
