-- The zones (haul rates) of the order whose row_id is in the parameter row_id.
SELECT *
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_haul_rate
WHERE contract_row_id = :row_id
ORDER BY contract_row_id, zone, vehicle_type
