/*
 * Gathers the data sources, queries and modules of an order module into one set of lists for a
 * ticket module. The builder is registered as the default factory, so ticket modules get their
 * lists without calling it by name. The lists point at the order module's own objects, so both
 * work on the same datasets and current rows.
 */
#include "Tickets/Screen/Data/OrderModuleLists.h"

#include "MasterData/Modules/DMCustomer.h"
#include "MasterData/Modules/DMMaterial.h"
#include "MasterData/Modules/DMOrder.h"
#include "MasterData/Modules/DMTruck.h"
#include "MasterData/Modules/DMZone.h"
#include "Platform/Data/Sql/Query.h"

// Returns null for a null truck module as well as for one without an order module, so callers must
// test the result.
std::unique_ptr<TTicketOrderLists> OrderModuleLists(TDMTruck *truck)
{
    TDMOrder *order = truck ? truck->GetDMOrder() : nullptr;
    if (!order)
        return nullptr;
    auto lists = std::make_unique<TTicketOrderLists>();
    lists->DataSourceCustomer = order->DataSourceCustomer;
    lists->DataSourceOrder = order->DataSourceOrder;
    lists->DataSourceItems = order->DataSourceItems;
    lists->DataSourceHaulRate = order->DataSourceHaulRate;
    lists->DataSourcePlacedAt = order->DataSourcePlacedAt;
    lists->DataSourceStation = order->DataSourceStation;
    lists->DataSourceMaterial = order->DataSourceMaterial;
    lists->DataSourceItemTotals = order->DataSourceItemTotals;
    // The material module is optional: without it these two sources stay as the new lists had
    // them. The customer module's contact query below is treated alike.
    if (order->MaterialModule) {
        lists->DataSourceMaterialDrying = order->MaterialModule->DataSourceMaterialDrying;
        lists->DataSourceMaterialContainer = order->MaterialModule->DataSourceMaterialContainer;
    }
    lists->DataSourceZoneDistinct = order->DataSourceZoneDistinct;
    lists->DataSourceHaulRateDistinct = order->DataSourceHaulRateDistinct;
    lists->QueryContact = order->QueryContact;
    if (order->CustomerModule)
        lists->QueryCustomerContact = order->CustomerModule->QueryCustomerContact;
    // The order module is the truck module's child and lives as long as the ticket module's
    // truck module does, which outlives these lists.
    lists->OpenQueries = [order] { order->OpenQueries(); };
    // These modules are handed over as they are, null included, so a user of the lists must test
    // them too.
    lists->CustomerModule = order->CustomerModule;
    lists->MaterialModule = order->MaterialModule;
    lists->ZoneModule = order->ZoneModule;
    lists->OrderModule = order;
    return lists;
}

void InstallOrderModuleLists()
{
    // Stores the function itself; no lists are built until the factory is called.
    TTicketOrderLists::DefaultFactory() = OrderModuleLists;
}
