#pragma once

#include <QUuid>

#include "MasterData/Modules/DMOrder.h"
#include "MasterData/Modules/Support/MasterDataSchema.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Tickets/Filter/TicketFilterFixture.h"

// A tax of the lookup cache's tax-rate list.
struct TaxRow {
    const char *id;
    double rate;
    int type; // 0 Invoice Amount, 1 Net Weight, 3 and 4 surcharges
    int tag;  // 2 Summary, 4 Taxable
    const char *description = "";
};

// A connected database with two ticket tables, the order and master-data tables, an invoice
// table as posting makes it, and the tax-rate list of the lookup cache.
class InvoicingFixture : public TicketFilterFixture {
protected:
    void SetUp() override
    {
        TicketFilterFixture::SetUp();
        if (IsSkipped())
            return;
        connectWithTables({"shipment_ticket", "yard_ticket"});
        UpdateMasterDataSchemas();
        TDMOrder::UpdateSchema();
        const Data::Engine engine = db()->rdbmsKind();
        const QString key = engine == Data::Engine::PostgreSQL ? QStringLiteral("SERIAL PRIMARY KEY")
                            : engine == Data::Engine::MySQL    ? QStringLiteral("INTEGER AUTO_INCREMENT PRIMARY KEY")
                                                               : QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
        db()->execSQL(QStringLiteral("CREATE TABLE IF NOT EXISTS vndrel30_invoice (row_id %1, invoice_number INTEGER NOT NULL, "
                                     "invoice_date DATE, table_name VARCHAR(40))")
                          .arg(key));
    }

    void setTaxes(const QList<TaxRow> &taxes)
    {
        Data::MemTable rates;
        rates.addFieldDef("tax_id", Data::FieldType::String, 20);
        rates.addFieldDef("description", Data::FieldType::String, 60);
        rates.addFieldDef("rate", Data::FieldType::Float);
        rates.addFieldDef("tag", Data::FieldType::Integer);
        rates.addFieldDef("type", Data::FieldType::Integer);
        rates.open();
        for (const TaxRow &tax : taxes)
            rates.appendRecord({QString::fromUtf8(tax.id), QString::fromUtf8(tax.description), tax.rate, tax.tag, tax.type});
        DMLookupTables->SetTaxRates(&rates);
    }

    void addInvoice(const QString &table, int number, const QDate &date)
    {
        db()->execSQL("INSERT INTO vndrel30_invoice (invoice_number, invoice_date, table_name) VALUES (:n, :d, :t)", {number, date, table});
    }

    // A posted ticket of the table; on an order, its item is the order's item of its material (the
    // order items of these tests carry the material code as their item).
    void addPostedTicket(const QString &table, const QVariant &invoice, const QString &contract, const QString &material, int net,
                         const QString &zone = "Z1", const QString &vehicleType = "TRUCK")
    {
        db()->execSQL(QStringLiteral("INSERT INTO %1 (ml_uuid, ticket_date, ticket_date_date, parent_serial_number, invoice_number, "
                                     "contract_id, material_code, item, customer_id, zone, vehicle_type, gross, tare, net, truck_id) "
                                     "VALUES (:u, :d, :dd, -2, :i, :c, :m, :m, 'CU', :z, :v, :g, 0, :n, 'T1')")
                          .arg(table),
                      {QUuid::createUuid().toString(), QDateTime(QDate(2026, 3, 2), QTime(8, 0)), QDate(2026, 3, 2), invoice, contract,
                       material, zone, vehicleType, net, net});
    }

    // A unit of the measurement-unit table: type 1 a weight unit (tonnes), 2 a quantity unit (loads,
    // cubic yards sold by volume).
    void setUnit(const QString &id, int type)
    {
        db()->execSQL("DELETE FROM vndrel30_measurement_unit WHERE unit_id = :u", {id});
        db()->execSQL("INSERT INTO vndrel30_measurement_unit (unit_id, description, unit_type, unit_label_1, unit_label_2) "
                      "VALUES (:u, :d, :t, :u1, :u2)",
                      {id, id + " unit", type, id.toLower(), id.toLower()});
    }

    // A posted ticket as the weighing screen leaves it: weighed in kilograms in a ticket unit whose
    // second factor makes net_3 (0.001: tonnes), sold by the unit sellUnit with the item quantity
    // itemQty (0 for a weight unit, the loads or yards for a quantity unit).
    void addSoldTicket(const QString &table, int invoice, const QString &contract, const QString &material, int net, double factor2,
                       const QString &sellUnit, double itemQty)
    {
        db()->execSQL(QStringLiteral("INSERT INTO %1 (ml_uuid, ticket_date, ticket_date_date, parent_serial_number, invoice_number, "
                                     "contract_id, material_code, item, customer_id, zone, vehicle_type, gross, tare, net, truck_id, "
                                     "conversion_factor_2, item_uom, item_qty) "
                                     "VALUES (:u, :d, :dd, -2, :i, :c, :m, :m, 'CU', 'Z1', 'TRUCK', :g, 0, :n, 'T1', :f, :uom, :q)")
                          .arg(table),
                      {QUuid::createUuid().toString(), QDateTime(QDate(2026, 3, 2), QTime(8, 0)), QDate(2026, 3, 2), invoice, contract,
                       material, net, net, factor2, sellUnit, itemQty});
    }

    void addOrderItem(const QString &contract, const QString &material, double price, double fee, double minimum, const QString &taxes)
    {
        db()->execSQL("INSERT INTO vndrel30_contract_item (contract_id, item, material_code, description, unit_price, additional_fee, "
                      "minimum_charge, taxes_payable) VALUES (:c, :i, :m, :d, :p, :f, :mc, :t)",
                      {contract, material, material, material + " stone", price, fee, minimum, taxes});
    }

    void addHaulRate(const QString &contract, double rate, double fee, double minimum, const QString &taxes)
    {
        db()->execSQL("INSERT INTO vndrel30_haul_rate (contract_id, zone, vehicle_type, description, charge_rate, charge_fee, "
                      "minimum_charge, taxes_payable) VALUES (:c, 'Z1', 'TRUCK', 'Haul Z1', :r, :f, :m, :t)",
                      {contract, rate, fee, minimum, taxes});
    }

    int count(const QString &sql, const QVariantList &values = {}) { return db()->execSQLScalar(sql, values).toInt(); }
};
