#pragma once

#include "MasterData/Modules/DMOrder.h"
#include "MasterData/Modules/DMTruck.h"
#include "Platform/Data/Dataset/Decimal.h"
#include "RetailFixture.h"

// A sale of today (serial 123, header gross 5000 and tare 1000) beside materials, a customer
// with two orders and the tax GST at 5 %:
// - materials GRAVEL (the weight unit T3, 10.00, no taxes), SAND (each, 20.00, GST, minimum
//   50.00), ROCK (each, 12.50, no minimum) and PEBBLE (the unit E8 of an eighth, 1.00);
// - order O1 lists GRAVEL (each, 9.00 less 10 % less 0.50, GST) and SAND (each, 18.00,
//   minimum 40.00); order O2 lists nothing.
// The order module of the retail module stands on O1 once `useOrder` is called, as the sale's
// order editor leaves it.
class PricingFixture : public RetailFixture {
protected:
    void SetUp() override
    {
        RetailFixture::SetUp();
        if (IsSkipped())
            return;
        useTaxRates({"'GST', 0.05, 0, 0"});
        db()->execSQL("INSERT INTO vndrel30_measurement_unit (unit_id, description, unit_type, conversion_factor_1, conversion_factor_2) "
                      "VALUES ('E8', 'Eighths', 1, 0.125, 0.125)");
        DMLookupTables->LoadMeasurementUnits();
        makeRetail();
        const auto material = [this](const char *code, const char *description, const char *unit, double price, const char *taxes, double minimum) {
            db()->execSQL("INSERT INTO vndrel30_material (material_code, description, ticket_unit, invoice_unit, unit_price, taxes_payable, "
                          "minimum_charge) VALUES (:c, :d, 'kg', :u, :p, :t, :m)",
                          {code, description, unit, price, taxes, minimum});
        };
        material("GRAVEL", "Crushed gravel", "T3", 10, "", 0);
        material("SAND", "Washed sand", "EA", 20, ";3:GST", 50);
        material("ROCK", "Rip rap", "EA", 12.5, "", 0);
        material("PEBBLE", "Pea pebble", "E8", 1, "", 0);
        db()->execSQL("INSERT INTO vndrel30_customer (customer_id, name) VALUES ('C1', 'Springfield Paving')");
        for (const char *order : {"O1", "O2"})
            db()->execSQL("INSERT INTO vndrel30_contract (contract_id, customer_id, customer_row_id) VALUES (:o, 'C1', "
                          "(SELECT row_id FROM vndrel30_customer WHERE customer_id = 'C1'))",
                          {order});
        const auto orderItem = [this](const char *code, const char *description, double price, double pct, double perUnit, const char *taxes,
                                      double minimum) {
            db()->execSQL("INSERT INTO vndrel30_contract_item (contract_id, contract_row_id, item, material_code, description, invoice_unit, "
                          "unit_price, pct_discount, unit_price_discount, taxes_payable, minimum_charge) VALUES ('O1', (SELECT row_id FROM "
                          "vndrel30_contract WHERE contract_id = 'O1'), :i, :i2, :d, 'EA', :p, :pc, :pu, :t, :m)",
                          {code, code, description, price, pct, perUnit, taxes, minimum});
        };
        orderItem("SAND", "Sand by the bag", 18, 0, 0, "", 40);
        orderItem("GRAVEL", "Gravel, order price", 9, 10, 0.5, ";3:GST", 0);
        storeSale(123, 5000, 1000);
        openSales();
    }

    TDMOrder *orders() { return retail->DMTruck->GetDMOrder(); }

    // The sale's order, and the order module on it.
    void useOrder(const char *order)
    {
        orders()->OpenQueries();
        ASSERT_TRUE(orders()->DataSourceCustomer->dataSet()->locate("customer_id", "C1"));
        ASSERT_TRUE(orders()->QueryOrder->locate("contract_id", order));
        Data::Query *header = retail->QueryTicketInbound;
        header->edit();
        header->fieldByName("contract_id")->setAsString(QString::fromLatin1(order));
        header->post();
    }

    static std::string text(const QVariant &value) { return value.isNull() ? "null" : Data::Decimal::fromVariant(value).toString().toStdString(); }
    std::string amount(const char *name) { return text(line(name)->value()); }
    // A stored line's column, as decimal text for numbers.
    std::string stored(int serial, const char *column)
    {
        const QVariant value = db()->execSQLScalar(QStringLiteral("SELECT %1 FROM tickets_a_item WHERE serial_number = :s").arg(QLatin1String(column)),
                                                   {serial});
        if (value.isNull())
            return "null";
        bool number = false;
        value.toString().toDouble(&number);
        return number ? text(value.toDouble()) : value.toString().toStdString();
    }
};
