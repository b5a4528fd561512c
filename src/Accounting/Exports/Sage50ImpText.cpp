#include "Platform/Data/Dataset/Money.h"
#include "Accounting/Exports/Sage50ImpText.h"

#include "Tickets/Pricing/InvoiceTaxCents.h"

#include <QAction>
#include <QHash>

#include "Accounting/Exports/ExportModule.h"
#include "Database/DMDatabase.h"
#include "Database/Lookups/DMLookupTables.h"
#include "Platform/Data/BatchMove/TextWriter.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Sql/LocalSql.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Data/Dataset/DisplayFormat.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Tickets/Pricing/VdTaxRate.h"
#include "Database/SideSessionWork.h"

namespace Sage50ImpText {

namespace {

const QString PercentFormat = QStringLiteral("#0.00");

QString quoted(const QString &value)
{
    return QLatin1Char('"') + value + QLatin1Char('"');
}

// A value as the message shows it: control characters named, so that a line break is seen.
QString shown(const QString &value)
{
    QString text = value;
    text.replace(QLatin1Char('\r'), QStringLiteral("<CR>")).replace(QLatin1Char('\n'), QStringLiteral("<LF>"));
    return text;
}

} // namespace

QString RemoveEmptyQuotes(const QString &text)
{
    QString result = text;
    return result.replace(QStringLiteral(",\"\""), QStringLiteral(","));
}

QString StripEmptyQuotes(const QString &text)
{
    QString result = text;
    return result.remove(QStringLiteral("\"\""));
}

QString VersionItem()
{
    return QStringLiteral("<Version>\n\"12001\",\"1\"\n</Version>");
}

void AddVersionBlock(QStringList &lines)
{
    lines << QStringLiteral("<Version>") << QStringLiteral("\"12001\",\"1\"") << QStringLiteral("</Version>");
}

void CheckValue(const QString &invoice, const QString &field, const QString &value, const QString &customer)
{
    if (value.contains(QLatin1Char('"')) || value.contains(QLatin1Char('\r')) || value.contains(QLatin1Char('\n'))) {
        const QString whose = customer.isEmpty() ? QStringLiteral("Invoice %1").arg(invoice)
                                                 : QStringLiteral("Invoice %1 of the customer \"%2\"").arg(invoice, shown(customer));
        throw ImpFileError(QStringLiteral("%1: the %2 \"%3\" holds a double quote or a line break, which the Sage 50 "
                                          "import file cannot carry. Mend the record and create the file again.")
                               .arg(whose, field, shown(value)));
    }
}

Record &Record::add(const QString &field, const QString &value)
{
    CheckValue(m_invoice, field, value, m_customer);
    m_fields << quoted(value);
    return *this;
}

void DefineTaxTable(Data::MemTable *table, bool withType)
{
    table->close();
    table->clearFieldDefs();
    table->addFieldDef(QStringLiteral("Name"), Data::FieldType::String, 20);
    table->addFieldDef(QStringLiteral("Included"), Data::FieldType::Integer);
    table->addFieldDef(QStringLiteral("Refundable"), Data::FieldType::Integer);
    if (withType)
        table->addFieldDef(QStringLiteral("Type"), Data::FieldType::Integer);
    table->addFieldDef(QStringLiteral("Rate"), Data::FieldType::Float);
    table->addFieldDef(QStringLiteral("Amount"), Data::FieldType::Float);
    table->createDataSet();
    if (!DMLookupTables)
        return;
    constexpr int RefundableBit = 1;
    for (int i = 0; i < int(DMLookupTables->TaxRateList.size()); ++i) {
        const TVdTaxRate *rate = DMLookupTables->GetTaxRate(i);
        const int refundable = (rate->Tag & RefundableBit) ? 1 : 0;
        if (withType)
            table->appendRecord({rate->TaxID(), 0, refundable, rate->TaxType, rate->Rate, QVariant()});
        else
            table->appendRecord({rate->TaxID(), 0, refundable, rate->Rate, QVariant()});
    }
}

void ResetTaxAmounts(Data::MemTable *table)
{
    Data::Field *amount = table->fieldByName(QStringLiteral("Amount"));
    for (table->first(); !table->eof(); table->next()) {
        table->edit();
        amount->setValue(0.0);
        table->post();
    }
}

bool NamesTax(const QString &taxesPayable, const QString &name)
{
    return !name.isEmpty() && taxesPayable.contains(name, Qt::CaseSensitive);
}

Data::Decimal Cents(const Data::Decimal &value)
{
    return Data::RoundedMoney(value);
}

QString Number(const QString &format, double value, const NumberRules &rules)
{
    return Data::FormatFloat(format, value, rules.decimalSeparator);
}

QString Number(const QString &format, const Data::Decimal &value, const NumberRules &rules)
{
    return Data::FormatFloat(format, value.toDouble(), rules.decimalSeparator);
}

namespace {

struct TaxColumns {
    explicit TaxColumns(Data::MemTable *taxes)
        : name(taxes->fieldByName(QStringLiteral("Name"))), included(taxes->fieldByName(QStringLiteral("Included"))),
          refundable(taxes->fieldByName(QStringLiteral("Refundable"))), type(taxes->findField(QStringLiteral("Type"))),
          rate(taxes->fieldByName(QStringLiteral("Rate"))), amount(taxes->fieldByName(QStringLiteral("Amount")))
    {
    }
    Data::Field *name, *included, *refundable, *type, *rate, *amount;
};

QString taxGroup(const TaxColumns &c, const Data::Decimal &percent, const Data::Decimal &tax, const NumberRules &rules, const QString &invoice)
{
    Record group(invoice);
    group.add(QStringLiteral("tax Name"), c.name->asString())
        .add(QStringLiteral("Included"), QString::number(c.included->asInteger()))
        .add(QStringLiteral("Refundable"), QString::number(c.refundable->asInteger()))
        .add(QStringLiteral("rate"), Number(PercentFormat, percent, rules))
        .add(QStringLiteral("tax"), Number(PercentFormat, tax, rules));
    return QLatin1Char(',') + group.text();
}

Data::Decimal percentOf(const TaxColumns &c, const NumberRules &rules)
{
    return Cents(Data::Decimal::fromDouble(c.rate->asFloat()) * 100);
}

} // namespace

TaxShares SpreadBlockTaxes(Data::MemTable *taxes, const std::vector<TaxedAmount> &lines, const NumberRules &rules)
{
    const TaxColumns c(taxes);
    TaxShares shares;
    std::size_t place = 0;
    for (taxes->first(); !taxes->eof(); taxes->next(), ++place) {
        if (rules.typeZeroOnly && c.type && c.type->asInteger() != 0)
            continue;
        QList<Data::Decimal> amounts;
        for (const TaxedAmount &line : lines)
            if (NamesTax(line.TaxesPayable, c.name->asString()))
                amounts << line.Amount;
        const InvoiceTaxCents::Split split = InvoiceTaxCents::SplitTax(Data::Decimal::fromDouble(c.rate->asFloat()), amounts);
        shares.Lines[place] = std::deque<Data::Decimal>(split.Lines.begin(), split.Lines.end());
        shares.Rounding[place] = split.Rounding;
    }
    return shares;
}

QString LineTaxGroups(Data::MemTable *taxes, TaxShares &shares, const QString &taxesPayable, const NumberRules &rules,
                      const QString &invoice)
{
    const TaxColumns c(taxes);
    QString text;
    std::size_t place = 0;
    for (taxes->first(); !taxes->eof(); taxes->next(), ++place) {
        if (rules.typeZeroOnly && c.type && c.type->asInteger() != 0)
            continue;
        if (!NamesTax(taxesPayable, c.name->asString()))
            continue;
        std::deque<Data::Decimal> &left = shares.Lines[place];
        // A line the spread did not see is a fault of the caller, not a tax of 0.
        if (left.empty())
            throw ImpFileError(QStringLiteral("Invoice %1: the %2 of a line was not worked out.").arg(invoice, c.name->asString()));
        const Data::Decimal tax = left.front();
        left.pop_front();
        text += taxGroup(c, percentOf(c, rules), tax, rules, invoice);
        taxes->edit();
        c.amount->setValue((Data::Decimal::fromVariant(c.amount->value()) + tax).toDouble());
        taxes->post();
    }
    return text;
}

std::vector<TaxRounding> RoundingTaxGroups(Data::MemTable *taxes, const TaxShares &shares, const NumberRules &rules, const QString &invoice)
{
    const TaxColumns c(taxes);
    std::vector<TaxRounding> roundings;
    std::size_t place = 0;
    for (taxes->first(); !taxes->eof(); taxes->next(), ++place) {
        const auto rounding = shares.Rounding.find(place);
        if (rounding == shares.Rounding.end() || rounding->second.isZero())
            continue;
        roundings.push_back({c.name->asString(), taxGroup(c, percentOf(c, rules), rounding->second, rules, invoice)});
        taxes->edit();
        c.amount->setValue((Data::Decimal::fromVariant(c.amount->value()) + rounding->second).toDouble());
        taxes->post();
    }
    return roundings;
}

QString ChargedTaxGroups(Data::MemTable *taxes, const std::map<std::size_t, Data::Decimal> &charged, const NumberRules &rules,
                         const QString &invoice)
{
    const TaxColumns c(taxes);
    QString text;
    std::size_t place = 0;
    for (taxes->first(); !taxes->eof(); taxes->next(), ++place) {
        const auto tax = charged.find(place);
        if (tax == charged.end())
            continue;
        text += taxGroup(c, percentOf(c, rules), tax->second, rules, invoice);
        taxes->edit();
        c.amount->setValue((Data::Decimal::fromVariant(c.amount->value()) + tax->second).toDouble());
        taxes->post();
    }
    return text;
}

QString SummaryTaxGroups(Data::MemTable *taxes, const NumberRules &rules, const QString &invoice)
{
    const TaxColumns c(taxes);
    QString text;
    for (taxes->first(); !taxes->eof(); taxes->next())
        text += taxGroup(c, percentOf(c, rules), Data::Decimal::fromVariant(c.amount->value()), rules, invoice);
    return text;
}

Data::Decimal TaxTotal(Data::MemTable *taxes)
{
    const Data::Field *amount = taxes->fieldByName(QStringLiteral("Amount"));
    Data::Decimal total;
    for (int row = 0; row < taxes->recordCount(); ++row)
        total += Data::Decimal::fromVariant(taxes->valueAt(row, amount));
    return total;
}

void CheckOneRowPerInvoice(Data::Dataset *table)
{
    const Data::Field *invoiceNo = table->fieldByName(QStringLiteral("Invoice No"));
    QHash<QString, int> firstRow;
    for (int row = 0; row < table->recordCount(); ++row) {
        const QString invoice = table->valueAt(row, invoiceNo).toString();
        const auto seen = firstRow.constFind(invoice);
        if (seen == firstRow.constEnd()) {
            firstRow.insert(invoice, row);
            continue;
        }
        for (const Data::Field *field : table->fields()) {
            const QString first = table->valueAt(*seen, field).toString();
            const QString other = table->valueAt(row, field).toString();
            if (field != invoiceNo && first != other)
                throw ImpFileError(QStringLiteral("Invoice %1: its tickets differ in %2 (\"%3\" and \"%4\"), so the Sage 50 import file "
                                                  "would carry the invoice more than once. Mend the tickets and create the file again.")
                                       .arg(invoice, field->fieldName(), shown(first), shown(other)));
        }
    }
}

const QString InvoiceLinesStatement = QStringLiteral(
    "SELECT\n"
    "ticket_number, \"Order No\", \"Invoice No\", \"Item Number\", Quantity, Price, Amount, taxes_payable\n"
    "FROM\n%1\n"
    "ORDER BY ticket_number");
const QString LeviedLinesStatement = QStringLiteral(
    "SELECT\n"
    "ticket_number, \"Order No\", \"Invoice No\", \"Item Number\", Quantity, Price, Amount, taxes_payable, line_kind, "
    "\"Net Quantity\"\n"
    "FROM\n%1\n"
    "ORDER BY ticket_number, line_kind");
const QString SaleLinesStatement = QStringLiteral(
    "SELECT\n"
    "ticket_number, \"Order No\", \"Invoice No\", \"Item Number\", Quantity, Price, Amount, taxes_payable, \"Item Qty\", "
    "\"Item Tare\"\n"
    "FROM\n%1\n"
    "ORDER BY ticket_number, \"Line No\"");
QString OrderLinesStatement(Data::Dataset *lines)
{
    // Lines that say their unit sum only within it: tonnes and short tons, or tons and pieces of
    // one item, add up to no quantity. A site's own script without the column sums as before.
    const QString unit = lines->findField(QStringLiteral("Unit")) ? QStringLiteral(", \"Unit\"") : QString();
    return QStringLiteral("SELECT\n"
                          "\"Invoice No\", \"Item Number\", SUM(Quantity) Quantity, Price, SUM(Amount) Amount, taxes_payable")
        + unit + QStringLiteral("\nFROM\n%1\nGROUP BY \"Invoice No\", \"Item Number\", Price, taxes_payable") + unit;
}

std::vector<LineRow> LineRows(Data::Dataset *table)
{
    const Data::Field *ticket = table->findField(QStringLiteral("ticket_number"));
    const Data::Field *item = table->fieldByName(QStringLiteral("Item Number"));
    const Data::Field *quantity = table->fieldByName(QStringLiteral("Quantity"));
    const Data::Field *price = table->fieldByName(QStringLiteral("Price"));
    const Data::Field *amount = table->fieldByName(QStringLiteral("Amount"));
    const Data::Field *taxes = table->fieldByName(QStringLiteral("taxes_payable"));
    const Data::Field *kind = table->findField(QStringLiteral("line_kind"));
    const Data::Field *net = table->findField(QStringLiteral("Net Quantity"));
    const Data::Field *itemQty = table->findField(QStringLiteral("Item Qty"));
    const Data::Field *itemTare = table->findField(QStringLiteral("Item Tare"));
    std::vector<LineRow> rows;
    for (int row = 0; row < table->recordCount(); ++row) {
        LineRow line;
        line.Ticket = ticket ? table->valueAt(row, ticket).toLongLong() : 0;
        line.ItemNumber = table->valueAt(row, item).toString();
        line.Quantity = table->valueAt(row, quantity);
        line.Price = table->valueAt(row, price);
        line.Amount = table->valueAt(row, amount);
        line.TaxesPayable = table->valueAt(row, taxes).toString();
        line.Kind = kind ? table->valueAt(row, kind).toInt() : 0;
        line.NetQuantity = net ? table->valueAt(row, net) : line.Quantity;
        line.ItemQty = itemQty ? table->valueAt(row, itemQty) : line.Quantity;
        line.ItemTare = itemTare ? table->valueAt(row, itemTare) : QVariant();
        rows.push_back(line);
    }
    return rows;
}

Data::Query *NewLineQuery(QObject *owner, const char *name)
{
    auto *query = new Data::Query(owner);
    query->setObjectName(QLatin1String(name));
    if (Data::Connection *connection = WorkConnection())
        query->setConnection(connection);
    query->updateOptions().enableInsert = false;
    query->updateOptions().enableUpdate = false;
    query->updateOptions().enableDelete = false;
    query->setIndexFieldNames(QStringLiteral("Invoice No"));
    return query;
}

Data::MemTable *NewMemTable(QObject *owner, const char *name)
{
    auto *table = new Data::MemTable(owner);
    table->setObjectName(QLatin1String(name));
    table->setFiltered(true);
    return table;
}

void FillFromLocalSql(Data::Connection *local, Data::Dataset *opened, const QStringList &statements, const QList<Data::MemTable *> &targets)
{
    local->setDriverName(QStringLiteral("SQLite"));
    if (!local->isConnected())
        local->open();
    Data::LocalSql engine(local);
    engine.addDataSet(opened);
    Data::Query statement;
    statement.setConnection(local);
    for (int i = 0; i < statements.size(); ++i) {
        statement.setSql(statements[i].arg(opened->objectName()));
        statement.open();
        targets[i]->copyDataSet(&statement, Data::MemTable::CopyStructure | Data::MemTable::CopyData | Data::MemTable::CopyCalcFields |
                                                Data::MemTable::CopyRestart | Data::MemTable::CopyAppend);
        statement.close();
        targets[i]->open();
    }
}

Data::BatchMoveTextWriter *KeptTextWriter(TExportModule *module)
{
    auto *writer = new Data::BatchMoveTextWriter(module);
    writer->setObjectName(QStringLiteral("FDBatchMoveTextWriter1"));
    TExportModule::UseRegionalSettings(writer);
    module->KeepTextWriter(writer);
    return writer;
}

Data::MemTable *KeptStagingTable(TExportModule *module)
{
    auto *table = new Data::MemTable(module);
    table->setObjectName(QStringLiteral("FDMemTable1"));
    module->KeepIndexFieldNames(table);
    return table;
}

QString InvoiceFilter(const QString &invoiceNo)
{
    QString value = invoiceNo;
    value.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QStringLiteral("[Invoice No] = '%1'").arg(value);
}

QString DateText(const QDate &date)
{
    return date.toString(QStringLiteral("MM-dd-yyyy"));
}

} // namespace Sage50ImpText
