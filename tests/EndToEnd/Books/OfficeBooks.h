#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include "OfficeBooksExact.h"

// What the office's books must say about a day's posted tickets, worked out by the test on its
// own: the invoices with their lines, tax totals and totals, and the QuickBooks and Sage 50 import
// files byte for byte, from the site's database rows. Nothing here runs the program's modules or
// its query scripts; the rows are read with plain SELECTs and every amount is computed in exact
// decimals from the rules the invoices and the import files follow:
//
// - Which tickets an invoice holds, and the invoice's date, are what posting chose: the tickets'
//   invoice_number and the row of vndrel30_invoice. Everything else is computed.
// - Pricing. A ticket on an order (contract_id) is billed from that order alone: the ticket's own
//   item (of two items with one code the first), else the order's only item for the ticket's
//   material; a ticket without an order from its material. A ticket that none of these prices is
//   refused by posting, so a posted one always has its material line. The line takes the source's item
//   (the material code for a material), description, unit price, additional fee, minimum charge
//   and taxes; a material's taxes are the customer's material taxes when the customer has any,
//   else the material's own.
//   Haulage is billed from the haul rate of the ticket's order, zone and vehicle type.
// - Quantities. A ticket's material is billed on its item quantity (item_qty) when its sell unit
//   (item_uom) is a quantity unit (unit_type 2 in vndrel30_measurement_unit: loads, cubic yards),
//   else on its net in the ticket unit (net_3), whatever the item quantity holds (the weighing
//   screen leaves 0 there whenever it sets a weight sell unit). Haulage and net-weight taxes are
//   always billed on net_3. The net in the scale unit is never billed. A quantity that is not
//   stored is 0. A line's amount is the quantity times the price rounded once to the cent, an
//   exact half away from zero, as a till rounds; every total is the sum of those cents.
// - Invoice lines (as the invoice prints them, ordered by ticket, then line category): material
//   (category 1), material fee (2, when the fee is not 0), delivery (3, when the rate is not 0),
//   delivery fee (4, when not 0); minimum charges raise a rate line to its minimum (price 0);
//   surcharges (tax types 3 and 4) are folded into the price or, with the Summary bit, shown as
//   lines of their own; net-weight taxes (type 1) give a line per taxed rate line, which carries
//   the rate line's other taxes; invoice-amount taxes (type 0) give a line per taxed line (the
//   levies among them): each line's tax is its amount times the rate rounded to the cent, halves
//   away from zero (identical lines alike), the invoice's tax is the rate times the sum of those
//   amounts rounded so, and where the lines' cents miss it a line "Tax: Rounding" ("<tax>
//   rounding", quantity 0) after the tax's last line carries the
//   difference. Categories of surcharge and tax lines count from 5 as the invoice report numbers
//   them.
// - The QuickBooks file lists the four rate and fee lines of each ticket (a rate line below its
//   minimum charge at the minimum, as the invoice bills it) and its levies by net weight as the
//   invoice bills them (no surcharge, no invoice-amount tax lines: QuickBooks charges those by
//   its tax code), sorted by invoice, ticket and line kind; the
//   Sage 50 file follows the import file's grammar with its tax groups, tax-by-weight lines and
//   totals. Its tax-by-weight lines follow the rate lines only, on the ticket's net, as the
//   invoice levies them, and every tax line carries the cents of the invoice's tax line.
//
// A ticket table other than the new database's "shipment_ticket" is named by tableName.
namespace OfficeBooks {

// One line of an invoice, in the invoice's order.
struct Line {
    int ticketNumber = 0; // the ticket the line bills (copied onto surcharge and tax lines)
    int category = 0;     // 1 material, 2 material fee, 3 delivery, 4 delivery fee, 5 and up surcharges and taxes
    // "Material", "Material Fee", "Delivery", "Delivery Fee", "Surcharge", "Tax: Weight", "Tax: Amount"
    QString shipMethod;
    QDate shipDate; // the ticket's date; none on invoice-amount tax lines
    QString item;   // the order item, material code or zone; the tax id on surcharge and tax lines
    QString description;
    QString materialCode;
    Exact quantity, price, amount;
    Exact minimumCharge; // not 0 only on a rate line billed at its minimum
    QString taxes;       // the taxes the line carries (";3:GST4:FUEL"); empty on tax lines
};

// A tax or surcharge total as the invoice prints it: lines of one category, description and
// rate (price) summed, quantity and amount rounded to the cent.
struct TaxTotal {
    int category = 0;
    QString description;
    Exact rate;
    Exact quantity;
    Exact amount;
};

struct Invoice {
    int number = 0;
    QDate date;
    QString customerId;
    QString customerName; // the customer's name, its id when it has none
    QList<int> ticketNumbers; // ascending
    QList<Line> lines;        // by ticket, then category
    QList<TaxTotal> taxTotals; // by category, then rate
    // The sum of every line's amount (each in cents), and as the invoice prints it.
    Exact total;
    Exact totalInCents() const { return total.rounded(2); }
    // The sums of the material, fee and delivery lines (categories 1 to 4) and of the surcharge
    // and tax lines (5 and up).
    Exact subTotal() const;
    Exact taxAndSurcharges() const;
};

// The posted invoices numbered firstNumber to lastNumber of the ticket table, in number order.
// An invoice number that no ticket carries (deleted, renumbered) gives no invoice.
// One invoice's taxes of one invoice-amount tax: each line's amount times the rate in cents, and
// what the invoice's tax (the rate times the sum of the amounts, in cents) differs from their sum.
struct TaxCents {
    QList<Exact> lines;
    Exact rounding;
};
TaxCents SplitTaxCents(const Exact &rate, const QList<Exact> &amounts);

QList<Invoice> ExpectedInvoices(QSqlDatabase db, int firstNumber, int lastNumber,
                                const QString &tableName = QStringLiteral("shipment_ticket"));

// The date the program stored for invoice `number` (no date when no ticket carries it): the date
// its import file carries. A run that starts before midnight and posts after it may give either
// day; the roads check it is one of the days they ran on.
QDate StoredInvoiceDate(QSqlDatabase db, int number, const QString &tableName = QStringLiteral("shipment_ticket"));

// The two targets of "QuickBooks Desktop or Online" and "QuickBooks Online" at an aggregate site.
enum class QuickBooksTarget { DesktopOrOnline, Online };

// The QuickBooks import file the Post Tickets wizard writes for the invoice range with the
// modules' shipped settings: the invoice date as the engine's date literal ("yyyy-mm-dd"), the
// wizard's "Tax code:" text (empty by default) and, for Online, the currency "CAD". CR LF line
// ends, Windows-1252.
QByteArray ExpectedQuickBooksFile(QSqlDatabase db, int firstNumber, int lastNumber, QDate invoiceDate,
                                  const QString &taxCode = QString(), QuickBooksTarget target = QuickBooksTarget::DesktopOrOnline,
                                  const QString &tableName = QStringLiteral("shipment_ticket"));

// "Sage 50 (Sales Invoice)" and "Sage 50 (Sales Order)" at an aggregate site.
enum class Sage50File { SalesInvoice, SalesOrder };

// The Sage 50 ".imp" file of the invoice range with the wizard's "Invoice date:" (a whole date):
// Windows-1252, items ended by CR LF with the bare LFs inside the version, invoice header and
// ticket items. Lines of tickets that are not complete are left out, and so is an invoice
// without a material line.
QByteArray ExpectedSage50File(QSqlDatabase db, int firstNumber, int lastNumber, QDate invoiceDate,
                              Sage50File kind = Sage50File::SalesInvoice, const QString &tableName = QStringLiteral("shipment_ticket"));

// A readable account of the invoices (one block per invoice, one line per invoice line), for a
// test's failure message.
QString Describe(const QList<Invoice> &invoices);

} // namespace OfficeBooks
