#include "OfficeBooks.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <charconv>
#include <map>
#include <optional>
#include <stdexcept>

namespace OfficeBooks {

// ---- Exact ----

namespace {

constexpr int Places = 12;

__int128 power10(int n)
{
    __int128 p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

const __int128 One = power10(Places);

// n / d rounded to a whole number, halves away from zero or to the even neighbour.
__int128 divideRounded(__int128 n, __int128 d, bool halfEven)
{
    const bool negative = n < 0;
    const __int128 magnitude = negative ? -n : n;
    __int128 q = magnitude / d;
    const __int128 r = magnitude % d;
    if (2 * r > d || (2 * r == d && (!halfEven || q % 2 != 0)))
        ++q;
    return negative ? -q : q;
}

QString digits(__int128 value)
{
    if (value == 0)
        return QStringLiteral("0");
    QString text;
    while (value > 0) {
        text.prepend(QLatin1Char(char('0' + int(value % 10))));
        value /= 10;
    }
    return text;
}

} // namespace

Exact Exact::fromInt(qint64 value)
{
    Exact e;
    e.m_units = __int128(value) * One;
    return e;
}

Exact Exact::parse(const QString &input)
{
    const QString text = input.trimmed();
    Exact e;
    if (text.isEmpty())
        return e;
    qsizetype i = 0;
    bool negative = false;
    if (text[0] == QLatin1Char('-') || text[0] == QLatin1Char('+')) {
        negative = text[0] == QLatin1Char('-');
        ++i;
    }
    __int128 whole = 0, fraction = 0;
    int fractionDigits = 0;
    bool point = false, any = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('.') && !point) {
            point = true;
            continue;
        }
        if (!c.isDigit())
            throw std::invalid_argument("not a decimal number: " + text.toStdString());
        any = true;
        if (!point) {
            whole = whole * 10 + c.digitValue();
        } else if (fractionDigits < Places) {
            fraction = fraction * 10 + c.digitValue();
            ++fractionDigits;
        } else if (c != QLatin1Char('0')) {
            throw std::invalid_argument("more than 12 decimals: " + text.toStdString());
        }
    }
    if (!any)
        throw std::invalid_argument("not a decimal number: " + text.toStdString());
    e.m_units = whole * One + fraction * power10(Places - fractionDigits);
    if (negative)
        e.m_units = -e.m_units;
    return e;
}

Exact Exact::fromValue(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Bool: return fromInt(value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float: {
        char buffer[64];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value.toDouble(), std::chars_format::fixed);
        return parse(QString::fromLatin1(buffer, result.ptr - buffer));
    }
    default: return parse(value.toString());
    }
}

Exact Exact::operator+(const Exact &other) const
{
    Exact e;
    e.m_units = m_units + other.m_units;
    return e;
}

Exact Exact::operator-(const Exact &other) const
{
    Exact e;
    e.m_units = m_units - other.m_units;
    return e;
}

Exact Exact::operator*(const Exact &other) const
{
    __int128 product;
    if (__builtin_mul_overflow(m_units, other.m_units, &product))
        throw std::overflow_error("product too large for an exact decimal");
    if (product % One != 0)
        throw std::overflow_error("product needs more than 12 decimals");
    Exact e;
    e.m_units = product / One;
    return e;
}

Exact Exact::abs() const
{
    Exact e;
    e.m_units = m_units < 0 ? -m_units : m_units;
    return e;
}

Exact Exact::rounded(int places) const
{
    const __int128 unit = power10(Places - places);
    Exact e;
    e.m_units = divideRounded(m_units, unit, false) * unit;
    return e;
}

Exact Exact::roundedHalfEven(int places) const
{
    const __int128 unit = power10(Places - places);
    Exact e;
    e.m_units = divideRounded(m_units, unit, true) * unit;
    return e;
}

QString Exact::text() const
{
    const bool negative = m_units < 0;
    const __int128 magnitude = negative ? -m_units : m_units;
    QString text = digits(magnitude / One);
    QString fraction = digits(magnitude % One).rightJustified(Places, QLatin1Char('0'));
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    if (!fraction.isEmpty())
        text += QLatin1Char('.') + fraction;
    return negative ? QLatin1Char('-') + text : text;
}

QString Exact::fixed(int places) const
{
    const Exact r = rounded(places);
    const bool negative = r.m_units < 0;
    const __int128 magnitude = negative ? -r.m_units : r.m_units;
    QString text = digits(magnitude / One);
    if (places > 0)
        text += QLatin1Char('.') + digits(magnitude % One).rightJustified(Places, QLatin1Char('0')).left(places);
    return negative ? QLatin1Char('-') + text : text;
}

double Exact::toDouble() const
{
    return text().toDouble();
}

Exact Invoice::subTotal() const
{
    Exact sum;
    for (const Line &line : lines)
        if (line.category <= 4)
            sum += line.amount;
    return sum;
}

Exact Invoice::taxAndSurcharges() const
{
    Exact sum;
    for (const Line &line : lines)
        if (line.category > 4)
            sum += line.amount;
    return sum;
}

// ---- the site's rows ----

namespace {

struct TaxRate {
    QString id, description;
    Exact rate;
    int type = 0;
    int tag = 0;
    // The key under which the tax check lists store the tax: its id's length, ":" and the id.
    QString key() const { return id.isEmpty() ? QString() : QString::number(id.size()) + QLatin1Char(':') + id; }
};

struct Customer {
    QString id, name, materialTaxes, contactName, addr1, addr2, city, province, postalCode, phone1, phone2, email;
};

// A price source of a material: an order item or the material itself.
struct PriceSource {
    QString item, description;
    Exact unitPrice, additionalFee, minimumCharge;
    QString taxes;
};

struct HaulRate {
    QString contract, zone, vehicleType, description;
    Exact chargeRate, chargeFee, minimumCharge;
    bool hasChargeRate = false, hasChargeFee = false;
    QString taxes;
};

struct Ticket {
    int number = 0;
    int invoice = 0;
    int parent = 0;
    QDate date;
    QString customer, contract, material, zone, vehicleType, paymentMethod, paymentReference;
    bool hasCustomer = false;
    Exact quantity;
};

QString text(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString();
}

QDate dateOf(const QVariant &v)
{
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    return QDate::fromString(v.toString().left(10), Qt::ISODate);
}

QSqlQuery run(QSqlDatabase db, const QString &sql, const QVariantList &values = {})
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw std::runtime_error((sql + QStringLiteral(": ") + q.lastError().text()).toStdString());
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec())
        throw std::runtime_error((sql + QStringLiteral(": ") + q.lastError().text()).toStdString());
    return q;
}

class Site {
public:
    Site(QSqlDatabase db, int first, int last, const QString &tableName)
    {
        readTaxRates(db);
        readCustomers(db);
        readPriceSources(db);
        readHaulRates(db);
        readTickets(db, first, last, tableName);
        QSqlQuery q = run(db, QStringLiteral("SELECT invoice_number, invoice_date FROM vndrel30_invoice WHERE table_name = ? AND invoice_number "
                                             "BETWEEN ? AND ?"),
                          {tableName, first, last});
        while (q.next())
            invoiceDates.insert(q.value(0).toInt(), dateOf(q.value(1)));
    }

    QList<TaxRate> taxRates;
    QHash<QString, Customer> customers;
    std::map<int, QList<Ticket>> ticketsByInvoice;
    QHash<int, QDate> invoiceDates;

    const Customer *customer(const Ticket &t) const
    {
        const auto it = t.hasCustomer ? customers.constFind(t.customer) : customers.constEnd();
        return it == customers.constEnd() ? nullptr : &*it;
    }

    QString customerName(const Ticket &t) const
    {
        const Customer *c = customer(t);
        return c && !c->name.isNull() ? c->name : t.customer;
    }

    // The order items of the ticket's order that list its material, or else its material.
    QList<PriceSource> materialSources(const Ticket &t) const
    {
        QList<PriceSource> sources;
        if (t.material.isNull())
            return sources;
        if (!t.contract.isNull())
            sources = m_orderItems.value(t.contract + QChar(0) + t.material);
        if (!sources.isEmpty())
            return sources;
        const auto material = m_materials.constFind(t.material);
        if (material == m_materials.constEnd())
            return sources;
        PriceSource source = *material;
        const Customer *c = customer(t);
        if (c && !c->materialTaxes.isEmpty())
            source.taxes = c->materialTaxes;
        return {source};
    }

    QList<HaulRate> haulRates(const Ticket &t) const
    {
        QList<HaulRate> rates;
        if (t.contract.isNull() || t.zone.isNull() || t.vehicleType.isNull())
            return rates;
        for (const HaulRate &rate : m_haulRates)
            if (rate.contract == t.contract && rate.zone == t.zone && rate.vehicleType == t.vehicleType)
                rates << rate;
        return rates;
    }

private:
    void readTaxRates(QSqlDatabase db)
    {
        // The lookup list's order: the order in which taxes on taxes are charged.
        QSqlQuery q = run(db, QStringLiteral("SELECT tax_id, description, rate, type, tag FROM vndrel30_tax_rate ORDER BY tax_id"));
        while (q.next()) {
            TaxRate rate;
            rate.id = text(q.value(0));
            rate.description = text(q.value(1)).isEmpty() ? rate.id : text(q.value(1));
            rate.rate = Exact::fromValue(q.value(2));
            rate.type = q.value(3).toInt();
            rate.tag = q.value(4).toInt();
            taxRates << rate;
        }
    }

    void readCustomers(QSqlDatabase db)
    {
        QSqlQuery q = run(db, QStringLiteral("SELECT customer_id, name, material_taxes_payable, contact_name, addr1, addr2, city, province, "
                                             "postal_code, phone1, phone2, contact_email FROM vndrel30_customer"));
        while (q.next()) {
            Customer c{text(q.value(0)),  text(q.value(1)), text(q.value(2)),  text(q.value(3)),  text(q.value(4)),  text(q.value(5)),
                       text(q.value(6)),  text(q.value(7)), text(q.value(8)),  text(q.value(9)),  text(q.value(10)), text(q.value(11))};
            if (q.value(1).isNull())
                c.name = QString();
            customers.insert(c.id, c);
        }
    }

    void readPriceSources(QSqlDatabase db)
    {
        QSqlQuery items = run(db, QStringLiteral("SELECT contract_id, material_code, item, description, unit_price, additional_fee, "
                                                 "minimum_charge, taxes_payable FROM vndrel30_contract_item ORDER BY row_id"));
        while (items.next()) {
            if (items.value(0).isNull() || items.value(1).isNull())
                continue;
            m_orderItems[text(items.value(0)) + QChar(0) + text(items.value(1))] << PriceSource{
                text(items.value(2)), text(items.value(3)), Exact::fromValue(items.value(4)), Exact::fromValue(items.value(5)),
                Exact::fromValue(items.value(6)), text(items.value(7))};
        }
        QSqlQuery materials = run(db, QStringLiteral("SELECT material_code, description, unit_price, additional_fee, minimum_charge, "
                                                     "taxes_payable FROM vndrel30_material"));
        while (materials.next())
            m_materials.insert(text(materials.value(0)),
                               PriceSource{text(materials.value(0)), text(materials.value(1)), Exact::fromValue(materials.value(2)),
                                           Exact::fromValue(materials.value(3)), Exact::fromValue(materials.value(4)),
                                           text(materials.value(5))});
    }

    void readHaulRates(QSqlDatabase db)
    {
        QSqlQuery q = run(db, QStringLiteral("SELECT contract_id, zone, vehicle_type, description, charge_rate, charge_fee, minimum_charge, "
                                             "taxes_payable FROM vndrel30_haul_rate ORDER BY row_id"));
        while (q.next()) {
            HaulRate rate{text(q.value(0)),
                          text(q.value(1)),
                          text(q.value(2)),
                          text(q.value(3)),
                          Exact::fromValue(q.value(4)),
                          Exact::fromValue(q.value(5)),
                          Exact::fromValue(q.value(6)),
                          !q.value(4).isNull(),
                          !q.value(5).isNull(),
                          text(q.value(7))};
            m_haulRates << rate;
        }
    }

    void readTickets(QSqlDatabase db, int first, int last, const QString &tableName)
    {
        QString table = tableName;
        table.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        QSqlQuery q = run(db,
                          QStringLiteral("SELECT ticket_number, invoice_number, ticket_date_date, customer_id, contract_id, material_code, zone, "
                                         "vehicle_type, item_qty, net, payment_method, payment_reference, parent_serial_number FROM \"%1\" "
                                         "WHERE invoice_number BETWEEN ? AND ? ORDER BY invoice_number, ticket_number")
                              .arg(table),
                          {first, last});
        while (q.next()) {
            Ticket t;
            t.number = q.value(0).toInt();
            t.invoice = q.value(1).toInt();
            t.date = dateOf(q.value(2));
            t.hasCustomer = !q.value(3).isNull();
            t.customer = text(q.value(3));
            // A column that is NULL stays a null text: it matches no order, material or zone.
            t.contract = q.value(4).isNull() ? QString() : q.value(4).toString();
            t.material = q.value(5).isNull() ? QString() : q.value(5).toString();
            t.zone = q.value(6).isNull() ? QString() : q.value(6).toString();
            t.vehicleType = q.value(7).isNull() ? QString() : q.value(7).toString();
            // A weighed load keeps an item quantity of 0: its net weight is what it bills.
            const Exact counted = Exact::fromValue(q.value(8));
            t.quantity = counted.isZero() ? Exact::fromValue(q.value(9)) : counted;
            t.paymentMethod = text(q.value(10));
            t.paymentReference = text(q.value(11));
            t.parent = q.value(12).toInt();
            ticketsByInvoice[t.invoice] << t;
        }
    }

    QHash<QString, QList<PriceSource>> m_orderItems; // by order and material
    QHash<QString, PriceSource> m_materials;
    QList<HaulRate> m_haulRates;
};

// ---- the invoice lines ----

// The rate and fee lines of one ticket, in the order the rows of the four kinds come.
struct TicketLines {
    QList<Line> materialRates, materialFees, deliveryRates, deliveryFees;
};

TicketLines linesOf(const Site &site, const Ticket &t)
{
    TicketLines lines;
    auto line = [&t](int category, const char *method, const QString &item, const QString &description) {
        Line l;
        l.ticketNumber = t.number;
        l.category = category;
        l.shipMethod = QLatin1String(method);
        l.shipDate = t.date;
        l.item = item;
        l.description = description;
        l.materialCode = t.material;
        return l;
    };
    for (const PriceSource &source : site.materialSources(t)) {
        Line rate = line(1, "Material", source.item, source.description);
        rate.quantity = t.quantity;
        rate.price = source.unitPrice;
        rate.amount = (rate.quantity * rate.price).rounded(2);
        rate.minimumCharge = source.minimumCharge;
        rate.taxes = source.taxes;
        lines.materialRates << rate;
        if (!source.additionalFee.isZero()) {
            Line fee = line(2, "Material Fee", source.item, source.description);
            fee.quantity = Exact::fromInt(1);
            fee.price = fee.amount = source.additionalFee;
            fee.taxes = source.taxes;
            lines.materialFees << fee;
        }
    }
    for (const HaulRate &haul : site.haulRates(t)) {
        if (haul.hasChargeRate && !haul.chargeRate.isZero()) {
            Line rate = line(3, "Delivery", haul.zone, haul.description);
            rate.quantity = t.quantity;
            rate.price = haul.chargeRate;
            rate.amount = (rate.quantity * rate.price).rounded(2);
            rate.minimumCharge = haul.minimumCharge;
            rate.taxes = haul.taxes;
            lines.deliveryRates << rate;
        }
        if (haul.hasChargeFee && !haul.chargeFee.isZero()) {
            Line fee = line(4, "Delivery Fee", haul.zone, haul.description);
            fee.quantity = Exact::fromInt(1);
            fee.price = fee.amount = haul.chargeFee;
            fee.taxes = haul.taxes;
            lines.deliveryFees << fee;
        }
    }
    return lines;
}

// A rate line below its minimum is billed at the minimum; one that reaches it keeps no minimum.
void applyMinimumCharges(QList<Line> &rates)
{
    for (Line &line : rates) {
        if (line.minimumCharge.isZero())
            continue;
        if (line.amount < line.minimumCharge) {
            line.price = Exact();
            line.amount = line.minimumCharge;
        } else {
            line.minimumCharge = Exact();
        }
    }
}

QString percentText(const Exact &rate)
{
    // "0.##" of the rate in per cent.
    QString text = (rate * Exact::fromInt(100)).fixed(2);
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
            if (tax.id.isEmpty() || !line.taxes.contains(tax.id) || line.price.isZero())
                continue;
            line.price = (line.price * (Exact::fromInt(1) + tax.rate)).rounded(2);
            line.amount = (line.quantity * line.price).rounded(2);
        }
        return;
    }
    if (rates.isEmpty())
        return;
    QList<Line> added;
    for (const Line &line : rates) {
        if (tax.key().isEmpty() || !line.taxes.contains(tax.key()))
            continue;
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
            taxes.remove(tax.key());
            surcharge.taxes = taxes == QLatin1String(";") ? QString() : taxes;
        }
        added << surcharge;
    }
    rates << added;
    ++category;
}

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
    applyMinimumCharges(materialRates);
    applyMinimumCharges(deliveryRates);
    int category = 5;
    for (QList<Line> *rates : {&materialRates, &deliveryRates})
        for (const TaxRate &tax : site.taxRates)
            if (tax.type == 3 || tax.type == 4)
                applySurcharge(*rates, tax, category);
    QList<Line> lines = materialRates + materialFees + deliveryRates + deliveryFees;

    // Net-weight taxes: a line per ticket whose material (then whose haulage) names the tax, at
    // the ticket's quantity; every such tax uses up a category, lines or not.
    for (bool delivery : {false, true}) {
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
                    line.quantity = t.quantity;
                    line.price = tax.rate;
                    line.amount = (t.quantity * tax.rate).rounded(2);
                    lines << line;
                }
            }
            ++category;
        }
    }

    // Invoice-amount taxes on every line so far, each from the line's own amount.
    const QList<Line> taxed = lines;
    for (const TaxRate &tax : site.taxRates) {
        if (tax.type != 0)
            continue;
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
                line.quantity = source.amount;
                line.price = tax.rate;
                line.amount = (tax.rate * source.amount).rounded(4);
                lines << line;
            }
        ++category;
    }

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
        TaxTotal &total = totals[{line.category, line.price, line.description}];
        total.category = line.category;
        total.description = line.description;
        total.rate = line.price;
        total.quantity += line.quantity;
        total.amount += line.amount;
    }
    for (auto &[key, total] : totals) {
        total.quantity = total.quantity.rounded(2);
        total.amount = total.amount.rounded(2);
        invoice.taxTotals << total;
    }
    return invoice;
}

// ---- import-file text ----

// The text in Windows-1252: a character the code page lacks becomes "?".
QByteArray windows1252(const QString &text)
{
    static const QHash<char16_t, char> extra = {
        {0x20AC, char(0x80)}, {0x201A, char(0x82)}, {0x0192, char(0x83)}, {0x201E, char(0x84)}, {0x2026, char(0x85)},
        {0x2020, char(0x86)}, {0x2021, char(0x87)}, {0x02C6, char(0x88)}, {0x2030, char(0x89)}, {0x0160, char(0x8A)},
        {0x2039, char(0x8B)}, {0x0152, char(0x8C)}, {0x017D, char(0x8E)}, {0x2018, char(0x91)}, {0x2019, char(0x92)},
        {0x201C, char(0x93)}, {0x201D, char(0x94)}, {0x2022, char(0x95)}, {0x2013, char(0x96)}, {0x2014, char(0x97)},
        {0x02DC, char(0x98)}, {0x2122, char(0x99)}, {0x0161, char(0x9A)}, {0x203A, char(0x9B)}, {0x0153, char(0x9C)},
        {0x017E, char(0x9E)}, {0x0178, char(0x9F)}};
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
            bytes += char(u);
        else
            bytes += extra.value(u, '?');
    }
    return bytes;
}

QString quotedCsv(const QString &value)
{
    QString inner = value;
    inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

struct QuickBooksRow {
    int invoice = 0;
    QString customer;
    QString item, description;
    Exact quantity, rate, amount;
    int ticket = 0;
    int kind = 0;
};

QList<QuickBooksRow> quickBooksRows(const Site &site)
{
    // The four line queries in the module's order; the file's sort keeps that order among equal
    // keys.
    QList<QuickBooksRow> kinds[4];
    for (const auto &[number, tickets] : site.ticketsByInvoice)
        for (const Ticket &t : tickets) {
            const TicketLines lines = linesOf(site, t);
            const QList<Line> *of[4] = {&lines.materialRates, &lines.materialFees, &lines.deliveryRates, &lines.deliveryFees};
            for (int k = 0; k < 4; ++k)
                for (const Line &line : *of[k])
                    kinds[k] << QuickBooksRow{number, site.customerName(t), line.item, line.description, line.quantity, line.price,
                                              line.amount, t.number, k + 1};
        }
    QList<QuickBooksRow> rows = kinds[0] + kinds[1] + kinds[2] + kinds[3];
    std::stable_sort(rows.begin(), rows.end(), [](const QuickBooksRow &a, const QuickBooksRow &b) {
        return std::tie(a.invoice, a.ticket, a.kind) < std::tie(b.invoice, b.ticket, b.kind);
    });
    return rows;
}

// ---- Sage 50 ----

struct SageLine {
    int ticket = 0; // 0: no ticket marker
    QString item;
    Exact quantity, price, amount;
    QString taxes;
};

class Sage50Block {
public:
    explicit Sage50Block(const QList<TaxRate> &taxes) : m_taxes(taxes), m_amounts(taxes.size()) {}

    // An item line: the ticket marker, the four fields and a tax group per invoice-amount tax
    // the line names; its taxes join the block's totals.
    QString itemLine(const SageLine &line)
    {
        QString text;
        if (line.ticket >= 1)
            text = QStringLiteral("<! Ticket # %1\n").arg(line.ticket);
        text += quotedFields({line.item, formatted(line.quantity, 4), formatted(line.price, 4), formatted(line.amount, 2)});
        for (int i = 0; i < m_taxes.size(); ++i) {
            const TaxRate &tax = m_taxes[i];
            if (tax.type != 0 || tax.id.isEmpty() || !line.taxes.contains(tax.id))
                continue;
            const Exact amount = (line.amount * tax.rate).rounded(2);
            text += QLatin1Char(',') + taxGroup(tax, amount);
            m_amounts[i] += amount;
        }
        return collapsed(text);
    }

    // The tax-by-weight lines of an item line: one per net-weight tax it names, which keep the
    // item's taxes.
    QList<SageLine> byWeight(const SageLine &line) const
    {
        QList<SageLine> lines;
        for (const TaxRate &tax : m_taxes)
            if (tax.type == 1 && !tax.id.isEmpty() && line.taxes.contains(tax.id))
                lines << SageLine{0, tax.id, line.quantity, tax.rate, (line.quantity * tax.rate).rounded(2), line.taxes};
        return lines;
    }

    Exact taxTotal() const
    {
        Exact sum;
        for (const Exact &amount : m_amounts)
            sum += amount;
        return sum;
    }

    // Every tax with this block's total, for the order header.
    QString summaryTaxGroups() const
    {
        QString text;
        for (int i = 0; i < m_taxes.size(); ++i)
            text += QLatin1Char(',') + taxGroup(m_taxes[i], m_amounts[i]);
        return text;
    }

    static QString quotedFields(const QStringList &values)
    {
        QStringList fields;
        for (const QString &value : values)
            fields << QLatin1Char('"') + value + QLatin1Char('"');
        return fields.join(QLatin1Char(','));
    }
    // Every comma followed by two double quotes becomes a lone comma.
    static QString collapsed(QString text) { return text.replace(QStringLiteral(",\"\""), QStringLiteral(",")); }
    // "###0.00;(-###0.00)" and "###0.0000;(-###0.0000)": a negative number in parentheses.
    static QString formatted(const Exact &value, int places)
    {
        const QString text = value.abs().fixed(places);
        return value.isNegative() && !value.rounded(places).isZero() ? QStringLiteral("(-%1)").arg(text) : text;
    }

private:
    static QString taxGroup(const TaxRate &tax, const Exact &amount)
    {
        constexpr int RefundableBit = 1;
        return quotedFields({tax.id, QStringLiteral("0"), QString::number(tax.tag & RefundableBit ? 1 : 0),
                             (tax.rate * Exact::fromInt(100)).rounded(2).fixed(2), amount.fixed(2)});
    }

    QList<TaxRate> m_taxes;
    QList<Exact> m_amounts;
};

struct SageInvoiceRows {
    QString customerLine;
    QString paidByType, paidBySource;
    // Per ticket, ascending: its material rows (rate, then fee) and its freight rows.
    std::map<int, std::pair<QList<SageLine>, QList<SageLine>>> tickets;
};

QString customerLine(const Site &site, const Ticket &t)
{
    const Customer *c = site.customer(t);
    const Customer none;
    const Customer &cu = c ? *c : none;
    return Sage50Block::collapsed(Sage50Block::quotedFields({site.customerName(t), QStringLiteral("0"), cu.contactName, cu.addr1, cu.addr2,
                                                             cu.city, cu.province, cu.postalCode, QString(), cu.phone1, cu.phone2,
                                                             QString(), cu.email}));
}

// "mm/dd/yyyy" with "-" as the separator, month first.
QString sageDate(QDate date)
{
    return date.toString(QStringLiteral("MM-dd-yyyy"));
}

} // namespace

QList<Invoice> ExpectedInvoices(QSqlDatabase db, int firstNumber, int lastNumber, const QString &tableName)
{
    const Site site(db, firstNumber, lastNumber, tableName);
    QList<Invoice> invoices;
    for (const auto &[number, tickets] : site.ticketsByInvoice)
        invoices << invoiceOf(site, number, tickets);
    return invoices;
}

QByteArray ExpectedQuickBooksFile(QSqlDatabase db, int firstNumber, int lastNumber, QDate invoiceDate, const QString &taxCode,
                                  QuickBooksTarget target, const QString &tableName)
{
    const Site site(db, firstNumber, lastNumber, tableName);
    const bool online = target == QuickBooksTarget::Online;
    const QStringList columns = online ? QStringList{"InvoiceNo", "Customer", "InvoiceDate", "Item", "Description", "Quantity", "ItemRate",
                                                     "Amount", "TaxCode", "Currency", "Other1", "Other2"}
                                       : QStringList{"RefNumber", "Customer", "TxnDate", "Item", "Description", "Quantity", "ItemRate",
                                                     "Amount", "SalesTaxCode", "Other1", "Other2"};
    QStringList header;
    for (const QString &column : columns)
        header << quotedCsv(column);
    QString file = header.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    const QString date = invoiceDate.toString(QStringLiteral("yyyy-MM-dd"));
    for (const QuickBooksRow &row : quickBooksRows(site)) {
        QStringList fields{QString::number(row.invoice), quotedCsv(row.customer), quotedCsv(date), quotedCsv(row.item),
                           quotedCsv(row.description), row.quantity.text(), row.rate.text(), row.amount.text(), quotedCsv(taxCode)};
        if (online)
            fields << quotedCsv(QStringLiteral("CAD"));
        fields << QString::number(row.ticket) << QString::number(row.kind);
        file += fields.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    }
    return windows1252(file);
}

QByteArray ExpectedSage50File(QSqlDatabase db, int firstNumber, int lastNumber, QDate invoiceDate, Sage50File kind,
                              const QString &tableName)
{
    const Site site(db, firstNumber, lastNumber, tableName);
    const QString dateText = sageDate(invoiceDate);
    QStringList items{QStringLiteral("<Version>\n\"12001\",\"1\"\n</Version>")};
    for (const auto &[number, allTickets] : site.ticketsByInvoice) {
        // The file lists complete tickets; an invoice without a material line has no customer.
        QList<Ticket> tickets;
        for (const Ticket &t : allTickets)
            if (t.parent == -2)
                tickets << t;
        SageInvoiceRows rows;
        bool anyMaterial = false;
        for (const Ticket &t : tickets) {
            auto &[material, freight] = rows.tickets[t.number];
            const TicketLines lines = linesOf(site, t);
            for (const QList<Line> *of : {&lines.materialRates, &lines.materialFees})
                for (const Line &line : *of)
                    material << SageLine{t.number, line.item, line.quantity, line.price, line.amount, line.taxes};
            for (const QList<Line> *of : {&lines.deliveryRates, &lines.deliveryFees})
                for (const Line &line : *of)
                    freight << SageLine{t.number, line.item, line.quantity, line.price, line.amount, line.taxes};
            if (!material.isEmpty() && !anyMaterial) {
                anyMaterial = true;
                rows.customerLine = customerLine(site, t);
                rows.paidByType = t.paymentMethod;
                rows.paidBySource = t.paymentReference;
            }
        }
        if (!anyMaterial)
            continue;
        Sage50Block block(site.taxRates);
        QStringList lines;
        const QString invoice = QString::number(number);
        if (kind == Sage50File::SalesInvoice) {
            Exact sum;
            for (auto &[ticket, ticketRows] : rows.tickets)
                for (const QList<SageLine> *of : {&ticketRows.first, &ticketRows.second})
                    for (const SageLine &line : *of) {
                        sum += line.amount;
                        lines << block.itemLine(line);
                        for (const SageLine &weight : block.byWeight(line)) {
                            sum += weight.amount;
                            lines << block.itemLine(weight);
                        }
                    }
            const Exact total = (sum + block.taxTotal()).rounded(2);
            items << QStringLiteral("<SalInvoice>") << rows.customerLine;
            items << Sage50Block::collapsed(QStringLiteral("<! Invoice # %1\n").arg(number) +
                                            Sage50Block::quotedFields({QString::number(lines.size()), invoice, invoice, dateText,
                                                                       rows.paidByType, rows.paidBySource, total.fixed(2),
                                                                       QStringLiteral("0.00")}));
            items << lines << QStringLiteral("</SalInvoice>");
        } else {
            // Lines summed per item, price and taxes: material, then freight.
            Exact sum;
            for (bool freight : {false, true}) {
                std::map<std::tuple<QString, Exact, QString>, SageLine> grouped;
                for (auto &[ticket, ticketRows] : rows.tickets)
                    for (const SageLine &line : freight ? ticketRows.second : ticketRows.first) {
                        SageLine &g = grouped[{line.item, line.price, line.taxes}];
                        g.item = line.item;
                        g.price = line.price;
                        g.taxes = line.taxes;
                        g.quantity += line.quantity;
                        g.amount += line.amount;
                    }
                for (const auto &[key, line] : grouped) {
                    sum += line.amount;
                    lines << block.itemLine(line);
                }
            }
            QString header = Sage50Block::quotedFields({QString::number(lines.size()), invoice, dateText, dateText, sum.fixed(2),
                                                        QStringLiteral("0.00")}) +
                             block.summaryTaxGroups();
            header.remove(QStringLiteral("\"\""));
            items << QStringLiteral("<SalOrder>") << rows.customerLine << header << lines << QStringLiteral("</SalOrder>");
        }
    }
    return windows1252(items.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

QString Describe(const QList<Invoice> &invoices)
{
    QString text;
    for (const Invoice &invoice : invoices) {
        QStringList tickets;
        for (int t : invoice.ticketNumbers)
            tickets << QString::number(t);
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
