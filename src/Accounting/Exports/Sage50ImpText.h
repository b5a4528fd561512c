#pragma once

#include <QChar>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <deque>
#include <map>
#include <vector>

#include "Platform/Data/Dataset/Decimal.h"
#include "Platform/Sys/Program/VdError.h"

class QObject;
class TExportModule;
namespace Data {
class BatchMoveTextWriter;
class Connection;
class Dataset;
class MemTable;
class Query;
} // namespace Data

// The grammar of the ".imp" import files of the two Sage 50 export modules: quoted fields, the
// two clean-ups of empty fields, the version item, the tax groups and their table, cents and
// number texts. The modules differ in line ends, customer line, tax rule and rounding; what they
// share lives here.
namespace Sage50ImpText {

// A record the import file cannot carry (a value holding a double quote, CR or LF, or an
// invoice whose rows disagree): nothing is written.
class ImpFileError : public VdError {
public:
    using VdError::VdError;
};

// Every comma followed by two double quotes becomes a lone comma: an empty field after the first
// is written as nothing between two commas; an empty first field stays as two double quotes.
QString RemoveEmptyQuotes(const QString &text);
// Every pair of adjacent double quotes is removed: every empty field, the first one included.
QString StripEmptyQuotes(const QString &text);

// The version item of the wholesale file: three parts joined by LF inside one item.
QString VersionItem();
// The three version lines of the retail file.
void AddVersionBlock(QStringList &lines);

// The fields of one record, each between double quotes. The format has no escape that the
// importer reads, so a value holding a double quote, CR or LF ends the build with an error
// naming the invoice, its customer where the record has one, the field and the value, before
// anything is written.
class Record {
public:
    explicit Record(QString invoice, QString customer = {}) : m_invoice(std::move(invoice)), m_customer(std::move(customer)) {}
    Record &add(const QString &field, const QString &value);
    QString text() const { return m_fields.join(QLatin1Char(',')); }

private:
    QString m_invoice;
    QString m_customer;
    QStringList m_fields;
};
void CheckValue(const QString &invoice, const QString &field, const QString &value, const QString &customer = {});

// The tax table: one row per tax rate of the lookup list, in list order, with the running tax
// total of the current block in Amount. The retail table has no Type column.
void DefineTaxTable(Data::MemTable *table, bool withType);
void ResetTaxAmounts(Data::MemTable *table);
// A case-sensitive substring test ("ST" is found in "GST"); an empty name is found nowhere.
bool NamesTax(const QString &taxesPayable, const QString &name);

// How an export writes a number as text. Cents are rounded by the one rule of money.
struct NumberRules {
    QChar decimalSeparator = QLatin1Char('.');
    bool typeZeroOnly = true; // wholesale: only invoice-amount taxes give a tax group
};

Data::Decimal Cents(const Data::Decimal &value);
// A number in a display format with the rules' decimal separator.
QString Number(const QString &format, double value, const NumberRules &rules);
QString Number(const QString &format, const Data::Decimal &value, const NumberRules &rules);

// The cents of each invoice-amount tax of one block, by the tax row's place in the table: for
// each, the taxes of the lines that name it, in the lines' order, each the line's amount times
// the rate rounded to the cent; and the block's rounding, what the tax on the block's total
// differs from their sum, as on the printed invoice.
struct TaxShares {
    std::map<std::size_t, std::deque<Data::Decimal>> Lines;
    std::map<std::size_t, Data::Decimal> Rounding;
};
// The rounding of one tax of a block: the tax's name and its tax group.
struct TaxRounding {
    QString TaxName;
    QString TaxGroup;
};
struct TaxedAmount {
    Data::Decimal Amount;
    QString TaxesPayable;
};
TaxShares SpreadBlockTaxes(Data::MemTable *taxes, const std::vector<TaxedAmount> &lines, const NumberRules &rules);
// The tax groups of one item line (a comma and five quoted fields per tax the line names): each
// tax is the line's next share of the block's tax, and is added to that tax row's Amount.
QString LineTaxGroups(Data::MemTable *taxes, TaxShares &shares, const QString &taxesPayable, const NumberRules &rules,
                      const QString &invoice);
// The block's roundings that are not 0, in table order, each added to its tax row's Amount: each
// is written as a line of its own, after the lines, so that the lines add up to the block's tax.
std::vector<TaxRounding> RoundingTaxGroups(Data::MemTable *taxes, const TaxShares &shares, const NumberRules &rules, const QString &invoice);
// The tax groups of a line whose taxes were charged beforehand (a sale line, as the counter
// charges it): one for each tax row whose place in the table has a charge, in table order, each
// added to that row's Amount.
QString ChargedTaxGroups(Data::MemTable *taxes, const std::map<std::size_t, Data::Decimal> &charged, const NumberRules &rules,
                         const QString &invoice);
// The tax groups of an order header: every tax row in table order with its block total.
QString SummaryTaxGroups(Data::MemTable *taxes, const NumberRules &rules, const QString &invoice);
// The sum of the Amount column of the tax table.
Data::Decimal TaxTotal(Data::MemTable *taxes);

// An invoice must come out as one block: when rows of one Invoice No differ in another column,
// the rows would make several blocks, each with all lines and the full total. Raises naming the
// invoice, the column and the differing values.
void CheckOneRowPerInvoice(Data::Dataset *table);

// One item line of a block, as read from a line table (or made for a tax by weight).
struct LineRow {
    qint64 Ticket = 0; // 0 for lines without a ticket marker
    QString ItemNumber;
    QVariant Quantity, Price, Amount;
    QString TaxesPayable;
    // 1 a rate line, 2 a fee line (0: the query does not say), and the ticket's net in the ticket
    // unit, on which a levy by net weight is charged.
    int Kind = 0;
    QVariant NetQuantity;
    // A sale item's quantity and tare, on which a tax per quantity is charged (the Quantity and
    // no tare when the query does not give them).
    QVariant ItemQty, ItemTare;
};
// The rows a (filtered) line table or a line query shows, in its order.
std::vector<LineRow> LineRows(Data::Dataset *table);

// The line query of a module (on the shared connection, read only) and its memory tables
// (filtered).
Data::Query *NewLineQuery(QObject *owner, const char *name);
Data::MemTable *NewMemTable(QObject *owner, const char *name);
// Runs each statement (its "%1" the opened query's name) as local SQL over the opened query and
// copies its rows into the target of the same place.
void FillFromLocalSql(Data::Connection *local, Data::Dataset *opened, const QStringList &statements, const QList<Data::MemTable *> &targets);
// The line statements of invoice files (one row per line, by ticket).
extern const QString InvoiceLinesStatement;
// The same with each line's kind and the ticket's net (the wholesale queries give both).
extern const QString LeviedLinesStatement;
// The order-file statement over the opened lines: summed per invoice, item, price and taxes, and
// per unit where the lines carry one ("Unit").
QString OrderLinesStatement(Data::Dataset *lines);
// The invoice-file lines of a retail query that gives each sale item's quantity and tare, and
// its line number, which keeps a sale's lines in the order they were rung up on every engine.
extern const QString SaleLinesStatement;

// The text writer and staging table of the contract, which the Sage 50 modules never run: the
// settings file keeps their definition and index names, and the writer's encoding is the file's.
Data::BatchMoveTextWriter *KeptTextWriter(TExportModule *module);
Data::MemTable *KeptStagingTable(TExportModule *module);

// "[Invoice No] = '1001'", inner single quotes doubled.
QString InvoiceFilter(const QString &invoiceNo);

// "mm-dd-yyyy" of a date, as both files write it.
QString DateText(const QDate &date);

} // namespace Sage50ImpText
