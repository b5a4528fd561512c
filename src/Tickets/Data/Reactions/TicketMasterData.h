#pragma once

#include <QPointer>
#include <functional>
#include <memory>

#include "Platform/Data/Dataset/DataSource.h"

// The master-data lists that the ticket reactions read, as the truck, carrier, order, customer
// and material modules offer them. The ticket data module reads nothing else of those modules,
// so whoever owns them fills this in; the lists are the modules' own and stay theirs.
//
// Columns read: trucks truck_id, vehicle_type, tare, manual_tare, allowed, owner, driver;
// trailers truck_id, tare, owner; carriers carrier_id; customers customer_id, company_id;
// orders (detail of the customers) contract_id, customer_id, purchase_order, company_id; items
// (detail of the orders) item, material_code, source, item_cost_code, ticket_unit, invoice_unit;
// haul rates zone; locations description; materials material_code, source.
struct TTicketMasterData {
    virtual ~TTicketMasterData() = default;

    QPointer<Data::DataSource> Trucks;
    QPointer<Data::DataSource> Trailer1;
    QPointer<Data::DataSource> Trailer2;
    QPointer<Data::DataSource> Carriers;
    QPointer<Data::DataSource> Drivers;
    QPointer<Data::DataSource> Customers;
    QPointer<Data::DataSource> Orders;
    QPointer<Data::DataSource> Items;
    QPointer<Data::DataSource> HaulRates;
    QPointer<Data::DataSource> PlacedAt;
    QPointer<Data::DataSource> Stations;
    QPointer<Data::DataSource> Materials;
    QPointer<Data::DataSource> Sources;
    QPointer<Data::DataSource> Zones;
    // Opens the lists that are closed at first (the order module's customers, orders, items, zones
    // and locations, and with them the truck list where the trucks come from a truck module); may be empty.
    std::function<void()> OpenOrderLists;

    // How the ticket module gets its master data when it is built; may raise, and may give
    // none (the reactions that need a list then leave the ticket alone).
    using Factory = std::function<std::unique_ptr<TTicketMasterData>()>;
    static Factory &DefaultFactory()
    {
        static Factory factory;
        return factory;
    }
};
