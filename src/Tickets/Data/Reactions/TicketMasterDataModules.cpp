#include "Tickets/Data/Reactions/TicketMasterDataModules.h"

#include "MasterData/Modules/DMCarrier.h"
#include "MasterData/Modules/DMOrder.h"
#include "MasterData/Modules/DMTruck.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Ui/Core/Component.h"
#include "Tickets/Data/Reactions/TicketMasterData.h"

namespace {

// The lists of the ticket module, with the modules that own them.
struct TTicketMasterDataModules : TTicketMasterData {
    TTicketMasterDataModules();
    ~TTicketMasterDataModules() override;

    std::unique_ptr<TDMTruck> DMTruck;
    std::unique_ptr<TDMCarrier> DMCarrier;
};

TTicketMasterDataModules::TTicketMasterDataModules()
{
    DMTruck.reset(Ui::Create<TDMTruck>(nullptr, 0));
    DMCarrier.reset(Ui::Create<TDMCarrier>(nullptr));
    Trucks = DMTruck->DataSourceTruck;
    Trailer1 = DMTruck->DataSourceTrailer1;
    Trailer2 = DMTruck->DataSourceTrailer2;
    Carriers = DMTruck->DataSourceCarrier;
    Drivers = DMCarrier->DataSourceDriver;
    if (TDMOrder *order = DMTruck->GetDMOrder()) {
        Customers = order->DataSourceCustomer;
        Orders = order->DataSourceOrder;
        Items = order->DataSourceItems;
        HaulRates = order->DataSourceHaulRate;
        PlacedAt = order->DataSourcePlacedAt;
        Stations = order->DataSourceStation;
        Materials = order->DataSourceMaterial;
        Sources = order->DataSourceSource;
        Zones = order->DataSourceZoneDistinct;
        // The order module is the truck module's child and lives as long as these lists do. The
        // truck lists open with the order lists: nothing else opens them for this module.
        TDMTruck *truck = DMTruck.get();
        OpenOrderLists = [truck, order] {
            truck->OpenQueries();
            order->OpenQueries();
        };
    }
}

// The lists go before the modules that own them.
TTicketMasterDataModules::~TTicketMasterDataModules()
{
    OpenOrderLists = nullptr;
    DMCarrier.reset();
    DMTruck.reset();
}

} // namespace

void InstallTicketMasterDataModules()
{
    TTicketMasterData::DefaultFactory() = [] { return std::make_unique<TTicketMasterDataModules>(); };
}
