-- The zones of the orders (haul rates by zone and vehicle type).
SELECT "contract_id", "zone", "vehicle_type", "description", "parent_name", "charge_rate", "charge_fee", "charge_unit",
       "charge_code", "taxes_payable"
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}"vndrel30_haul_rate"
