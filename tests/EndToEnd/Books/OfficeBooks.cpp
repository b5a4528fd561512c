// The invoices of the books: each ticket's rate and fee lines with the minimum charges, surcharges
// and taxes the invoice adds, in the invoice's order, and the totals it prints.
#include "OfficeBooks.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "OfficeBooksSite.h"

namespace OfficeBooks {

// Categories up to 4 are the rate and fee lines. A surcharge folded into the prices is therefore
// part of this sum, while one with lines of its own is not.
Exact Invoice::subTotal() const
{
    Exact sum;
    for (const Line &line : lines)
        if (line.category <= 4)
            sum += line.amount;
    return sum;
}

// The exact complement of subTotal(): each line counts in one of the two, so together they make
// the invoice's total.
Exact Invoice::taxAndSurcharges() const
{
    Exact sum;
    for (const Line &line : lines)
        if (line.category > 4)
            sum += line.amount;
    return sum;
}

TaxCents SplitTaxCents(const Exact &rate, const QList<Exact> &amounts)
{
    TaxCents cents;
    Exact base, sum;
    for (const Exact &amount : amounts) {
        base += amount;
        cents.lines << (rate * amount).rounded(2);
        sum += cents.lines.last();
    }
    cents.rounding = (rate * base).rounded(2) - sum;
    return cents;
}

namespace {

QString percentText(const Exact &rate)
{
    // "0.##" of the rate in per cent.
    QString text = (rate * Exact::fromInt(100)).fixed(2);
    // The two fixed decimals guarantee a point, which stops the loop before whole tens lose a
    // digit: 0.1 goes from 10.00 to "10." and then to 10, and 0.075 becomes 7.5.
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

// The name a surcharge line carries: "Fuel (5%)".
QString surchargeName(const TaxRate &tax)
{
    return tax.description + QStringLiteral(" (") + percentText(tax.rate) + QStringLiteral("%)");
}

// A surcharge tax on one rate table: folded into the prices, or (Summary bit) lines of its own.
void applySurcharge(QList<Line> &rates, const TaxRate &tax, int &category)
{
    constexpr int SummaryBit = 2, TaxableBit = 4;
    if (!(tax.tag & SummaryBit)) {
        for (Line &line : rates) {
            // The check for an empty id is needed because contains() is true for an empty string
            // and would put the surcharge on every line.
            if (tax.id.isEmpty() || !line.taxes.contains(tax.id) || line.price.isZero())
                continue;
            // The price is rounded before it is multiplied: 12.34 with 5% is 12.957, so 12.96, and
            // three units cost 38.88, not 38.87. A further surcharge of this kind starts from the
            // raised price.
            line.price = (line.price * (Exact::fromInt(1) + tax.rate)).rounded(2);
            line.amount = (line.quantity * line.price).rounded(2);
        }
        return;
    }
    // An empty table uses up no category. A table with lines does, even if none of them carries
    // the tax.
    if (rates.isEmpty())
        return;
    // Collected apart so that the loop doesn't run over its own new lines. Once appended, they are
    // seen by the next surcharge if they kept its key.
    QList<Line> added;
    for (const Line &line : rates) {
        if (tax.key().isEmpty() || !line.taxes.contains(tax.key()))
            continue;
        // The unit surcharge stays unrounded and only the line's amount is rounded: 12.34 at 5% is
        // 0.617, times 3 is 1.851, so 1.85. Rounding the unit first would give 1.86.
        const Exact unit = line.price * tax.rate;
        const Exact amount = unit * line.quantity;
        if (amount.isZero())
            continue;
        Line surcharge;
        surcharge.ticketNumber = line.ticketNumber;
        surcharge.category = category;
        surcharge.shipMethod = QStringLiteral("Surcharge");
        surcharge.item = tax.id;
        surcharge.description = surchargeName(tax);
        surcharge.quantity = line.quantity;
        surcharge.price = unit;
        surcharge.amount = amount.rounded(2);
        if (tax.tag & TaxableBit) {
            QString taxes = line.taxes;
            // The surcharge's own key is taken out and the other taxes stay, so they apply to the
            // surcharge as well. If only the separator is left, the line counts as untaxed.
            taxes.remove(tax.key());
            surcharge.taxes = taxes == QLatin1String(";") ? QString() : taxes;
        }
        added << surcharge;
    }
    rates << added;
    ++category;
}

// Builds one invoice in steps that feed each other: surcharges change the rate lines, net-weight
// taxes add lines, and invoice-amount taxes are levied on all of these. Changing that order
// changes the amounts. There must be at least one ticket, since the customer is taken from the
// first.
Invoice invoiceOf(const Site &site, int number, const QList<Ticket> &tickets)
{
    Invoice invoice;
    invoice.number = number;
    invoice.date = site.invoiceDates.value(number);
    invoice.customerId = tickets.first().customer;
    invoice.customerName = site.customerName(tickets.first());
    QList<Line> materialRates, materialFees, deliveryRates, deliveryFees;
    for (const Ticket &t : tickets) {
        invoice.ticketNumbers << t.number;
        const TicketLines lines = linesOf(site, t);
        materialRates << lines.materialRates;
        materialFees << lines.materialFees;
        deliveryRates << lines.deliveryRates;
        deliveryFees << lines.deliveryFees;
    }
    // Added lines count from 5, above the rate and fee lines. The number decides a line's place
    // within its ticket and keeps the printed totals apart.
    int category = 5;
    for (QList<Line> *rates : {&materialRates, &deliveryRates})
        for (const TaxRate &tax : site.taxRates)
            if (tax.type == 3 || tax.type == 4)
                applySurcharge(*rates, tax, category);
    // Joined only now because the surcharges alter the two rate lists; the fees get none. The
    // order here is the one the stable sort keeps among equal categories.
    QList<Line> lines = materialRates + materialFees + deliveryRates + deliveryFees;

    // Net-weight taxes: a line per ticket whose material (then whose haulage) names the tax, on the
    // ticket's net in the ticket unit, also for a material sold by a quantity unit; every such tax
    // uses up a category, lines or not.
    for (bool delivery : {false, true}) {
        // With two such taxes, the materials take two categories and the haulage the next two.
        for (const TaxRate &tax : site.taxRates) {
            if (tax.type != 1)
                continue;
            for (const Ticket &t : tickets) {
                QStringList sourceTaxes;
                if (delivery)
                    for (const HaulRate &haul : site.haulRates(t))
                        sourceTaxes << haul.taxes;
                else
                    for (const PriceSource &source : site.materialSources(t))
                        sourceTaxes << source.taxes;
                for (const QString &taxes : sourceTaxes) {
                    if (tax.key().isEmpty() || !taxes.contains(tax.key()))
                        continue;
                    Line line;
                    line.ticketNumber = t.number;
                    line.category = category;
                    line.shipMethod = QStringLiteral("Tax: Weight");
                    line.shipDate = t.date;
                    line.item = tax.id;
                    line.description = tax.description;
                    line.materialCode = t.material;
                    line.quantity = t.netQuantity;
                    line.price = tax.rate;
                    line.amount = (t.netQuantity * tax.rate).rounded(2);
                    // The levy carries the other taxes of what it is levied on: the invoice-amount
                    // taxes apply to it too.
                    QString others = taxes;
                    others.remove(tax.key());
                    line.taxes = others == QLatin1String(";") ? QString() : others;
                    lines << line;
                }
            }
            ++category;
        }
    }

    // Invoice-amount taxes on every line so far, each the line's own amount times the rate in
    // cents, then the invoice's rounding of the tax where their cents miss it.
    const QList<Line> taxed = lines;
    // The taxes read their sources from the copy made above, so no invoice-amount tax is levied on
    // another, and appending to lines doesn't disturb the loop.
    for (const TaxRate &tax : site.taxRates) {
        if (tax.type != 0)
            continue;
        // Marks where this tax's lines begin; from here to the end the list holds only its own
        // lines until the next tax.
        const qsizetype firstTaxLine = lines.size();
        if (!tax.rate.isZero())
            for (const Line &source : taxed) {
                if (source.amount.isZero() || tax.id.isEmpty() || !source.taxes.contains(tax.id))
                    continue;
                Line line;
                line.ticketNumber = source.ticketNumber;
                line.category = category;
                line.shipMethod = QStringLiteral("Tax: Amount");
                line.item = tax.id;
                line.description = tax.description;
                // The quantity is the taxed amount and the price is the rate, so the totals
                // further down add up the base of the tax as their quantity.
                line.quantity = source.amount;
                line.price = tax.rate;
                lines << line;
            }
        QList<Exact> amounts;
        int lastTicket = 0;
        for (qsizetype i = firstTaxLine; i < lines.size(); ++i) {
            amounts << lines[i].quantity;
            // The rounding line goes to the highest ticket number that bears the tax, which puts
            // it among the last ticket's lines after the sort.
            lastTicket = std::max(lastTicket, lines[i].ticketNumber);
        }
        const TaxCents cents = SplitTaxCents(tax.rate, amounts);
        for (qsizetype i = firstTaxLine; i < lines.size(); ++i)
            lines[i].amount = cents.lines[i - firstTaxLine];
        // The difference can be negative too: at 0.07, three amounts of 1.10 give 0.08 each, 0.24
        // together, but 3.30 gives 0.231, so 0.23, and the line takes off 0.01.
        if (!cents.rounding.isZero()) {
            Line line;
            line.ticketNumber = lastTicket;
            line.category = category;
            line.shipMethod = QStringLiteral("Tax: Rounding");
            line.item = tax.id;
            line.description = tax.description + QStringLiteral(" rounding");
            line.price = tax.rate;
            line.amount = cents.rounding;
            lines << line;
        }
        ++category;
    }

    // Must be stable: lines of the same ticket and category keep the order in which they were
    // added.
    std::stable_sort(lines.begin(), lines.end(), [](const Line &a, const Line &b) {
        return a.ticketNumber != b.ticketNumber ? a.ticketNumber < b.ticketNumber : a.category < b.category;
    });
    invoice.lines = lines;
    for (const Line &line : lines)
        invoice.total += line.amount;

    // The totals the invoice prints under its lines: surcharge and tax lines by category,
    // description and rate.
    std::map<std::tuple<int, Exact, QString>, TaxTotal> totals;
    for (const Line &line : lines) {
        if (line.category <= 4)
            continue;
        // The first line of a key creates its total. The key begins with the category and then the
        // rate, which is also the order of the printed totals. The rounding line has a description
        // of its own and so gets a separate total.
        TaxTotal &total = totals[{line.category, line.price, line.description}];
        total.category = line.category;
        total.description = line.description;
        total.rate = line.price;
        total.quantity += line.quantity;
        total.amount += line.amount;
    }
    for (auto &[key, total] : totals) {
        // Rounded only after adding up, so that fractions of the single quantities aren't lost one
        // by one.
        total.quantity = total.quantity.rounded(2);
        total.amount = total.amount.rounded(2);
        invoice.taxTotals << total;
    }
    return invoice;
}

} // namespace

// The site is read once for the whole range of numbers, and each number that has tickets yields
// one invoice; the others are left out.
QList<Invoice> ExpectedInvoices(QSqlDatabase db, int firstNumber, int lastNumber, const QString &tableName)
{
    const Site site(db, firstNumber, lastNumber, tableName);
    QList<Invoice> invoices;
    for (const auto &[number, tickets] : site.ticketsByInvoice)
        invoices << invoiceOf(site, number, tickets);
    return invoices;
}
// Works out the whole invoice to get its date, and gives a null date if the number has no invoice.
QDate StoredInvoiceDate(QSqlDatabase db, int number, const QString &tableName)
{
    const QList<Invoice> invoices = ExpectedInvoices(db, number, number, tableName);
    return invoices.isEmpty() ? QDate() : invoices.first().date;
}

QString Describe(const QList<Invoice> &invoices)
{
    QString text;
    for (const Invoice &invoice : invoices) {
        QStringList tickets;
        for (int t : invoice.ticketNumbers)
            tickets << QString::number(t);
        // The texts go in with one arg() call, which replaces them all in a single pass, so a
        // percent sign and digit in a customer's name isn't taken for a place marker.
        text += QStringLiteral("Invoice %1 of %2 (%3), %4, tickets %5: total %6\n")
                    .arg(invoice.number)
                    .arg(invoice.customerId, invoice.customerName, invoice.date.toString(Qt::ISODate), tickets.join(QLatin1Char(' ')),
                         invoice.total.text());
        for (const Line &line : invoice.lines)
            text += QStringLiteral("  %1 [%2] %3 %4 \"%5\": %6 x %7 = %8%9\n")
                        .arg(line.ticketNumber)
                        .arg(line.category)
                        .arg(line.shipMethod, line.item, line.description, line.quantity.text(), line.price.text(), line.amount.text(),
                             line.taxes.isEmpty() ? QString() : QStringLiteral(" taxes ") + line.taxes);
        for (const TaxTotal &total : invoice.taxTotals)
            text += QStringLiteral("  total [%1] %2 @ %3: %4 -> %5\n")
                        .arg(total.category)
                        .arg(total.description, total.rate.text(), total.quantity.text(), total.amount.text());
    }
    return text;
}

} // namespace OfficeBooks
