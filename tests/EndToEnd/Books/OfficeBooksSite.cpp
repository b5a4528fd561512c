/*
 * Loads one site's lookup tables and a range of invoiced tickets into memory, then works out the
 * material and haulage lines each ticket earns. The Site constructor does all the reading through
 * one helper that prepares, binds and executes, and throws when the database refuses. After that
 * the lookups run on the filled hashes and lists alone, without further queries. linesOf asks the
 * Site for a ticket's price sources and haul rates and turns each into a rate line, a fee line or
 * both, with minimum charges applied to the rate lines.
 */
#include "OfficeBooksSite.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <stdexcept>

namespace OfficeBooks {

namespace {

QString text(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString();
}

// The column may arrive as a date, a date with time, or text. From text only the first ten
// characters are parsed, so "2024-03-05 14:30:00" gives 5 March 2024. NULL and text that is no ISO
// date both give an invalid QDate rather than an error.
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

// Values are bound by position, so their order must follow the question marks in the SQL. The
// query comes back executed but standing before its first row: callers must call next() before
// they read a value. A failure carries the SQL and the database's own message.
QSqlQuery run(QSqlDatabase db, const QString &sql, const QVariantList &values = {})
{
    QSqlQuery q(db);
    // Has to be set before the query is executed; the rows can then be read once, from first to
    // last.
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw std::runtime_error((sql + QStringLiteral(": ") + q.lastError().text()).toStdString());
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec())
        throw std::runtime_error((sql + QStringLiteral(": ") + q.lastError().text()).toStdString());
    return q;
}

} // namespace

Site::Site(QSqlDatabase db, int first, int last, const QString &tableName)
{
    readTaxRates(db);
    readUnitTypes(db);
    readCustomers(db);
    readPriceSources(db);
    readHaulRates(db);
    // Must come after readUnitTypes: each ticket's billed quantity is settled while it is read,
    // and with m_unitTypes still empty every ticket would be billed on its net.
    readTickets(db, first, last, tableName);
    QSqlQuery q = run(db, QStringLiteral("SELECT invoice_number, invoice_date FROM vndrel30_invoice WHERE table_name = ? AND invoice_number "
                                         "BETWEEN ? AND ?"),
                      {tableName, first, last});
    while (q.next())
        invoiceDates.insert(q.value(0).toInt(), dateOf(q.value(1)));
}

// The pointer leads into the customers hash, so it holds only while that hash is left unchanged.
// It is null when the ticket has no customer and also when its customer is not in the table.
const Customer *Site::customer(const Ticket &t) const
{
    const auto it = t.hasCustomer ? customers.constFind(t.customer) : customers.constEnd();
    return it == customers.constEnd() ? nullptr : &*it;
}

QString Site::customerName(const Ticket &t) const
{
    const Customer *c = customer(t);
    // Only a NULL name falls back to the ticket's customer code; a name stored as an empty text is
    // kept as it is.
    return c && !c->name.isNull() ? c->name : t.customer;
}

QList<PriceSource> Site::materialSources(const Ticket &t) const
{
    // A ticket on an order is billed by the order alone: its own item, the first of two that
    // share a code, else the order's one item for its material; none else.
    if (!t.contract.isEmpty()) {
        // The zero character keeps the two codes apart in the joined key: order "A1" with item "2"
        // must not meet order "A" with item "12". An item code the order does not hold falls
        // through to the search by material.
        if (!t.item.isNull() && m_orderItems.contains(t.contract + QChar(0) + t.item))
            return m_orderItems.value(t.contract + QChar(0) + t.item).mid(0, 1);
        const QList<PriceSource> forMaterial = m_orderMaterials.value(t.contract + QChar(0) + t.material);
        // Two or more order items for the same material leave the choice open, so the ticket gets
        // no material line rather than a guessed price.
        return forMaterial.size() == 1 ? forMaterial : QList<PriceSource>();
    }
    QList<PriceSource> sources;
    const auto material = m_materials.constFind(t.material);
    if (material == m_materials.constEnd())
        return sources;
    // A copy, because the customer's taxes may replace the material's below and the entry in
    // m_materials serves other tickets too. Order items returned above keep their own taxes
    // whatever the customer has.
    PriceSource source = *material;
    const Customer *c = customer(t);
    if (c && !c->materialTaxes.isEmpty())
        source.taxes = c->materialTaxes;
    return {source};
}

QList<HaulRate> Site::haulRates(const Ticket &t) const
{
    QList<HaulRate> rates;
    // A null QString compares equal to an empty one, so without this check a ticket lacking a zone
    // would match a haul rate whose zone is NULL or empty.
    if (t.contract.isNull() || t.zone.isNull() || t.vehicleType.isNull())
        return rates;
    // Every matching rate is returned, in row order, and each one later gives its own delivery
    // lines.
    for (const HaulRate &rate : m_haulRates)
        if (rate.contract == t.contract && rate.zone == t.zone && rate.vehicleType == t.vehicleType)
            rates << rate;
    return rates;
}

void Site::readTaxRates(QSqlDatabase db)
{
    // The lookup list's order: the order in which taxes on taxes are charged.
    QSqlQuery q = run(db, QStringLiteral("SELECT tax_id, description, rate, type, tag FROM vndrel30_tax_rate ORDER BY tax_id"));
    while (q.next()) {
        TaxRate rate;
        rate.id = text(q.value(0));
        // A tax without a description goes by its id.
        rate.description = text(q.value(1)).isEmpty() ? rate.id : text(q.value(1));
        rate.rate = Exact::fromValue(q.value(2));
        rate.type = q.value(3).toInt();
        rate.tag = q.value(4).toInt();
        taxRates << rate;
    }
}

void Site::readUnitTypes(QSqlDatabase db)
{
    QSqlQuery q = run(db, QStringLiteral("SELECT unit_id, unit_type FROM vndrel30_measurement_unit"));
    while (q.next())
        m_unitTypes.insert(text(q.value(0)), q.value(1).toInt());
}

void Site::readCustomers(QSqlDatabase db)
{
    QSqlQuery q = run(db, QStringLiteral("SELECT customer_id, name, material_taxes_payable, contact_name, addr1, addr2, city, province, "
                                         "postal_code, phone1, phone2, contact_email FROM vndrel30_customer"));
    while (q.next()) {
        // Filled by position: the columns of the SELECT must stay in the order of Customer's
        // fields.
        Customer c{text(q.value(0)),  text(q.value(1)), text(q.value(2)),  text(q.value(3)),  text(q.value(4)),  text(q.value(5)),
                   text(q.value(6)),  text(q.value(7)), text(q.value(8)),  text(q.value(9)),  text(q.value(10)), text(q.value(11))};
        if (q.value(1).isNull())
            c.name = QString();
        customers.insert(c.id, c);
    }
}

void Site::readPriceSources(QSqlDatabase db)
{
    QSqlQuery items = run(db, QStringLiteral("SELECT contract_id, material_code, item, description, unit_price, additional_fee, "
                                             "minimum_charge, taxes_payable FROM vndrel30_contract_item ORDER BY row_id"));
    while (items.next()) {
        if (items.value(0).isNull())
            continue;
        // One row can be filed under both its item code and its material code, with the same price
        // source. Reading by row_id is what makes "the first" of two items with one code a fixed
        // choice.
        const PriceSource source{text(items.value(2)),          text(items.value(3)),          Exact::fromValue(items.value(4)),
                                 Exact::fromValue(items.value(5)), Exact::fromValue(items.value(6)), text(items.value(7))};
        if (!items.value(2).isNull())
            m_orderItems[text(items.value(0)) + QChar(0) + text(items.value(2))] << source;
        if (!items.value(1).isNull())
            m_orderMaterials[text(items.value(0)) + QChar(0) + text(items.value(1))] << source;
    }
    QSqlQuery materials = run(db, QStringLiteral("SELECT material_code, description, unit_price, additional_fee, minimum_charge, "
                                                 "taxes_payable FROM vndrel30_material"));
    while (materials.next())
        m_materials.insert(text(materials.value(0)),
                           PriceSource{text(materials.value(0)), text(materials.value(1)), Exact::fromValue(materials.value(2)),
                                       Exact::fromValue(materials.value(3)), Exact::fromValue(materials.value(4)),
                                       text(materials.value(5))});
}

void Site::readHaulRates(QSqlDatabase db)
{
    QSqlQuery q = run(db, QStringLiteral("SELECT contract_id, zone, vehicle_type, description, charge_rate, charge_fee, minimum_charge, "
                                         "taxes_payable FROM vndrel30_haul_rate ORDER BY row_id"));
    while (q.next()) {
        // Also filled by position, but the two flags stand before the taxes. They record whether
        // the rate and the fee were present in the row, apart from their values.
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

void Site::readTickets(QSqlDatabase db, int first, int last, const QString &tableName)
{
    QString table = tableName;
    // A table name cannot be bound as a value, so it is written into the SQL as a quoted
    // identifier. A double quote inside it has to be doubled, or it would end the identifier
    // early.
    table.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    QSqlQuery q = run(db,
                      QStringLiteral("SELECT ticket_number, invoice_number, ticket_date_date, customer_id, contract_id, material_code, zone, "
                                     "vehicle_type, item_qty, item_uom, net_3, payment_method, payment_reference, parent_serial_number, item "
                                     "FROM \"%1\" "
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
        // A material sold by a quantity unit (a load, a cubic yard) is billed the item quantity
        // the operator entered; one sold by weight its net in the ticket unit, whatever the
        // weighing screen left in the item quantity (0). A unit the table does not hold is no
        // quantity unit.
        constexpr int QuantityUnit = 2;
        const bool soldByQuantity = !q.value(9).isNull() && m_unitTypes.value(text(q.value(9)), 0) == QuantityUnit;
        t.netQuantity = Exact::fromValue(q.value(10));
        t.materialQuantity = soldByQuantity ? Exact::fromValue(q.value(8)) : t.netQuantity;
        t.paymentMethod = text(q.value(11));
        t.paymentReference = text(q.value(12));
        t.parent = q.value(13).toInt();
        t.item = q.value(14).isNull() ? QString() : q.value(14).toString();
        // The map runs by ascending invoice number, and the query's order leaves each invoice's
        // tickets by ascending ticket number.
        ticketsByInvoice[t.invoice] << t;
    }
}

namespace {

// A rate line below its minimum is billed at the minimum, its price shown as 0; one that reaches
// it keeps no minimum. The invoice and every import file bill a rate line so.
void billAtMinimum(Line &rate)
{
    // A minimum of zero means none is set. With a minimum of 50, an amount of 37.50 becomes 50
    // with price 0 and the minimum kept; an amount of exactly 50 keeps its price and loses the
    // minimum. Amount and minimum must both be set on the line before this runs.
    if (rate.minimumCharge.isZero())
        return;
    if (rate.amount < rate.minimumCharge) {
        rate.price = Exact();
        rate.amount = rate.minimumCharge;
    } else {
        rate.minimumCharge = Exact();
    }
}

} // namespace

TicketLines linesOf(const Site &site, const Ticket &t)
{
    TicketLines lines;
    // Fills what all four kinds of line share; quantity, price, amount and taxes are left to the
    // caller.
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
        rate.quantity = t.materialQuantity;
        rate.price = source.unitPrice;
        // Rounded before the comparison with the minimum: 12.4995 at 8 is 99.996, which rounds to
        // 100.00 and so reaches a minimum of 100. The line is added even when the price is zero,
        // unlike a delivery line.
        rate.amount = (rate.quantity * rate.price).rounded(2);
        rate.minimumCharge = source.minimumCharge;
        billAtMinimum(rate);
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
        // A missing or zero rate gives no delivery line, so the haul rate's minimum is not billed
        // either.
        if (haul.hasChargeRate && !haul.chargeRate.isZero()) {
            Line rate = line(3, "Delivery", haul.zone, haul.description);
            rate.quantity = t.netQuantity;
            rate.price = haul.chargeRate;
            rate.amount = (rate.quantity * rate.price).rounded(2);
            rate.minimumCharge = haul.minimumCharge;
            billAtMinimum(rate);
            rate.taxes = haul.taxes;
            lines.deliveryRates << rate;
        }
        // Independent of the rate above: a haul rate with only a fee gives just the fee line. Fees
        // are billed once per ticket, and no minimum applies to them.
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

} // namespace OfficeBooks
