/*
 * Runs the schema updates of the master-data modules one after another, through static calls that
 * need no module instance. An exception from one of them goes to the caller, and the updates after
 * it do not run.
 */
#include "MasterData/MasterDataSchema.h"

#include "MasterData/DMCarrier.h"
#include "MasterData/DMCompanyInfo.h"
#include "MasterData/DMCustomer.h"
#include "MasterData/DMDestination.h"
#include "MasterData/DMMaterial.h"
#include "MasterData/DMMeasurementUnit.h"
#include "MasterData/DMSource.h"
#include "MasterData/DMTaxRate.h"
#include "MasterData/DMTruck.h"
#include "MasterData/DMVehicleType.h"
#include "MasterData/DMZone.h"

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
}
