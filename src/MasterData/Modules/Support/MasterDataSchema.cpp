#include "MasterData/Modules/Support/MasterDataSchema.h"

#include "MasterData/Modules/DMCarrier.h"
#include "MasterData/Modules/DMCompanyInfo.h"
#include "MasterData/Modules/DMCustomer.h"
#include "MasterData/Modules/DMDestination.h"
#include "MasterData/Modules/DMMaterial.h"
#include "MasterData/Modules/DMMeasurementUnit.h"
#include "MasterData/Modules/DMOrder.h"
#include "MasterData/Modules/DMSource.h"
#include "MasterData/Modules/DMTaxRate.h"
#include "MasterData/Modules/DMTruck.h"
#include "MasterData/Modules/DMVehicleType.h"
#include "MasterData/Modules/DMZone.h"

void UpdateMasterDataSchemas()
{
    TDMCompanyInfo::UpdateSchema();
    TDMCustomer::UpdateSchema();
    TDMMaterial::UpdateSchema();
    TDMMeasurementUnit::UpdateSchema();
    TDMTaxRate::UpdateSchema();
    TDMVehicleType::UpdateSchema();
    TDMZone::UpdateSchema();
    TDMDestination::UpdateSchema();
    TDMSource::UpdateSchema();
    TDMCarrier::UpdateSchema();
    TDMTruck::UpdateSchema();
    // The ticket tables' triggers count the loads of order items, and a terminal opened before
    // the Orders tile reads the orders of its trucks: a new database has them from the start.
    TDMOrder::UpdateSchema();
}
