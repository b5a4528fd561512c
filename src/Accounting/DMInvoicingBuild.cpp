// The build of the invoice lines: rate tables, minimum charges, surcharges and tax lines.
#include <QHash>
#include <QScopeGuard>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "Accounting/DMInvoicing.h"
#include "Accounting/InvoiceQueries.h"
#include "Database/ReadsAhead.h"
#include "Database/RowsReadAlong.h"
#include "Database/SideSessionWork.h"
#include "Database/Lookups/DMLookupTables.h"
#include "Platform/Data/Dataset/DataError.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Decimal.h"
#include "Platform/Data/Dataset/Money.h"
#include "Platform/Data/Sql/LocalSql.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Data/Sql/Query.h"
#include "Tickets/Pricing/AmountRules.h"
#include "Tickets/Pricing/InvoiceTaxCents.h"
#include "Tickets/Pricing/TaxList.h"
#include "Tickets/Pricing/VdTaxRate.h"

using AmountRules::IsZero;
using AmountRules::R2;

namespace {

// A stored double as the exact decimal of its shortest text, and an amount rounded to cents:
// once, by the one rule of money (halves away from zero), as every amount of the office is (the
// scripts round their line amounts the same way). Every total is then the sum of the cents
// printed above it.
Data::Decimal Exact(double value)
{
    return Data::Decimal::fromDouble(value);
}

Data::Decimal Money(const Data::Decimal &value)
{
    return Data::RoundedMoney(value);
}

// The line of an invoice's rounding of one tax: the lines' taxes, each rounded to the cent, add
// up to a cent or so more or less than the tax on the invoice's total.
const QString RoundingShipMethod = QStringLiteral("Tax: Rounding");
QString RoundingDescription(const QString &tax)
{
    return QStringLiteral("%1 rounding").arg(tax);
}

// Tax types and option bits of the tax-rate list.
constexpr int TaxTypeInvoiceAmount = 0;
constexpr int TaxTypeNetWeight = 1;
constexpr int TaxTypeSurchargeDelivery = 3;
constexpr int TaxTypeSurchargeMaterial = 4;
constexpr int TaxTagSummary = 2;
constexpr int TaxTagTaxable = 4;
// The category of the first lines a surcharge or tax adds (the rates' and fees' are below).
constexpr int FirstAddedCategory = 5;

const Data::MemTable::CopyOptions CopyAppendRows(Data::MemTable::CopyData | Data::MemTable::CopyCalcFields |
                                                 Data::MemTable::CopyRestart | Data::MemTable::CopyAppend);

std::vector<const TVdTaxRate *> taxRates()
{
    std::vector<const TVdTaxRate *> rates;
    if (DMLookupTables)
        for (const TTaxRateEntry &entry : DMLookupTables->TaxRateList)
            rates.push_back(entry.TaxRate.get());
    return rates;
}

Data::MemTable *newTable(const char *name)
{
    auto *table = new Data::MemTable;
    table->setObjectName(QLatin1String(name));
    return table;
}

// The values of new rows of a table, set by column: the columns are found by name once, and
// the rows go in together (appendRows), not through an append and post each.
class NewRows {
public:
    explicit NewRows(Data::Dataset *table) : m_table(table) {}
    // The column's place in a row; -1 for a column the table lacks (its values are dropped).
    int column(const QString &name) const
    {
        const Data::Field *field = m_table->findField(name);
        return field ? field->index() : -1;
    }
    QVariantList &add()
    {
        m_rows.emplace_back(m_table->fieldCount());
        return m_rows.back();
    }
    static void set(QVariantList &row, int column, const QVariant &value)
    {
        if (column >= 0)
            row[column] = value;
    }
    bool isEmpty() const { return m_rows.empty(); }
    std::size_t size() const { return m_rows.size(); }
    QVariantList &row(std::size_t at) { return m_rows[at]; }
    void appendTo(Data::MemTable *table) const { table->appendRows(m_rows); }

private:
    Data::Dataset *m_table;
    std::vector<QVariantList> m_rows;
};

double floatAt(Data::Dataset *table, int row, const Data::Field *field)
{
    return table->valueAt(row, field).toDouble();
}

// The columns of a table that a local query reads, under the table's name: the local engine
// copies every column it is offered into SQLite, row by row, which for the large line lists cost
// more than the rest of the build.
std::unique_ptr<Data::MemTable> columnsOf(Data::Dataset *table, const QStringList &names)
{
    auto copy = std::make_unique<Data::MemTable>();
    copy->setObjectName(table->objectName());
    std::vector<const Data::Field *> fields;
    for (const QString &name : names) {
        const Data::Field *field = table->fieldByName(name);
        fields.push_back(field);
        copy->addFieldDef(name, field->dataType(), field->size());
    }
    copy->open();
    std::vector<QVariantList> rows(size_t(table->recordCount()));
    for (int row = 0; row < table->recordCount(); ++row)
        for (const Data::Field *field : fields)
            rows[size_t(row)] << table->valueAt(row, field);
    copy->appendRows(rows);
    return copy;
}

// The distinct invoices (or the ordered lines) of a memory table, as local SQL over it.
std::unique_ptr<Data::Query> localQuery(Data::Connection *local, Data::LocalSql &engine, Data::Dataset *table, const QString &sql)
{
    engine.addDataSet(table);
    auto query = std::make_unique<Data::Query>();
    query->setConnection(local);
    query->setSql(sql);
    query->open();
    return query;
}

// The rows of a line table by invoice number, those of one invoice in table order, as the
// engine's ORDER BY Invoice lists them (its sort keeps rows of equal keys in order; no invoice
// number comes first).
std::vector<int> rowsByInvoice(Data::Dataset *table)
{
    const Data::Field *invoice = table->fieldByName(QStringLiteral("Invoice"));
    std::vector<std::pair<std::optional<qint64>, int>> keyed;
    keyed.reserve(size_t(table->recordCount()));
    for (int row = 0; row < table->recordCount(); ++row) {
        const QVariant value = table->valueAt(row, invoice);
        keyed.emplace_back(value.isNull() ? std::nullopt : std::optional<qint64>(value.toLongLong()), row);
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    std::vector<int> rows;
    rows.reserve(keyed.size());
    for (const auto &entry : keyed)
        rows.push_back(entry.second);
    return rows;
}

} // namespace

void TDMInvoicing::BuildInvoiceLineItems()
{
    delete FFDMemTableInvoiceLineItem;
    FFDMemTableInvoiceLineItem = nullptr;
    DataSourceInvoiceLineItem->setDataSet(nullptr);
    FFDMemTableInvoiceLineItem = newTable("FFDMemTableInvoiceLineItem");
    FFDMemTableInvoiceLineItem->setCachedUpdates(true);
    DataSourceInvoiceLineItem->setDataSet(FFDMemTableInvoiceLineItem);

    delete FDMemTableMaterialRate;
    FDMemTableMaterialRate = newTable("FDMemTableMaterialRate");
    delete FDMemTableDeliveryRate;
    FDMemTableDeliveryRate = newTable("FDMemTableDeliveryRate");

    const Data::ControlsDisabled quiet(FFDMemTableInvoiceLineItem);
    const auto readAheadGoes = qScopeGuard([this] {
        for (Data::Query *query : FQueries)
            query->dropReadAhead();
    });
    TReadsAhead lineFiles;
    ReadLineFilesTogether(lineFiles);
    CopyRows(QueryInvoiceMaterialRate, FDMemTableMaterialRate);
    CopyRows(QueryInvoiceDeliveryRate, FDMemTableDeliveryRate);
    ApplyMinimumCharge(FDMemTableMaterialRate);
    ApplyMinimumCharge(FDMemTableDeliveryRate);

    FLineItemCategory = FirstAddedCategory;
    const std::vector<const TVdTaxRate *> rates = taxRates();
    for (Data::MemTable *table : {FDMemTableMaterialRate, FDMemTableDeliveryRate})
        for (const TVdTaxRate *tax : rates)
            if (tax->TaxType == TaxTypeSurchargeDelivery || tax->TaxType == TaxTypeSurchargeMaterial)
                ApplySurcharge(*tax, table);

    CopyRows(FDMemTableMaterialRate, FFDMemTableInvoiceLineItem);
    CopyRows(QueryInvoiceMaterialFee, FFDMemTableInvoiceLineItem);
    CopyRows(FDMemTableDeliveryRate, FFDMemTableInvoiceLineItem);
    CopyRows(QueryInvoiceDeliveryFee, FFDMemTableInvoiceLineItem);

    int category = FLineItemCategory;
    AddNetWeightTaxLines(QueryInvoiceMaterialTaxByWeight, category);
    AddNetWeightTaxLines(QueryInvoiceDeliveryTaxByWeight, category);
    AddInvoiceAmountTaxLines(category);
    FFDMemTableInvoiceLineItem->setIndexFieldNames(QStringLiteral("Invoice;Other1;Other2"));
    FFDMemTableInvoiceLineItem->first();
}

// The rate and fee files, and the net-weight tax files as the build will run them, go to the
// server together. A tax file's category follows the surcharge lines added before it: with a
// summary surcharge it is known only after the rates are read, and the tax files read on their
// own.
void TDMInvoicing::ReadLineFilesTogether(TReadsAhead &ahead)
{
    Data::Connection *program = QueryInvoiceMaterialRate->connection();
    const bool beside = program && ReadsGoBeside(*program);
    std::vector<Data::Query::PendingRead> reads;
    // Each read is taken as its query stands now: a tax file's macros change from one to the next.
    const auto pend = [&](Data::Query *query) {
        if (beside)
            ahead.Add(*query);
        else
            reads.push_back(query->pendingRead());
    };
    for (Data::Query *query : {QueryInvoiceMaterialRate, QueryInvoiceDeliveryRate, QueryInvoiceMaterialFee, QueryInvoiceDeliveryFee})
        pend(query);
    const std::vector<const TVdTaxRate *> rates = taxRates();
    const bool summarySurcharge = std::any_of(rates.begin(), rates.end(), [](const TVdTaxRate *tax) {
        return (tax->TaxType == TaxTypeSurchargeDelivery || tax->TaxType == TaxTypeSurchargeMaterial) && (tax->Tag & TaxTagSummary);
    });
    if (!summarySurcharge) {
        int category = FirstAddedCategory;
        for (Data::Query *query : {QueryInvoiceMaterialTaxByWeight, QueryInvoiceDeliveryTaxByWeight})
            for (const TVdTaxRate *tax : rates)
                if (tax->TaxType == TaxTypeNetWeight) {
                    SetNetWeightTaxMacros(query, *tax, category++);
                    pend(query);
                }
    }
    if (!beside) {
        Data::Query::ReadTogether(reads);
        return;
    }
    if (!ahead.Read(*program, QStringLiteral("Reading the invoice...")))
        throw Data::AbortError();
}

void TDMInvoicing::SetNetWeightTaxMacros(Data::Query *query, const TVdTaxRate &tax, int category) const
{
    // A text without one of these fails here (byName raises).
    query->macroByName(QStringLiteral("tax_id")).setAsRaw(SqlStringLiteral(tax.TaxID()));
    query->macroByName(QStringLiteral("description")).setAsRaw(SqlStringLiteral(tax.Description));
    // "." whatever the user's locale: the number is SQL text.
    query->macroByName(QStringLiteral("rate")).setAsRaw(QString::number(tax.Rate, 'g', 17));
    query->macroByName(QStringLiteral("line_item_category")).setAsRaw(QString::number(category));
}

void TDMInvoicing::CopyRows(Data::Dataset *source, Data::MemTable *target)
{
    // An open source is not run again.
    if (auto *query = qobject_cast<Data::Query *>(source); query && !query->isActive())
        InvoiceQueries::OpenBeside(*query);
    else if (!source->isActive())
        source->open();
    source->first();
    if (target->fieldCount() == 0)
        TakeStructure(source, target);
    target->copyDataSet(source, CopyAppendRows);
}

// The source's columns, the amounts among them as floating-point numbers whatever the query file
// gives: SQLite types a computed column by the values of its rows, so a column of whole net
// weights came out as whole numbers and a tax line's taxed amount of 210.42 was kept as 210.
void TDMInvoicing::TakeStructure(Data::Dataset *source, Data::MemTable *target)
{
    static const QStringList amounts{QStringLiteral("Quantity"), QStringLiteral("Price"), QStringLiteral("Item Total"),
                                     QStringLiteral("Minimum Charge")};
    target->copyDataSet(source, Data::MemTable::CopyStructure | Data::MemTable::CopyCalcFields);
    const std::vector<Data::FieldDef> defs = target->fieldDefs();
    if (std::none_of(defs.begin(), defs.end(), [&](const Data::FieldDef &def) { return amounts.contains(def.name) && def.type != Data::FieldType::Float; }))
        return;
    target->close();
    target->clearFieldDefs();
    for (const Data::FieldDef &def : defs)
        target->addFieldDef(def.name, amounts.contains(def.name) ? Data::FieldType::Float : def.type, def.size);
    target->open();
}

void TDMInvoicing::ApplyMinimumCharge(Data::MemTable *rates)
{
    const Data::ControlsDisabled quiet(rates);
    Data::Field *minimum = rates->fieldByName(QStringLiteral("Minimum Charge"));
    Data::Field *total = rates->fieldByName(QStringLiteral("Item Total"));
    Data::Field *price = rates->fieldByName(QStringLiteral("Price"));
    for (rates->first(); !rates->eof(); rates->next()) {
        const double charge = minimum->asFloat();
        if (IsZero(charge))
            continue;
        rates->edit();
        if (AmountRules::LessThan(total->asFloat(), charge)) {
            price->setAsFloat(0);
            total->setAsFloat(charge);
        } else {
            minimum->setAsFloat(0);
        }
        rates->post();
    }
    rates->first();
}

void TDMInvoicing::ApplySurcharge(const TVdTaxRate &tax, Data::MemTable *rates)
{
    if (tax.Tag & TaxTagSummary)
        AddSurchargeLines(tax, rates);
    else
        FoldSurchargeIntoPrice(tax, rates);
}

void TDMInvoicing::FoldSurchargeIntoPrice(const TVdTaxRate &tax, Data::MemTable *rates)
{
    const Data::ControlsDisabled quiet(rates);
    Data::Field *taxes = rates->fieldByName(QStringLiteral("Taxes"));
    Data::Field *price = rates->fieldByName(QStringLiteral("Price"));
    Data::Field *quantity = rates->fieldByName(QStringLiteral("Quantity"));
    Data::Field *total = rates->fieldByName(QStringLiteral("Item Total"));
    for (rates->first(); !rates->eof(); rates->next()) {
        if (IsZero(price->asFloat()) || !TaxList::Contains(taxes->asString(), tax.TaxID()))
            continue;
        // On exact decimals: 1.50 raised by 15 % is 1.725 and rounds to 1.73, where the double
        // product 1.7249999... would round down.
        const Data::Decimal newPrice = Money(Exact(price->asFloat()) * (Data::Decimal(1) + Exact(tax.Rate)));
        rates->edit();
        price->setAsFloat(newPrice.toDouble());
        total->setAsFloat(Money(Exact(quantity->asFloat()) * newPrice).toDouble());
        rates->post();
    }
    rates->first();
}

void TDMInvoicing::ConnectLocalSql()
{
    FDConnectionLocalSQL->setDriverName(QStringLiteral("SQLite"));
    if (!FDConnectionLocalSQL->isConnected())
        FDConnectionLocalSQL->open();
}

void TDMInvoicing::AddSurchargeLines(const TVdTaxRate &tax, Data::MemTable *rates)
{
    ConnectLocalSql();
    Data::LocalSql engine(FDConnectionLocalSQL);
    const std::unique_ptr<Data::MemTable> invoiceColumn = columnsOf(rates, {QStringLiteral("Invoice")});
    const std::unique_ptr<Data::Query> invoices = localQuery(
        FDConnectionLocalSQL, engine, invoiceColumn.get(), QStringLiteral("SELECT DISTINCT Invoice FROM\n%1\nORDER BY Invoice").arg(rates->objectName()));
    if (invoices->isEmpty())
        return;

    // The rows of each invoice, in table order: what a filter on the invoice shows, found in one
    // pass instead of evaluating a filter over every row once per invoice.
    const Data::Field *invoiceField = rates->fieldByName(QStringLiteral("Invoice"));
    const Data::Field *taxes = rates->fieldByName(QStringLiteral("Taxes"));
    const Data::Field *price = rates->fieldByName(QStringLiteral("Price"));
    const Data::Field *quantity = rates->fieldByName(QStringLiteral("Quantity"));
    const Data::Field *other1 = rates->fieldByName(QStringLiteral("Other1"));
    const Data::Field *invoiceDate = rates->fieldByName(QStringLiteral("Invoice Date"));
    const Data::Field *cashSale = rates->fieldByName(QStringLiteral("Cash Sale"));
    const Data::Field *customerId = rates->findField(QStringLiteral("Customer ID"));
    const Data::Field *customerName = rates->findField(QStringLiteral("Customer Name"));
    QHash<qint64, std::vector<int>> rowsOfInvoice;
    for (int row = 0; row < rates->recordCount(); ++row)
        rowsOfInvoice[rates->valueAt(row, invoiceField).toLongLong()].push_back(row);

    NewRows lines(rates);
    const int cInvoice = lines.column(QStringLiteral("Invoice")), cInvoiceDate = lines.column(QStringLiteral("Invoice Date")),
              cShipMethod = lines.column(QStringLiteral("Ship Method")), cItem = lines.column(QStringLiteral("Item")),
              cOther1 = lines.column(QStringLiteral("Other1")), cOther2 = lines.column(QStringLiteral("Other2")),
              cCashSale = lines.column(QStringLiteral("Cash Sale")), cTaxes = lines.column(QStringLiteral("Taxes")),
              cDescription = lines.column(QStringLiteral("Description")), cQuantity = lines.column(QStringLiteral("Quantity")),
              cPrice = lines.column(QStringLiteral("Price")), cTotal = lines.column(QStringLiteral("Item Total")),
              cCustomerId = lines.column(QStringLiteral("Customer ID")), cCustomerName = lines.column(QStringLiteral("Customer Name"));
    const Data::Field *listed = invoices->fields().first();
    for (int i = 0; i < invoices->recordCount(); ++i) {
        const qint64 invoice = invoices->valueAt(i, listed).toLongLong();
        for (int row : rowsOfInvoice.value(invoice)) {
            const QString rowTaxes = rates->valueAt(row, taxes).toString();
            const QStringList entries = TaxList::Entries(rowTaxes);
            if (!entries.contains(tax.TaxID()))
                continue;
            const Data::Decimal perUnit = Exact(floatAt(rates, row, price)) * Exact(tax.Rate);
            const Data::Decimal amount = perUnit * Exact(floatAt(rates, row, quantity));
            if (amount.isZero())
                continue;
            QVariantList &line = lines.add();
            NewRows::set(line, cInvoice, invoice);
            NewRows::set(line, cInvoiceDate, rates->valueAt(row, invoiceDate));
            NewRows::set(line, cShipMethod, QStringLiteral("Surcharge"));
            NewRows::set(line, cItem, tax.TaxID());
            NewRows::set(line, cOther1, rates->valueAt(row, other1).toLongLong());
            NewRows::set(line, cOther2, FLineItemCategory);
            NewRows::set(line, cCashSale, rates->valueAt(row, cashSale));
            // The surcharge is its customer's, as the line it is charged on.
            if (customerId)
                NewRows::set(line, cCustomerId, rates->valueAt(row, customerId));
            if (customerName)
                NewRows::set(line, cCustomerName, rates->valueAt(row, customerName));
            if (tax.Tag & TaxTagTaxable)
                NewRows::set(line, cTaxes, TaxList::Without(rowTaxes, tax.TaxID()));
            NewRows::set(line, cDescription, tax.Caption);
            NewRows::set(line, cQuantity, floatAt(rates, row, quantity));
            NewRows::set(line, cPrice, perUnit.toDouble());
            NewRows::set(line, cTotal, Money(amount).toDouble());
        }
    }
    if (!lines.isEmpty())
        lines.appendTo(rates);
    rates->first();
    ++FLineItemCategory;
}

void TDMInvoicing::AddNetWeightTaxLines(Data::Query *query, int &category)
{
    for (const TVdTaxRate *tax : taxRates()) {
        if (tax->TaxType != TaxTypeNetWeight)
            continue;
        SetNetWeightTaxMacros(query, *tax, category++);
        InvoiceQueries::OpenBeside(*query);
        struct Close {
            Data::Query *query;
            ~Close() { query->close(); }
        } close{query};
        // The query matches the tax's key in the source's taxes as text; a line whose taxes do
        // not name the tax exactly ("GST" in ";4:GST2") is left out here.
        const Data::Field *sourceTaxes = query->findField(QStringLiteral("Source Taxes"));
        if (!sourceTaxes) {
            CopyRows(query, FFDMemTableInvoiceLineItem);
            continue;
        }
        NewRows lines(FFDMemTableInvoiceLineItem);
        std::vector<std::pair<const Data::Field *, int>> columns;
        for (const Data::Field *field : query->fields())
            columns.emplace_back(field, lines.column(field->fieldName()));
        const int cTaxes = lines.column(QStringLiteral("Taxes"));
        for (int row = 0; row < query->recordCount(); ++row) {
            const QString source = query->valueAt(row, sourceTaxes).toString();
            if (!TaxList::Contains(source, tax->TaxID()))
                continue;
            QVariantList &line = lines.add();
            for (const auto &[field, column] : columns)
                NewRows::set(line, column, query->valueAt(row, field));
            // A levy is taxed as the tax setting says ("All applicable Invoice Amount taxes are
            // applied to Net Weight taxes"): its line carries the other taxes of the line it is
            // levied on, so the invoice, the summary and the files tax it alike.
            const QString others = TaxList::Without(source, tax->TaxID());
            NewRows::set(line, cTaxes, others.isEmpty() ? QVariant() : QVariant(others));
        }
        lines.appendTo(FFDMemTableInvoiceLineItem);
    }
}

void TDMInvoicing::AddInvoiceAmountTaxLines(int &category)
{
    Data::MemTable *items = FFDMemTableInvoiceLineItem;
    // The lines as they stand now, by invoice and in table order within one: the tax lines added
    // below are not taxed again.
    const std::vector<int> listed = rowsByInvoice(items);
    const Data::ControlsDisabled quiet(items);
    const Data::Field *listedTaxes = items->fieldByName(QStringLiteral("Taxes"));
    const Data::Field *listedTotal = items->fieldByName(QStringLiteral("Item Total"));
    const Data::Field *listedInvoice = items->fieldByName(QStringLiteral("Invoice"));
    // Each line's taxes read once, not once per tax.
    std::vector<QStringList> lineTaxes(listed.size());
    for (size_t i = 0; i < listed.size(); ++i)
        lineTaxes[i] = TaxList::Entries(items->valueAt(listed[i], listedTaxes).toString());

    NewRows lines(items);
    // The listed values that a tax line keeps, read once for all the taxes; the columns that it
    // clears are not read at all.
    const QStringList keptNames = {QStringLiteral("Invoice"), QStringLiteral("Invoice Date"), QStringLiteral("Account"),
                                   QStringLiteral("Ship Method"), QStringLiteral("Other1"), QStringLiteral("Item Total"),
                                   QStringLiteral("Cash Sale")};
    std::vector<std::pair<const Data::Field *, int>> columns;
    for (const QString &name : keptNames)
        columns.emplace_back(items->fieldByName(name), lines.column(name));
    // A tax line is the invoice's customer's as much as the line it taxes: the summary lists an
    // invoice's charges and taxes in one row of its customer, not the taxes in a row of no one.
    for (const QString &name : {QStringLiteral("Customer ID"), QStringLiteral("Customer Name")})
        if (const Data::Field *field = items->findField(name))
            columns.emplace_back(field, lines.column(name));
    std::vector<QVariantList> kept(listed.size());
    const int cShipMethod = lines.column(QStringLiteral("Ship Method")), cQuantity = lines.column(QStringLiteral("Quantity")),
              cItem = lines.column(QStringLiteral("Item")), cDescription = lines.column(QStringLiteral("Description")),
              cPrice = lines.column(QStringLiteral("Price")), cTotal = lines.column(QStringLiteral("Item Total")),
              cOther1 = lines.column(QStringLiteral("Other1")), cOther2 = lines.column(QStringLiteral("Other2"));
    for (const TVdTaxRate *tax : taxRates()) {
        if (tax->TaxType != TaxTypeInvoiceAmount)
            continue;
        const int taxCategory = category++;
        if (IsZero(tax->Rate))
            continue;
        // Each invoice's lines of this tax, to spread the invoice's cents over.
        std::map<qint64, std::vector<std::pair<std::size_t, Data::Decimal>>> byInvoice;
        for (size_t i = 0; i < listed.size(); ++i) {
            const double amount = floatAt(items, listed[i], listedTotal);
            if (IsZero(amount) || !lineTaxes[i].contains(tax->TaxID()))
                continue;
            QVariantList &values = kept[i];
            if (values.isEmpty())
                for (const auto &column : columns)
                    values << items->valueAt(listed[i], column.first);
            byInvoice[items->valueAt(listed[i], listedInvoice).toLongLong()].emplace_back(lines.size(), Exact(amount));
            QVariantList &line = lines.add();
            for (size_t c = 0; c < columns.size(); ++c)
                NewRows::set(line, columns[c].second, values[qsizetype(c)]);
            NewRows::set(line, cShipMethod, QStringLiteral("Tax: Amount"));
            NewRows::set(line, cQuantity, amount);
            NewRows::set(line, cItem, tax->TaxID());
            NewRows::set(line, cDescription, tax->Description);
            NewRows::set(line, cPrice, tax->Rate);
            NewRows::set(line, cOther2, taxCategory);
        }
        // Each line its own cents (identical lines alike); where they miss the invoice's tax, a
        // line of the invoice's rounding follows them, so that the invoice, the summary and the
        // files add up to the tax on the invoice's total.
        for (const auto &[invoice, taxed] : byInvoice) {
            QList<Data::Decimal> amounts;
            for (const auto &[at, amount] : taxed)
                amounts << amount;
            const InvoiceTaxCents::Split split = InvoiceTaxCents::SplitTax(Exact(tax->Rate), amounts);
            for (std::size_t k = 0; k < taxed.size(); ++k)
                NewRows::set(lines.row(taxed[k].first), cTotal, split.Lines[qsizetype(k)].toDouble());
            if (split.Rounding.isZero())
                continue;
            // After the tax's line of the invoice's last ticket.
            std::size_t lastAt = taxed.front().first;
            for (const auto &[at, amount] : taxed)
                if (lines.row(at).value(cOther1).toLongLong() > lines.row(lastAt).value(cOther1).toLongLong())
                    lastAt = at;
            const QVariantList last = lines.row(lastAt);
            QVariantList &line = lines.add();
            line = last;
            NewRows::set(line, cShipMethod, RoundingShipMethod);
            NewRows::set(line, cQuantity, 0.0);
            NewRows::set(line, cDescription, RoundingDescription(tax->Description));
            NewRows::set(line, cTotal, split.Rounding.toDouble());
        }
    }
    if (!lines.isEmpty())
        lines.appendTo(items);
    // The lines carry no pending change.
    if (items->updatesPending() && items->applyUpdates(0) == 0)
        items->commitUpdates();
    // The local engine a surcharge summed its lines in is let go with the build.
    if (FDConnectionLocalSQL->isConnected())
        FDConnectionLocalSQL->close();
}
