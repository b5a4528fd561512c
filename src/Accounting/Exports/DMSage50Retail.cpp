/*
 * Turns the posted retail sale lines of an invoice range into a Sage 50 import text, as sales
 * invoices or as sales orders. Write drives both: it fixes the date text, opens one query, and the
 * matching after-open handler copies the rows into m_saleLines and regroups them with local SQL
 * into customer, invoice and line tables. It then walks the customer rows and has AddBlock append
 * one block per invoice to a list of lines, which reaches the disk in a single write at the end.
 * The tax table is shared by the blocks and reset for each, and taxes are carried as amounts keyed
 * by a rate's place in m_rates.
 */
#include "Accounting/Exports/DMSage50Retail.h"

#include <QAction>
#include <QLocale>

#include "Accounting/Exports/Sage50ImpText.h"
#include "Accounting/SaleLineRates.h"
#include "Database/DMDatabase.h"
#include "Database/Helpers/Dbhelpers.h"
#include "Database/EngineFacts.h"
#include "Database/Lookups/DMLookupTables.h"
#include "Platform/Data/BatchMove/TextWriter.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Data/Sql/Params.h"
#include "Platform/Data/Sql/Query.h"
#include "Tickets/Pricing/SaleLineTaxes.h"

using namespace Sage50ImpText;

namespace {

const QString ModuleFolder = QStringLiteral("DMSage50Retail");
const QString QuantityFormat = QStringLiteral("#0.0000");
const QString PriceFormat = QStringLiteral("#0.0000");
const QString AmountFormat = QStringLiteral("#0.00");
// A two-digit year lies within this many years of today, as the Windows date conversion reads it.
constexpr int TwoDigitYearWindow = 50;

// The retail file: the locale's decimal separator. Each line's taxes are those
// the counter charged the sale line (SaleLineTaxes), one tax group per tax the line names.
NumberRules rules()
{
    // Number texts follow the default locale, so 12.5 has a comma where the locale uses one. A
    // locale that gives no separator falls back to a point.
    const QString point = QLocale().decimalPoint();
    return {point.isEmpty() ? QLatin1Char('.') : point.front(), false};
}

// The %1 takes the table to read from. The invoice number is among the distinct columns, so a
// customer with three invoices gives three rows, one for each block.
const QString CustomersStatement = QStringLiteral(
    "SELECT DISTINCT\n"
    "Customer, \"Invoice No\", OneTimeFlag, \"Contact Name\", \"Street 1\", \"Street 2\",\n"
    "City, Province, Country, \"Phone 1\", \"Phone 2\", Fax, Email\n"
    "FROM\n%1");
// Nothing is aggregated here: the grouping only folds an invoice's sale lines into one row. "Order
// No" is grouped too, so lines of one invoice with different order numbers would give more than
// one row.
const QString InvoiceFileInvoicesStatement = QStringLiteral(
    "SELECT\n"
    "\"Order No\", \"Invoice No\", \"Entry Date\", \"Paid by Type\", \"Paid by Source\"\n"
    "FROM\n%1\n"
    "GROUP BY \"Order No\", \"Invoice No\", \"Entry Date\", \"Paid by Type\", \"Paid by Source\"");
const QString OrderFileInvoicesStatement = QStringLiteral(
    "SELECT\n"
    "\"Invoice No\", \"Entry Date\", \"Paid by Type\", \"Paid by Source\"\n"
    "FROM\n%1\n"
    "GROUP BY \"Invoice No\", \"Entry Date\", \"Paid by Type\", \"Paid by Source\"");

// The charges of a sale line by the place of each rate in the list.
std::map<std::size_t, Data::Decimal> ChargesOf(const std::vector<SaleLineTaxes::Rate> &rates, const SaleLineTaxes::Line &line)
{
    // Two charges under the same rate add up, 0.30 and 0.20 giving 0.50. A rate that charged
    // nothing has no entry, so a missing place means no tax.
    std::map<std::size_t, Data::Decimal> charged;
    for (const SaleLineTaxes::Charge &charge : SaleLineTaxes::Charges(rates, line))
        charged[charge.RateIndex] += charge.Amount;
    return charged;
}

SaleLineTaxes::Line SaleLineOf(const LineRow &row)
{
    return {row.TaxesPayable, Data::Decimal::fromVariant(row.Amount), Data::Decimal::fromVariant(row.ItemQty),
            Data::Decimal::fromVariant(row.ItemTare)};
}

// One value of the columns an order line is grouped by, as text that keeps a null apart from an
// empty text and reads a number alike whatever type the engine gave it.
QString KeyPart(const QVariant &value, bool number)
{
    // A control character stands for null, so a null unit and an empty unit form different groups.
    if (value.isNull())
        return QStringLiteral("\x01");
    // Seventeen significant digits tell any two doubles apart, and going through a double makes a
    // price held as the text "2.50" and one held as the number 2.5 both read "2.5".
    return number ? QString::number(value.toDouble(), 'g', 17) : value.toString();
}

// The group of an order line: invoice, item, price and taxes, as the order statement groups.
QString OrderKey(Data::Dataset *rows, int row)
{
    // The key is built both from the raw sale lines and from the grouped order lines, and the two
    // must match exactly. A column added to the order statement's grouping has to be added here as
    // well.
    QStringList parts;
    for (const char *name : {"Invoice No", "Item Number", "Price", "taxes_payable", "Unit"}) {
        // The unit keys an order line where the lines carry one, as the order statement sums them.
        const Data::Field *field = qstrcmp(name, "Unit") == 0 ? rows->findField(QLatin1String(name)) : rows->fieldByName(QLatin1String(name));
        if (field)
            parts << KeyPart(rows->valueAt(row, field), qstrcmp(name, "Price") == 0);
    }
    // The separator keeps neighbouring values from running together: item "A1" with price 2 would
    // otherwise equal item "A" with price 12.
    return parts.join(QChar(0x1f));
}

// All three columns must be present for the invoice file to use SaleLinesStatement; with one
// missing it falls back to InvoiceLinesStatement.
bool GivesSaleQuantities(Data::Dataset *query)
{
    return query->findField(QStringLiteral("Item Qty")) && query->findField(QStringLiteral("Item Tare")) &&
           query->findField(QStringLiteral("Line No"));
}

} // namespace

// Reads the text in the locale's short date format, ignoring blanks around it. Text that does not
// fit, an empty one included, throws instead of yielding an invalid date.
QDate ReadShortDate(const QString &text)
{
    const QLocale locale;
    const QString format = ShortDateFormatOf(locale);
    QDate date = locale.toDate(text.trimmed(), format);
    if (!date.isValid())
        throw VdError(QStringLiteral("'%1' is not a valid date").arg(text));
    // Qt reads "yy" as 19yy; the year ending in those digits within the window around today is meant.
    if (format.count(QLatin1Char('y')) <= 2) {
        // Worked through for a current year of 2030: base is 1980 and its century 1900. "85"
        // becomes 1985 and stays; "79" becomes 1979, lies below base and moves to 2079. The result
        // is thus always between base and base + 99.
        const int base = QDate::currentDate().year() - TwoDigitYearWindow;
        int year = base / 100 * 100 + date.year() % 100;
        if (year < base)
            year += 100;
        date = QDate(year, date.month(), date.day());
        if (!date.isValid())
            throw VdError(QStringLiteral("'%1' is not a valid date").arg(text));
    }
    return date;
}

TDMSage50Retail::TDMSage50Retail(QObject *owner) : TExportModule(owner, QStringLiteral("DMSage50Retail"), SettingsFolder::FollowSwitch)
{
    QueryInvoiceMaterial = NewLineQuery(this, "QueryInvoiceMaterial");
    DataSourceInvoiceMaterial = new Data::DataSource(QueryInvoiceMaterial, this);
    DataSourceInvoiceMaterial->setObjectName(QStringLiteral("DataSourceInvoiceMaterial"));
    FDConnectionLocalSQL = new Data::Connection(this);
    FDConnectionLocalSQL->setObjectName(QStringLiteral("FDConnectionLocalSQL"));
    FDConnectionLocalSQL->setDriverName(QStringLiteral("SQLite"));
    FDConnectionLocalSQL->setLoginPrompt(false);
    FDMemTableCustomer = NewMemTable(this, "FDMemTableCustomer");
    FDMemTableInvoice = NewMemTable(this, "FDMemTableInvoice");
    FDMemTableInvoiceMaterial = NewMemTable(this, "FDMemTableInvoiceMaterial");
    FDMemTableTaxTotal = new Data::MemTable(this);
    FDMemTableTaxTotal->setObjectName(QStringLiteral("FDMemTableTaxTotal"));
    // Holds a copy of the query's rows under the query's own object name. RunStatements fills it,
    // and the local SQL and the order charges both read from it.
    m_saleLines = new Data::MemTable(this);
    m_saleLines->setObjectName(QueryInvoiceMaterial->objectName());

    FDBatchMoveTextWriter1 = KeptTextWriter(this);
    FDMemTable1 = KeptStagingTable(this);
    RestoreSettings();

    LoadQuerySQL(ModuleFolder, QueryInvoiceMaterial);
    DefineTaxTable(FDMemTableTaxTotal, false);
    // The rates of the tax rows, in the same order.
    if (DMLookupTables)
        m_rates = DMLookupTables->GetSaleTaxRates();
}

TDMSage50Retail::~TDMSage50Retail()
{
    // Counterpart of RestoreSettings in the constructor.
    StoreSettings();
}

void TDMSage50Retail::AssignQueryInputs(Data::Query *query)
{
    RequireIdentifierMacro(query, QStringLiteral("table_name"), TableName);
    SetIdentifierMacro(query, QStringLiteral("table_name_item"), TableName + QStringLiteral("_item"));
    // The date goes into the statement as raw text, so Write first parses InvoiceDateText and
    // rewrites it with DateText. Keep that order when calling this from elsewhere.
    RequireRawMacro(query, QStringLiteral("invoice_date"), InvoiceDateText);
    RequireIntegerParam(query, QStringLiteral("invoice_number_first"), InvoiceNumberFirst);
    RequireIntegerParam(query, QStringLiteral("invoice_number_last"), InvoiceNumberLast);
}

void TDMSage50Retail::RunStatements(const QStringList &statements)
{
    // The copy has to be filled first, because the statements select from it. Statements and
    // target tables pair up by position: customers, invoices, then lines.
    SaleLineRates::Fill(QueryInvoiceMaterial, m_saleLines, QStringLiteral("Price"));
    FillFromLocalSql(FDConnectionLocalSQL, m_saleLines, statements, {FDMemTableCustomer, FDMemTableInvoice, FDMemTableInvoiceMaterial});
}

void TDMSage50Retail::InvoiceMaterialAfterOpen(Data::Dataset *)
{
    RunStatements({CustomersStatement, InvoiceFileInvoicesStatement,
                   GivesSaleQuantities(QueryInvoiceMaterial) ? SaleLinesStatement : InvoiceLinesStatement});
}

void TDMSage50Retail::OrderMaterialAfterOpen(Data::Dataset *)
{
    RunStatements({CustomersStatement, OrderFileInvoicesStatement, OrderLinesStatement(QueryInvoiceMaterial)});
    // An order line sums sale lines: its taxes are the sums of theirs, each charged on its own.
    m_orderCharges.clear();
    Data::Dataset *rows = m_saleLines;
    // LineRows must give one entry per row of the table in the same order, since the same index is
    // used for the sale's values and for its key.
    const std::vector<LineRow> sales = LineRows(rows);
    for (int row = 0; row < int(sales.size()); ++row)
        for (const auto &[place, amount] : ChargesOf(m_rates, SaleLineOf(sales[std::size_t(row)])))
            m_orderCharges[OrderKey(rows, row)][place] += amount;
}

// The order of the names is the order of the fields in the line. The invoice number is handed to
// the record but is not one of its fields.
QString BuildRetailCustomerLine(Data::Dataset *customers)
{
    const QString invoice = customers->fieldByName(QStringLiteral("Invoice No"))->asString();
    Record record(invoice, customers->fieldByName(QStringLiteral("Customer"))->asString());
    for (const char *name : {"Customer", "OneTimeFlag", "Contact Name", "Street 1", "Street 2", "City", "Province", "Country", "Phone 1",
                             "Phone 2", "Fax", "Email"})
        record.add(QLatin1String(name), customers->fieldByName(QLatin1String(name))->asString());
    return RemoveEmptyQuotes(record.text());
}

// Appends opening tag, customer line, header, item lines and closing tag. The item lines are built
// first in a separate list, because the header before them carries their count and total. The
// caller must already have filtered FDMemTableInvoice to this invoice and found a row there.
void TDMSage50Retail::AddBlock(Build build, QStringList &file, const QString &customerLine, const QString &invoiceNo)
{
    const NumberRules numbers = rules();
    const bool invoiceFile = build == Build::Invoice;
    file << (invoiceFile ? QStringLiteral("<SalInvoice>") : QStringLiteral("<SalOrder>")) << customerLine;
    FDMemTableInvoiceMaterial->setFilter(InvoiceFilter(invoiceNo));
    FDMemTableInvoiceMaterial->setFiltered(true);
    // The tax table still holds the previous invoice's amounts, which would otherwise run into
    // this block's tax groups.
    ResetTaxAmounts(FDMemTableTaxTotal);

    QStringList block;
    Data::Decimal total;
    const std::vector<LineRow> rows = LineRows(FDMemTableInvoiceMaterial);
    for (int index = 0; index < int(rows.size()); ++index) {
        const LineRow &row = rows[std::size_t(index)];
        const Data::Decimal amount = Data::Decimal::fromVariant(row.Amount);
        // Sums the unformatted amounts before tax: lines of 10.00 and 5.50 give a total of 15.50,
        // whatever taxes they carry.
        total += amount;
        Record line(invoiceNo);
        line.add(QStringLiteral("Item Number"), row.ItemNumber)
            .add(QStringLiteral("Quantity"), Number(QuantityFormat, row.Quantity.toDouble(), numbers))
            .add(QStringLiteral("Price"), Number(PriceFormat, row.Price.toDouble(), numbers))
            .add(QStringLiteral("Amount"), Number(AmountFormat, row.Amount.toDouble(), numbers));
        // An invoice line is a single sale line and is charged here. An order line may stand for
        // several, so it takes the sums collected in OrderMaterialAfterOpen; a key not found there
        // gives an empty map. The index counts rows of the filtered table, so the filter must not
        // change during this loop.
        const std::map<std::size_t, Data::Decimal> charged =
            invoiceFile ? ChargesOf(m_rates, SaleLineOf(row)) : m_orderCharges.value(OrderKey(FDMemTableInvoiceMaterial, index));
        const QString text = line.text() + ChargedTaxGroups(FDMemTableTaxTotal, charged, numbers, invoiceNo);
        // Invoice and order lines go through different clean-up functions, and the two are not
        // interchangeable.
        block << (invoiceFile ? StripEmptyQuotes(text) : RemoveEmptyQuotes(text));
    }

    // Puts the table on the invoice's row, from which the payment fields are read below.
    FDMemTableInvoice->first();
    const QString date = InvoiceDateTextOf(invoiceNo);
    Record header(invoiceNo);
    // Fields come out in the order they are added. The count covers item lines only, so a block
    // with three items says 3 despite its customer line and header.
    header.add(QStringLiteral("line count"), QString::number(block.size())).add(QStringLiteral("Invoice No"), invoiceNo);
    if (invoiceFile) {
        header.add(QStringLiteral("Invoice No"), invoiceNo)
            .add(QStringLiteral("invoice date"), date)
            .add(QStringLiteral("Paid by Type"), FDMemTableInvoice->fieldByName(QStringLiteral("Paid by Type"))->asString())
            .add(QStringLiteral("Paid by Source"), FDMemTableInvoice->fieldByName(QStringLiteral("Paid by Source"))->asString())
            .add(QStringLiteral("total"), Number(AmountFormat, total, numbers))
            .add(QStringLiteral("total"), QStringLiteral("0.00"));
        file << StripEmptyQuotes(header.text());
    } else {
        header.add(QStringLiteral("invoice date"), date)
            .add(QStringLiteral("invoice date"), date)
            .add(QStringLiteral("total"), Number(AmountFormat, total, numbers))
            .add(QStringLiteral("total"), QStringLiteral("0.00"));
        // Only the order header ends with tax totals. They come from the tax table, so this has to
        // follow the loop over the items.
        file << StripEmptyQuotes(header.text() + SummaryTaxGroups(FDMemTableTaxTotal, numbers, invoiceNo));
    }
    file << block << (invoiceFile ? QStringLiteral("</SalInvoice>") : QStringLiteral("</SalOrder>"));
}

// Prefers the date recorded for this invoice, so invoices of one file can bear different dates.
// The date entered for the run serves when no valid one is found.
QString TDMSage50Retail::InvoiceDateTextOf(const QString &invoiceNo) const
{
    const QDate date = InvoiceDateRuns::DateOf(m_invoiceDates, invoiceNo.toInt());
    return date.isValid() ? DateText(date) : InvoiceDateText;
}

void TDMSage50Retail::Write(Build build)
{
    // Replaces the caller's text, and throws on an unreadable date before any query has run.
    InvoiceDateText = DateText(ReadShortDate(InvoiceDateText));
    // Must be read before the blocks are built, since InvoiceDateTextOf looks each invoice up
    // here.
    m_invoiceDates = InvoiceDateRuns::Read(TableName, InvoiceNumberFirst, InvoiceNumberLast);
    AssignQueryInputs(QueryInvoiceMaterial);
    // The handler runs right after the query opens, as its after-open handler would.
    QueryInvoiceMaterial->close();
    // Closing first makes the open run again with the table name, date and range just assigned,
    // instead of keeping rows of an earlier run.
    QueryInvoiceMaterial->open();
    build == Build::Invoice ? InvoiceMaterialAfterOpen(QueryInvoiceMaterial) : OrderMaterialAfterOpen(QueryInvoiceMaterial);
    // An invoice whose sale lines disagree in a grouped column, such as the contact name or
    // payment type, comes out as two rows. This is checked before the loop, which would write a
    // block for each customer row.
    CheckOneRowPerInvoice(FDMemTableCustomer);
    CheckOneRowPerInvoice(FDMemTableInvoice);

    QStringList file;
    AddVersionBlock(file);
    int blocks = 0;
    for (FDMemTableCustomer->first(); !FDMemTableCustomer->eof(); FDMemTableCustomer->next()) {
        const QString invoiceNo = FDMemTableCustomer->fieldByName(QStringLiteral("Invoice No"))->asString();
        // The filter stays set for AddBlock, which reads the header's payment fields through it. A
        // customer row without an invoice row is passed over and not counted.
        FDMemTableInvoice->setFilter(InvoiceFilter(invoiceNo));
        FDMemTableInvoice->setFiltered(true);
        if (!FDMemTableInvoice->isEmpty()) {
            AddBlock(build, file, BuildRetailCustomerLine(FDMemTableCustomer), invoiceNo);
            ++blocks;
        }
    }

    // A file of version lines alone would import as nothing and look like a run that was
    // exported: the clerk is told instead, and no file is written.
    if (blocks == 0) {
        NothingToWrite = true;
        // Clears the name so that it does not point to a file this run never wrote.
        FileName.clear();
        ShowCreated(QStringLiteral("Invoices %1 to %2 have no retail sale lines, so no Sage 50 import file was written.")
                        .arg(InvoiceNumberFirst)
                        .arg(InvoiceNumberLast));
        return;
    }
    // An empty description stays empty, and the folder is joined as plain text: a folder ending
    // in "/" gives "//", an empty one a path from the root.
    if (FileName.isEmpty())
        FileName = JoinFolder(FolderName, InvoiceFileName(build == Build::Invoice ? QStringLiteral("%s Sales Invoice %ld to %ld.imp")
                                                                                  : QStringLiteral("%s Sales Order %ld to %ld.imp")));
    // Every line, the last included, ends in CR LF. Nothing touches the disk before this point, so
    // an exception while building leaves no partial file.
    WriteWholeFile(FileName, Encode(file.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"), FDBatchMoveTextWriter1->encoding()));
}

// Differs from the order file only in the Build value, which selects the statements, the source of
// the charges, the tags, the header fields and the file name.
void TDMSage50Retail::CreateSalesInvoiceFile()
{
    Write(Build::Invoice);
}

void TDMSage50Retail::CreateSalesOrderFile()
{
    Write(Build::Order);
}
