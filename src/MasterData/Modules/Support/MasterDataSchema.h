#pragma once

// Brings the tables of the master-data modules up to date on the connected database (when the
// data source's schema update is on), as each module does when it is built: at start-up this
// makes the tables that the lookup lists read exist before they are first loaded.
void UpdateMasterDataSchemas();
