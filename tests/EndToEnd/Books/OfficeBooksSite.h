#pragma once

#include <QDate>
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <map>

#include "OfficeBooks.h"

// The rows of the site's database the books are worked out from (taxes, customers, order items,
// materials, haul rates and the posted tickets), read with plain SELECTs, and the rate and fee
// lines each ticket gets from its price sources. The invoices (OfficeBooks.cpp) and the import
// files (OfficeBooksImportFiles.cpp) are both built on these; nothing outside the books uses them.
namespace OfficeBooks {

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
    QString customer, contract, item, material, zone, vehicleType, paymentMethod, paymentReference;
    bool hasCustomer = false;
    // What the ticket is billed on: the material on its quantity in the invoice unit, the haulage
    // and the taxes by weight on its net in the ticket unit.
    Exact materialQuantity, netQuantity;
};

class Site {
public:
    // The site's lookup tables and the tickets of the invoices numbered first to last.
    Site(QSqlDatabase db, int first, int last, const QString &tableName);

    QList<TaxRate> taxRates;
    QHash<QString, Customer> customers;
    std::map<int, QList<Ticket>> ticketsByInvoice;
    QHash<int, QDate> invoiceDates;

    const Customer *customer(const Ticket &t) const;
    QString customerName(const Ticket &t) const;
    // The one price source of the ticket: its own item of its order (contract_id and item; the
    // first of two items that share a code), else its material; none when neither prices it.
    QList<PriceSource> materialSources(const Ticket &t) const;
    QList<HaulRate> haulRates(const Ticket &t) const;

private:
    void readTaxRates(QSqlDatabase db);
    void readUnitTypes(QSqlDatabase db);
    void readCustomers(QSqlDatabase db);
    void readPriceSources(QSqlDatabase db);
    void readHaulRates(QSqlDatabase db);
    void readTickets(QSqlDatabase db, int first, int last, const QString &tableName);

    QHash<QString, int> m_unitTypes; // unit_type by unit_id: 1 weight, 2 quantity
    QHash<QString, QList<PriceSource>> m_orderItems; // by order and item code, in row order
    QHash<QString, QList<PriceSource>> m_orderMaterials; // by order and material code, in row order
    QHash<QString, PriceSource> m_materials;
    QList<HaulRate> m_haulRates;
};

// The rate and fee lines of one ticket, in the order the rows of the four kinds come.
struct TicketLines {
    QList<Line> materialRates, materialFees, deliveryRates, deliveryFees;
};

// The ticket's lines as its price sources and haul rates give them, each rate line raised to its
// minimum charge when below it, before the invoice applies surcharges and taxes.
TicketLines linesOf(const Site &site, const Ticket &t);

} // namespace OfficeBooks
