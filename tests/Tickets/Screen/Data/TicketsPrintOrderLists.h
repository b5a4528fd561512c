/*
 * Offers a small fixed set of customers, orders and materials from memory, in place of the order
 * module's database. Each list gets a data source, and the detail links make a list follow its
 * master's current row: the customer narrows the orders, and the current order narrows its items,
 * zones, locations and stations. The lists and sources belong to this struct, so it must outlive
 * whatever uses the result of lists().
 */
#pragma once

#include <QByteArray>
#include <map>
#include <memory>

#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Tickets/Screen/Data/DMTicketsPrint.h"

// The order side of the ticket module as the order module offers it: customers, their orders
// (a detail of the customers), the current order's items, zones and locations, the materials.
struct TicketsPrintOrderLists {
    TicketsPrintOrderLists()
    {
        // The three customers cover no order, one order and two orders; C2 is also on hold.
        customers = table("Customers", {"row_id", "customer_id", "name", "company_id", "ticket_unit", "invoice_unit", "print_barcode", "hold", "payment_terms"},
                          {{1, "C0", "No Orders", "CO0", "kg", "t", 1, 0, 1}, {2, "C1", "One Order", "CO1", "lb", "lb", 0, 0, 1},
                           {3, "C2", "Two Orders", "CO2", "kg", "t", 0, 1, 1}});
        // The second column refers to a customer's row_id, not its customer_id: O11 holds 2 and so
        // belongs to C1, while O21 and O22 hold 3 and belong to C2.
        orders = table("Orders", {"row_id", "customer_row_id", "contract_id", "company_id", "ticket_unit", "invoice_unit", "print_barcode", "hold",
                                  "purchase_order", "contract_type"},
                       {{11, 2, "O11", "CP11", "t", "m3", 1, 0, "PO-11", 1}, {21, 3, "O21", "CP21", "kg", "t", 0, 0, "PO-21", 1},
                        {22, 3, "O22", "CP22", "lb", "t", 0, 0, "PO-22", 1}});
        detail(orders, customers, "customer_row_id");
        // O11 and O21 have one item each, O22 has two. Item F1 is the one whose code differs from
        // its material, FILL, so a mix-up of the two columns shows.
        items = table("Items", {"contract_row_id", "item", "material_code", "source", "item_cost_code", "ticket_unit", "invoice_unit", "ticket_table",
                                "print_barcode", "hold"},
                      {{11, "SAND", "SAND", "PIT1", "C-S", "t", "m3", "yard_a", 0, 0}, {21, "GRAVEL", "GRAVEL", "PIT2", "C-G", "kg", "t", "yard_a", 0, 0},
                       {22, "ROCK", "ROCK", "PIT3", "C-R", "lb", "t", "yard_a", 0, 0}, {22, "F1", "FILL", "PIT4", "C-F", "lb", "yd", "yard_a", 1, 0}});
        // O11 has one zone and O22 has two, while O21 has no zone, location or station at all.
        haulRates = table("HaulRates", {"contract_row_id", "zone"}, {{11, "Z1"}, {22, "Z2"}, {22, "Z3"}});
        placedAt = table("PlacedAt", {"contract_row_id", "description"}, {{11, "Site 11"}, {22, "A"}, {22, "B"}});
        stations = table("Stations", {"contract_row_id", "description"}, {{11, "S1"}, {11, "S2"}});
        for (Data::MemTable *list : {items, haulRates, placedAt, stations})
            detail(list, orders, "contract_row_id");
        // Not linked to an order, so the whole list stays visible; LOOSE is a material that no
        // order has as an item.
        materials = table("Materials", {"material_code", "description", "source", "invoice_unit", "ticket_unit", "ticket_table"},
                          {{"SAND", "Sand", "PIT1", "m3", "t", "yard_a"}, {"GRAVEL", "Gravel", "PIT2", "t", "kg", "yard_a"},
                           {"ROCK", "Rock", "PIT3", "t", "lb", "yard_a"}, {"FILL", "Fill", "PIT4", "yd", "lb", "yard_a"},
                           {"LOOSE", "Loose", "PIT9", "yd", "yd", "yard_a"}});
    }

    Data::MemTable *table(const char *name, std::initializer_list<const char *> columns, std::initializer_list<QVariantList> rows)
    {
        auto *list = new Data::MemTable(&owner);
        list->setObjectName(name);
        for (const char *column : columns) {
            // Names ending in "row_id" become integers, which takes in customer_row_id and
            // contract_row_id, as do the four names listed. A new number column must be added here
            // or it becomes text.
            const bool number = QByteArray(column).endsWith("row_id") || QByteArray(column) == "print_barcode" || QByteArray(column) == "hold"
                                || QByteArray(column) == "payment_terms" || QByteArray(column) == "contract_type";
            list->addFieldDef(column, number ? Data::FieldType::Integer : Data::FieldType::String, 40);
        }
        list->open();
        // Values are matched to columns by position, so each row must keep the order of the column
        // list.
        for (const QVariantList &row : rows)
            list->appendRecord(row);
        list->first();
        sources[name] = new Data::DataSource(list, &owner);
        return list;
    }

    void detail(Data::MemTable *list, Data::MemTable *master, const char *column)
    {
        // The master must have been made by table() already: looking up an unknown name in the map
        // yields a null source.
        list->setMasterSource(sources[master->objectName().toLatin1()]);
        list->setMasterFields("row_id");
        list->setDetailFields(column);
    }

    // The caller owns the returned object, but the sources in it still belong to owner. The names
    // must match those given to table() in the constructor.
    std::unique_ptr<TTicketOrderLists> lists()
    {
        auto made = std::make_unique<TTicketOrderLists>();
        made->DataSourceCustomer = sources["Customers"];
        made->DataSourceOrder = sources["Orders"];
        made->DataSourceItems = sources["Items"];
        made->DataSourceHaulRate = sources["HaulRates"];
        made->DataSourcePlacedAt = sources["PlacedAt"];
        made->DataSourceStation = sources["Stations"];
        made->DataSourceMaterial = sources["Materials"];
        return made;
    }

    QObject owner;
    std::map<QByteArray, Data::DataSource *> sources;
    Data::MemTable *customers, *orders, *items, *haulRates, *placedAt, *stations, *materials;
};

