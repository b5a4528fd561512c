/*
 * Builds a Sage 50 import text file of sales invoices or sales orders. OpenQueries binds the table
 * and range, opens the material and freight queries and has AfterOpen regroup their rows through a
 * local SQLite connection into memory tables of customers, invoices and lines. Create then walks
 * the customers and, for each invoice, filters those tables, spreads the taxes over the lines and
 * adds a block of text to a list, which WriteFile encodes and writes at the end. The filters and
 * the tax table are shared by all blocks and set anew for each, so blocks must be built one after
 * another.
 */
#include "Accounting/Exports/DMSage50.h"

#include <QAction>
#include <QLocale>
#include <QSet>
#include <map>
#include <memory>

#include "Accounting/Exports/Sage50ImpText.h"
#include "Database/DMDatabase.h"
#include "Database/Helpers/Dbhelpers.h"
#include "Platform/Data/BatchMove/TextWriter.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Data/Sql/Params.h"
#include "Platform/Data/Sql/Query.h"

using namespace Sage50ImpText;

namespace {

const QString ModuleFolder = QStringLiteral("DMSage50");
const QString TotalFormat = QStringLiteral("#0.00");
// The Type value of taxes charged on a ticket's net quantity. AddTaxByWeightLines turns them into
// lines of their own.
constexpr int TaxTypeNetWeight = 1;

// The wholesale file: "." whatever the locale, taxes on the invoice amount only.
const NumberRules Rules{QLatin1Char('.'), true};

// DISTINCT folds an invoice's rows into one customer row only while they agree in every column
// here. Two phone numbers on one invoice would give two rows, which CheckInvoices looks for.
const QString CustomersStatement = QStringLiteral(
    "SELECT DISTINCT\n"
    "Customer, \"Invoice No\", OneTimeFlag, \"Contact Name\", \"Street 1\", \"Street 2\",\n"
    "City, Province, \"Postal Code\", Country, \"Phone 1\", \"Phone 2\", Fax, Email\n"
    "FROM\n%1");
// Grouped for the same reason: an invoice whose rows differ in entry date or payment comes out as
// more than one row.
const QString InvoicesStatement = QStringLiteral(
    "SELECT\n"
    "\"Invoice No\", \"Entry Date\", \"Paid by Type\", \"Paid by Source\"\n"
    "FROM\n%1\n"
    "GROUP BY \"Invoice No\", \"Entry Date\", \"Paid by Type\", \"Paid by Source\"");

} // namespace

TDMSage50::TDMSage50(QObject *owner) : TExportModule(owner, QStringLiteral("DMSage50"), SettingsFolder::Default)
{
    QueryInvoiceMaterial = NewLineQuery(this, "QueryInvoiceMaterial");
    QueryInvoiceFreight = NewLineQuery(this, "QueryInvoiceFreight");
    DataSourceInvoiceMaterial = new Data::DataSource(QueryInvoiceMaterial, this);
    DataSourceInvoiceMaterial->setObjectName(QStringLiteral("DataSourceInvoiceMaterial"));
    DataSourceInvoiceFreight = new Data::DataSource(QueryInvoiceFreight, this);
    DataSourceInvoiceFreight->setObjectName(QStringLiteral("DataSourceInvoiceFreight"));
    FDConnectionLocalSQL = new Data::Connection(this);
    FDConnectionLocalSQL->setObjectName(QStringLiteral("FDConnectionLocalSQL"));
    FDConnectionLocalSQL->setDriverName(QStringLiteral("SQLite"));
    FDConnectionLocalSQL->setLoginPrompt(false);
    FDMemTableDistinctCustomers = NewMemTable(this, "FDMemTableDistinctCustomers");
    FDMemTableInvoice = NewMemTable(this, "FDMemTableInvoice");
    FDMemTableInvoiceMaterial = NewMemTable(this, "FDMemTableInvoiceMaterial");
    FDMemTableInvoiceFreight = NewMemTable(this, "FDMemTableInvoiceFreight");
    FDMemTableTaxTotal = new Data::MemTable(this);
    FDMemTableTaxTotal->setObjectName(QStringLiteral("FDMemTableTaxTotal"));
    // Midnight matters here: OpenQueries adds a time of day to the dates only when the time is not
    // 00:00.
    InvoiceDate = QDateTime(QDate(1899, 12, 30), QTime(0, 0));

    // WriteFile takes the text encoding from this writer; the rows themselves are joined and
    // written without it.
    FDBatchMoveTextWriter1 = KeptTextWriter(this);
    FDMemTable1 = KeptStagingTable(this);
    RestoreSettings();

    LoadQuerySQL(ModuleFolder, QueryInvoiceMaterial);
    LoadQuerySQL(ModuleFolder, QueryInvoiceFreight);
    DefineTaxTable(FDMemTableTaxTotal, true);
}

TDMSage50::~TDMSage50()
{
    StoreSettings();
}

void TDMSage50::AssignQueryInputs(Data::Query *query)
{
    // The table names are identifiers, so nothing but a name reaches the SQL through them; the
    // date is text the program builds.
    RequireIdentifierMacro(query, QStringLiteral("table_name"), TableName);
    // The item table and the pricing view are found by name alone: a TableName of "ticket" needs
    // "ticket_item" and "ticket_view_pricing_invoice".
    SetIdentifierMacro(query, QStringLiteral("table_name_item"), TableName + QStringLiteral("_item"));
    SetIdentifierMacro(query, QStringLiteral("view_pricing_invoice"), TableName + QStringLiteral("_view_pricing_invoice"));
    // Goes into the SQL as text, so InvoiceDateText must be built before this call, as OpenQueries
    // does.
    RequireRawMacro(query, QStringLiteral("invoice_date"), InvoiceDateText);
    RequireIntegerParam(query, QStringLiteral("invoice_number_first"), InvoiceNumberFirst);
    RequireIntegerParam(query, QStringLiteral("invoice_number_last"), InvoiceNumberLast);
}

// Statements and targets go in pairs, in the same order, and the table of lines must come last,
// because the display formats are put on the last target. The formats struct belongs to the caller
// and outlives the call: the line builders use it later to write the numbers.
void TDMSage50::AfterOpen(Data::Query *query, TSage50LineFormats &formats, const QStringList &statements,
                          const QList<Data::MemTable *> &targets)
{
    LoadFieldLabels(query, ModuleFolder);
    LoadFieldSettings(query, ModuleFolder);
    // Read after the field settings are loaded, so that a format set there is the one carried to
    // the line table and into the file.
    formats.AmountFormat = GetFieldDisplayFormat(query->findField(QStringLiteral("Amount")), formats.AmountFormat);
    formats.PriceFormat = GetFieldDisplayFormat(query->findField(QStringLiteral("Price")), formats.PriceFormat);
    formats.QuantityFormat = GetFieldDisplayFormat(query->findField(QStringLiteral("Quantity")), formats.QuantityFormat);

    FillFromLocalSql(FDConnectionLocalSQL, query, statements, targets);
    Data::MemTable *lines = targets.last();
    SetFieldDisplayFormat(lines->findField(QStringLiteral("Amount")), nullptr, formats.AmountFormat);
    SetFieldDisplayFormat(lines->findField(QStringLiteral("Price")), nullptr, formats.PriceFormat);
    SetFieldDisplayFormat(lines->findField(QStringLiteral("Quantity")), nullptr, formats.QuantityFormat);
}

namespace {

// The lines with their kind and the ticket's net when the query gives both (the shipped scripts
// do), so that levies fall on rate lines and nets only; a site's own script without them keeps
// the plain lines.
QString InvoiceLines(Data::Query *query)
{
    return query->findField(QStringLiteral("line_kind")) && query->findField(QStringLiteral("Net Quantity")) ? LeviedLinesStatement
                                                                                                               : InvoiceLinesStatement;
}

} // namespace

// Customers and invoices are taken from the material rows alone; the freight handler fills nothing
// but its own lines. An invoice that has freight only therefore has no customer row, the case
// CheckInvoices stops.
void TDMSage50::InvoiceMaterialAfterOpen(Data::Dataset *)
{
    AfterOpen(QueryInvoiceMaterial, MaterialFormats, {CustomersStatement, InvoicesStatement, InvoiceLines(QueryInvoiceMaterial)},
              {FDMemTableDistinctCustomers, FDMemTableInvoice, FDMemTableInvoiceMaterial});
}

void TDMSage50::InvoiceFreightAfterOpen(Data::Dataset *)
{
    AfterOpen(QueryInvoiceFreight, FreightFormats, {InvoiceLines(QueryInvoiceFreight)}, {FDMemTableInvoiceFreight});
}

// Differs from the invoice handler only in the statement for the lines. It fills the same memory
// tables, so the module holds the rows of one kind of build at a time.
void TDMSage50::OrderMaterialAfterOpen(Data::Dataset *)
{
    AfterOpen(QueryInvoiceMaterial, MaterialFormats, {CustomersStatement, InvoicesStatement, OrderLinesStatement(QueryInvoiceMaterial)},
              {FDMemTableDistinctCustomers, FDMemTableInvoice, FDMemTableInvoiceMaterial});
}

void TDMSage50::OrderFreightAfterOpen(Data::Dataset *)
{
    AfterOpen(QueryInvoiceFreight, FreightFormats, {OrderLinesStatement(QueryInvoiceFreight)}, {FDMemTableInvoiceFreight});
}

void TDMSage50::OpenQueries(Build build)
{
    // "mm/dd/yyyy" with "-" as the date separator, month first; a time of day follows in the
    // locale's long time.
    m_timeOfDay.clear();
    // Midnight counts as no time and leaves the suffix empty. Any other time follows the common
    // date and the invoices' own dates alike.
    if (InvoiceDate.time() != QTime(0, 0))
        m_timeOfDay = QLatin1Char(' ') + QLocale().toString(InvoiceDate.time(), Data::BatchMoveTextWriter::longTimeFormatOf(QLocale()));
    // Used twice: in the SQL of both queries, and in the file for an invoice without a date of its
    // own.
    InvoiceDateText = DateText(InvoiceDate.date()) + m_timeOfDay;
    // Read once per run for the whole range; InvoiceDateTextOf looks up each invoice in it.
    m_invoiceDates = InvoiceDateRuns::Read(TableName, InvoiceNumberFirst, InvoiceNumberLast);
    AssignQueryInputs(QueryInvoiceMaterial);
    AssignQueryInputs(QueryInvoiceFreight);
    // The handlers run right after each query opens, as its after-open handlers would.
    QueryInvoiceMaterial->close();
    QueryInvoiceFreight->close();
    QueryInvoiceMaterial->open();
    build == Build::Invoice ? InvoiceMaterialAfterOpen(QueryInvoiceMaterial) : OrderMaterialAfterOpen(QueryInvoiceMaterial);
    QueryInvoiceFreight->open();
    build == Build::Invoice ? InvoiceFreightAfterOpen(QueryInvoiceFreight) : OrderFreightAfterOpen(QueryInvoiceFreight);
    // Comes last because it compares the tables filled by both handlers, and before any block is
    // built, so a refusal writes no file.
    CheckInvoices();
}

void TDMSage50::CheckInvoices()
{
    // Create builds one block per customer row, so a second row for an invoice would write that
    // invoice twice. A second invoice row would leave it to chance which payment the header shows.
    CheckOneRowPerInvoice(FDMemTableDistinctCustomers);
    CheckOneRowPerInvoice(FDMemTableInvoice);
    // Freight of an invoice without material lines would have no customer line, and its revenue
    // would be left out of the file without a word.
    const Data::Field *customerInvoice = FDMemTableDistinctCustomers->fieldByName(QStringLiteral("Invoice No"));
    QSet<QString> invoices;
    for (int row = 0; row < FDMemTableDistinctCustomers->recordCount(); ++row)
        invoices.insert(FDMemTableDistinctCustomers->valueAt(row, customerInvoice).toString());
    const Data::Field *freightInvoice = FDMemTableInvoiceFreight->fieldByName(QStringLiteral("Invoice No"));
    // With material for invoices 101 and 102 and freight for 101 and 103, the first freight row of
    // 103 ends the export.
    for (int row = 0; row < FDMemTableInvoiceFreight->recordCount(); ++row) {
        const QString invoice = FDMemTableInvoiceFreight->valueAt(row, freightInvoice).toString();
        if (!invoices.contains(invoice))
            throw ImpFileError(QStringLiteral("Invoice %1 has freight lines but no material line, so the Sage 50 import file would "
                                              "have no customer for it. Mend the tickets and create the file again.")
                                   .arg(invoice));
    }
}

// Works on the row the cursor stands on, so the caller must be at the invoice's customer. Each
// name is both the column read and the name given to the record's field, and the order of the list
// is the order in the file.
QString BuildCustomerLine(Data::Dataset *customers)
{
    const QString invoice = customers->fieldByName(QStringLiteral("Invoice No"))->asString();
    Record record(invoice, customers->fieldByName(QStringLiteral("Customer"))->asString());
    for (const char *name : {"Customer", "OneTimeFlag", "Contact Name", "Street 1", "Street 2", "City", "Province", "Postal Code", "Country",
                             "Phone 1", "Phone 2", "Fax", "Email"})
        record.add(QLatin1String(name), customers->fieldByName(QLatin1String(name))->asString());
    return RemoveEmptyQuotes(record.text());
}

// Call it once per line, in the order in which the amounts were given to SpreadBlockTaxes: shares
// is handed on by reference and may change with each line's tax groups.
QString BuildItemLine(const TSage50LineFormats &formats, const LineRow &row, Data::MemTable *taxTable, Sage50ImpText::TaxShares &shares,
                      const QString &invoiceNo)
{
    QString text;
    // The ticket comment and the record are joined by a bare LF into one string, so together they
    // count as one in the header's line count. A ticket number below 1 gets no comment.
    if (row.Ticket >= 1)
        text = QStringLiteral("<! Ticket # %1\n").arg(row.Ticket);
    Record fields(invoiceNo);
    fields.add(QStringLiteral("Item Number"), row.ItemNumber)
        .add(QStringLiteral("Quantity"), Number(formats.QuantityFormat, row.Quantity.toDouble(), Rules))
        .add(QStringLiteral("Price"), Number(formats.PriceFormat, row.Price.toDouble(), Rules))
        .add(QStringLiteral("Amount"), Number(formats.AmountFormat, row.Amount.toDouble(), Rules));
    text += fields.text() + LineTaxGroups(taxTable, shares, row.TaxesPayable, Rules, invoiceNo);
    return RemoveEmptyQuotes(text);
}

// The lines of the block's roundings of its taxes: the tax's name as the item (as a levy's line
// has it), no quantity, price or amount, and the rounding as the line's tax.
QStringList BuildRoundingLines(const TSage50LineFormats &formats, Data::MemTable *taxTable, const Sage50ImpText::TaxShares &shares,
                               const QString &invoiceNo)
{
    QStringList lines;
    // Runs after the item lines, on the shares they have been through. Without roundings the list
    // is empty and the line count stays as it is.
    for (const Sage50ImpText::TaxRounding &rounding : RoundingTaxGroups(taxTable, shares, Rules, invoiceNo)) {
        Record fields(invoiceNo);
        fields.add(QStringLiteral("Item Number"), rounding.TaxName)
            .add(QStringLiteral("Quantity"), Number(formats.QuantityFormat, 0.0, Rules))
            .add(QStringLiteral("Price"), Number(formats.PriceFormat, 0.0, Rules))
            .add(QStringLiteral("Amount"), Number(formats.AmountFormat, 0.0, Rules));
        lines << RemoveEmptyQuotes(fields.text() + rounding.TaxGroup);
    }
    return lines;
}

std::vector<LineRow> TDMSage50::AddTaxByWeightLines(Data::MemTable *taxTable, const LineRow &itemRow) const
{
    const Data::Field *name = taxTable->fieldByName(QStringLiteral("Name"));
    const Data::Field *type = taxTable->fieldByName(QStringLiteral("Type"));
    const Data::Field *rate = taxTable->fieldByName(QStringLiteral("Rate"));
    std::vector<LineRow> lines;
    // A levy is charged once per ticket, on its rate line and its net, as the invoice charges it:
    // never on a fee (a site's script that does not tell the kind keeps every line levied).
    if (itemRow.Kind == 2)
        return lines;
    for (int row = 0; row < taxTable->recordCount(); ++row) {
        const QString tax = taxTable->valueAt(row, name).toString();
        // A tax gives a line only if it is charged by weight and the row's taxes name it. A row
        // naming two such taxes gets two lines, in the order of the tax table.
        if (taxTable->valueAt(row, type).toInt() != TaxTypeNetWeight || !NamesTax(itemRow.TaxesPayable, tax))
            continue;
        const double taxRate = taxTable->valueAt(row, rate).toDouble();
        LineRow line;
        line.ItemNumber = tax;
        line.Quantity = itemRow.NetQuantity;
        line.Price = taxRate;
        // Worked out in decimals and brought to cents, since this amount is what the total adds
        // up: a net of 12.34 at a rate of 0.77 is 9.5018 and is charged as 9.50.
        line.Amount = Cents(Data::Decimal::fromVariant(itemRow.NetQuantity) * Data::Decimal::fromDouble(taxRate)).toDouble();
        // The line keeps the item's taxes, so the invoice-amount taxes named there are charged on it too.
        line.TaxesPayable = itemRow.TaxesPayable;
        lines.push_back(line);
    }
    return lines;
}

// The header stands before the lines in the file but is made after them, because it needs their
// count and the total. Create must already have filtered FDMemTableInvoice to this invoice.
void TDMSage50::AddInvoiceBlock(QStringList &file, const QString &customerLine, const QString &invoiceNo)
{
    file << QStringLiteral("<SalInvoice>") << customerLine;
    const QString filter = InvoiceFilter(invoiceNo);
    // The filters stay on after the block; the next block replaces them with its own.
    FDMemTableInvoiceMaterial->setFilter(filter);
    FDMemTableInvoiceMaterial->setFiltered(true);
    FDMemTableInvoiceFreight->setFilter(filter);
    FDMemTableInvoiceFreight->setFiltered(true);
    // The tax amounts are summed per block. Left over from the invoice before, they would end up
    // in this one's total.
    ResetTaxAmounts(FDMemTableTaxTotal);

    // Ticket by ticket: each material row with its tax-by-weight lines, then each freight row of
    // that ticket with its own, so that every line is written and summed exactly once.
    std::map<qint64, std::pair<std::vector<LineRow>, std::vector<LineRow>>> tickets;
    // The map sorts by ticket number, and rows of one ticket keep their table order. Material for
    // tickets 7, 5, 7 and freight for 5 are written as material 5, freight 5, then both rows of 7.
    for (const LineRow &row : LineRows(FDMemTableInvoiceMaterial))
        tickets[row.Ticket].first.push_back(row);
    for (const LineRow &row : LineRows(FDMemTableInvoiceFreight))
        tickets[row.Ticket].second.push_back(row);
    // The lines in the order they are written, then their taxes spread over them.
    struct Written {
        // The pointers lead to the module's formats and to the three sums of this function, which
        // live as long as the list does; the row is a copy.
        const TSage50LineFormats *formats;
        LineRow row;
        Data::Decimal *sum;
    };
    Data::Decimal material, freight, byWeight;
    std::vector<Written> written;
    auto addLine = [&](const TSage50LineFormats &formats, const LineRow &row, Data::Decimal &sum) {
        // The item goes in ahead of its tax-by-weight lines. Those take the item's number formats
        // but have a sum of their own, whether the item is material or freight.
        written.push_back({&formats, row, &sum});
        for (const LineRow &weight : AddTaxByWeightLines(FDMemTableTaxTotal, row))
            written.push_back({&formats, weight, &byWeight});
    };
    for (const auto &[ticket, rows] : tickets) {
        for (const LineRow &row : rows.first)
            addLine(MaterialFormats, row, material);
        for (const LineRow &row : rows.second)
            addLine(FreightFormats, row, freight);
    }
    // Runs parallel to the written lines, entry for entry, tax-by-weight lines included, so that
    // each line meets its own share later.
    std::vector<TaxedAmount> taxed;
    for (const Written &line : written)
        taxed.push_back({Data::Decimal::fromVariant(line.row.Amount), line.row.TaxesPayable});
    // Needs all amounts of the block at once, so it comes before the first line is built.
    TaxShares shares = SpreadBlockTaxes(FDMemTableTaxTotal, taxed, Rules);
    QStringList block;
    for (const Written &line : written) {
        *line.sum += Data::Decimal::fromVariant(line.row.Amount);
        block << BuildItemLine(*line.formats, line.row, FDMemTableTaxTotal, shares, invoiceNo);
    }
    // Added before the header is made, so that the rounding lines are in the line count. Their
    // amounts are zero and leave the sums alone.
    block << BuildRoundingLines(MaterialFormats, FDMemTableTaxTotal, shares, invoiceNo);
    const Data::Decimal total = Cents(material + freight + byWeight + TaxTotal(FDMemTableTaxTotal));

    // The filter set by Create leaves only this invoice's row, and Create has seen that there is
    // one.
    FDMemTableInvoice->first();
    const QString date = InvoiceDateTextOf(invoiceNo);
    Record header(invoiceNo);
    header.add(QStringLiteral("line count"), QString::number(block.size()))
        .add(QStringLiteral("Invoice No"), invoiceNo)
        .add(QStringLiteral("Invoice No"), invoiceNo)
        .add(QStringLiteral("invoice date"), date)
        .add(QStringLiteral("Paid by Type"), FDMemTableInvoice->fieldByName(QStringLiteral("Paid by Type"))->asString())
        .add(QStringLiteral("Paid by Source"), FDMemTableInvoice->fieldByName(QStringLiteral("Paid by Source"))->asString())
        .add(QStringLiteral("total"), Number(TotalFormat, total, Rules))
        .add(QStringLiteral("total"), QStringLiteral("0.00"));
    file << RemoveEmptyQuotes(QStringLiteral("<! Invoice # %1\n").arg(invoiceNo) + header.text());
    file << block << QStringLiteral("</SalInvoice>");
}

// Unlike an invoice block, an order block writes all material rows and then all freight rows in
// table order, adds no tax-by-weight lines, and has a total without taxes. The taxes go into the
// summary groups at the end of its header.
void TDMSage50::AddOrderBlock(QStringList &file, const QString &customerLine, const QString &invoiceNo)
{
    file << QStringLiteral("<SalOrder>") << customerLine;
    const QString filter = InvoiceFilter(invoiceNo);
    FDMemTableInvoiceMaterial->setFilter(filter);
    FDMemTableInvoiceMaterial->setFiltered(true);
    FDMemTableInvoiceFreight->setFilter(filter);
    FDMemTableInvoiceFreight->setFiltered(true);
    ResetTaxAmounts(FDMemTableTaxTotal);

    std::vector<std::pair<const TSage50LineFormats *, LineRow>> written;
    for (const LineRow &row : LineRows(FDMemTableInvoiceMaterial))
        written.emplace_back(&MaterialFormats, row);
    for (const LineRow &row : LineRows(FDMemTableInvoiceFreight))
        written.emplace_back(&FreightFormats, row);
    // Same order as the written lines, which the loop building them relies on.
    std::vector<TaxedAmount> taxed;
    for (const auto &[formats, row] : written)
        taxed.push_back({Data::Decimal::fromVariant(row.Amount), row.TaxesPayable});
    TaxShares shares = SpreadBlockTaxes(FDMemTableTaxTotal, taxed, Rules);
    QStringList block;
    Data::Decimal total;
    for (const auto &[formats, row] : written) {
        // Only line amounts are added: 100.00 and 20.00 give a total of 120.00 whatever the taxes
        // are.
        total += Data::Decimal::fromVariant(row.Amount);
        block << BuildItemLine(*formats, row, FDMemTableTaxTotal, shares, invoiceNo);
    }
    block << BuildRoundingLines(MaterialFormats, FDMemTableTaxTotal, shares, invoiceNo);
    const QString date = InvoiceDateTextOf(invoiceNo);
    Record header(invoiceNo);
    header.add(QStringLiteral("line count"), QString::number(block.size()))
        .add(QStringLiteral("Invoice No"), invoiceNo)
        .add(QStringLiteral("invoice date"), date)
        .add(QStringLiteral("invoice date"), date)
        .add(QStringLiteral("total"), Number(TotalFormat, total, Rules))
        .add(QStringLiteral("total"), QStringLiteral("0.00"));
    // The summary is taken from the tax table, so it must follow SpreadBlockTaxes and come before
    // the next block resets the amounts.
    file << StripEmptyQuotes(header.text() + SummaryTaxGroups(FDMemTableTaxTotal, Rules, invoiceNo));
    file << block << QStringLiteral("</SalOrder>");
}

QString TDMSage50::InvoiceDateTextOf(const QString &invoiceNo) const
{
    // An invoice for which no valid date is found falls back to the common date text, which
    // already carries the same time of day.
    const QDate date = InvoiceDateRuns::DateOf(m_invoiceDates, invoiceNo.toInt());
    return date.isValid() ? DateText(date) + m_timeOfDay : InvoiceDateText;
}

void TDMSage50::CreateSalesInvoiceFile()
{
    Create(Build::Invoice);
}

void TDMSage50::CreateSalesOrderFile()
{
    Create(Build::Order);
}

// Gathers the whole file in memory and writes it as the last step, so an exception in any block
// leaves before WriteFile is reached.
void TDMSage50::Create(Build build)
{
    OpenQueries(build);
    QStringList file{VersionItem()};
    for (FDMemTableDistinctCustomers->first(); !FDMemTableDistinctCustomers->eof(); FDMemTableDistinctCustomers->next()) {
        const QString invoiceNo = FDMemTableDistinctCustomers->fieldByName(QStringLiteral("Invoice No"))->asString();
        // Set before the block is built, since AddInvoiceBlock reads the payment fields from the
        // filtered table. A customer row whose invoice is not found there is passed over.
        FDMemTableInvoice->setFilter(InvoiceFilter(invoiceNo));
        FDMemTableInvoice->setFiltered(true);
        if (FDMemTableInvoice->isEmpty())
            continue;
        const QString customerLine = BuildCustomerLine(FDMemTableDistinctCustomers);
        build == Build::Invoice ? AddInvoiceBlock(file, customerLine, invoiceNo) : AddOrderBlock(file, customerLine, invoiceNo);
    }
    WriteFile(build == Build::Invoice ? QStringLiteral("%s Sales Invoice %d to %d.imp") : QStringLiteral("%s Sales Order %d to %d.imp"), file);
}

// A name already in FileName is used as it is; otherwise the pattern takes the description and the
// invoice range, as in "Yard Sales Invoice 101 to 120.imp". Joining puts line ends only between
// items, so one more is added after the last.
void TDMSage50::WriteFile(const QString &pattern, const QStringList &items)
{
    // An empty description stays empty: the name then begins with a blank.
    if (FileName.isEmpty())
        FileName = CombineFolder(FolderName, InvoiceFileName(pattern));
    // Every item ends with CR LF; the bare LFs inside items stay as they are.
    WriteWholeFile(FileName, Encode(items.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"), FDBatchMoveTextWriter1->encoding()));
}
