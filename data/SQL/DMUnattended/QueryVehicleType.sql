-- The vehicle types a driver chooses from.
SELECT *
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_vehicle_type
ORDER BY "type"
