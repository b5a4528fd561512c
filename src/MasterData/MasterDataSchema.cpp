#include "MasterData/MasterDataSchema.h"

#include "MasterData/DMCarrier.h"
#include "MasterData/DMDestination.h"
#include "MasterData/DMSource.h"
#include "MasterData/DMTruck.h"

void UpdateMasterDataSchemas()
{
    TDMDestination::UpdateSchema();
    TDMSource::UpdateSchema();
    TDMCarrier::UpdateSchema();
    TDMTruck::UpdateSchema();
}
