#include "Accounting/DMInvoicingRetail.h"

#include <QAction>
#include <algorithm>

#include "Accounting/InvoiceQueries.h"
#include "Database/DMDatabase.h"
#include "Database/Helpers/Dbhelpers.h"
#include "Database/Lookups/DMLookupTables.h"
#include "Platform/Data/Decimal.h"
#include "Platform/Data/MemTable.h"
#include "Platform/Data/Params.h"
#include "Platform/Data/Query.h"
#include "Tickets/Pricing/TaxList.h"
#include "Tickets/Pricing/VdTaxRate.h"

namespace {

const QString ModuleFolder = QStringLiteral("DMInvoicingRetail");

// Tax types of the tax-rate list that a sale item can carry.
constexpr int TaxTypeInvoiceAmount = 0;
constexpr int TaxTypeNetWeight = 1;
// The first category of the tax lines: the retail invoice sums the lines above 4 as taxes.
constexpr int FirstTaxCategory = 5;

// A stored double as the exact decimal of its shortest text, times another, rounded once to the
// cent with an exact half to the even cent, as every amount of the office is.
double CentsOf(double rate, double base)
{
    return (Data::Decimal::fromDouble(rate) * Data::Decimal::fromDouble(base)).rounded(2, Data::RoundingMode::HalfEven).toDouble();
}

class LineColumns {
public:
    explicit LineColumns(const Data::MemTable *table) : m_table(table) {}
    int operator()(const char *name) const
    {
        const Data::Field *field = m_table->findField(QLatin1String(name));
        return field ? field->index() : -1;
    }

private:
    const Data::MemTable *m_table;
};

void set(QVariantList &values, int column, const QVariant &value)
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
    FDMemTableInvoiceLineItems->updateOptions().checkRequired = false;

    FQueries = {QueryInvoiceDeliveryFee, QueryInvoiceDeliveryRate, QueryInvoiceMaterialFee,
                QueryInvoiceTaxByWeight, QueryInvoiceMaterialRate, QueryInvoiceDeliveryTaxByWeight};
    for (Data::Query *query : FQueries)
        LoadQuerySQL(ModuleFolder, query);
}

TDMInvoicingRetail::~TDMInvoicingRetail() = default;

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
    QueryInvoiceMaterialRate->open();
    struct Close {
        Data::Query *query;
        ~Close() { query->close(); }
    } close{QueryInvoiceMaterialRate};
    FDMemTableInvoiceLineItems->copyDataSet(QueryInvoiceMaterialRate,
                                            Data::MemTable::CopyOptions(Data::MemTable::CopyStructure | Data::MemTable::CopyData |
                                                                        Data::MemTable::CopyCalcFields | Data::MemTable::CopyRestart));
    AddTaxLines();
}

// The taxes of the sale items as each tax's setting has them, in cents: a tax by net weight is
// levied on the item's quantity and carries the item's other taxes (the Taxes page: "All
// applicable Invoice Amount taxes are applied to Net Weight taxes"); an invoice-amount tax is its
// rate of each line it names, the levies included. Each line's tax is rounded once, so that the
// tax summary, the invoice total and the Sage 50 file add the same cents.
void TDMInvoicingRetail::AddTaxLines()
{
    Data::MemTable *table = FDMemTableInvoiceLineItems;
    if (!DMLookupTables || !table->isActive())
        return;
    const LineColumns column(table);
    const int cItem = column("Item"), cMaterial = column("Material ID"), cDescription = column("Description"),
              cQuantity = column("Quantity"), cRate = column("Rate"), cTotal = column("Total"), cTaxes = column("Taxes"),
              cCategory = column("Other2");
    if (cTotal < 0 || cTaxes < 0 || cCategory < 0)
        return;
    std::vector<QVariantList> lines;
    for (int row = 0; row < table->recordCount(); ++row) {
        QVariantList values;
        for (const Data::Field *field : table->fields())
            values << table->valueAt(row, field);
        lines.push_back(values);
    }
    const auto taxLine = [&](const QVariantList &source, const TVdTaxRate &tax, int category, double base, double amount,
                             const QVariant &taxes) {
        QVariantList line = source;
        set(line, cCategory, category);
        set(line, cItem, tax.TaxID());
        set(line, cMaterial, QVariant());
        set(line, cDescription, tax.Description);
        set(line, cQuantity, base);
        set(line, cRate, tax.Rate);
        set(line, cTotal, amount);
        set(line, cTaxes, taxes);
        return line;
    };
    std::vector<QVariantList> added;
    int category = FirstTaxCategory;
    const size_t items = lines.size();
    for (const TTaxRateEntry &entry : DMLookupTables->TaxRateList) {
        const TVdTaxRate &tax = *entry.TaxRate;
        if (tax.TaxType != TaxTypeNetWeight)
            continue;
        const int levyCategory = category++;
        for (size_t i = 0; i < items && cQuantity >= 0; ++i) {
            const QString source = lines[i][cTaxes].toString();
            const double quantity = lines[i][cQuantity].toDouble();
            if (!TaxList::Contains(source, tax.TaxID()) || quantity == 0)
                continue;
            const QString others = TaxList::Without(source, tax.TaxID());
            lines.push_back(taxLine(lines[i], tax, levyCategory, quantity, CentsOf(tax.Rate, quantity),
                                    others.isEmpty() ? QVariant() : QVariant(others)));
            added.push_back(lines.back());
        }
    }
    for (const TTaxRateEntry &entry : DMLookupTables->TaxRateList) {
        const TVdTaxRate &tax = *entry.TaxRate;
        if (tax.TaxType != TaxTypeInvoiceAmount)
            continue;
        const int taxCategory = category++;
        for (const QVariantList &line : lines) {
            const double amount = line[cTotal].toDouble();
            if (amount == 0 || tax.Rate == 0 || !TaxList::Contains(line[cTaxes].toString(), tax.TaxID()))
                continue;
            added.push_back(taxLine(line, tax, taxCategory, amount, CentsOf(tax.Rate, amount), QVariant()));
        }
    }
    if (added.empty())
        return;
    // Each invoice's tax lines follow its items.
    std::vector<QVariantList> all(lines.begin(), lines.begin() + qsizetype(items));
    all.insert(all.end(), added.begin(), added.end());
    const int cInvoice = column("Invoice");
    if (cInvoice >= 0)
        std::stable_sort(all.begin(), all.end(),
                         [cInvoice](const QVariantList &a, const QVariantList &b) { return a[cInvoice].toLongLong() < b[cInvoice].toLongLong(); });
    table->emptyDataSet();
    for (const QVariantList &line : all)
        table->appendRecord(line);
    table->first();
}
