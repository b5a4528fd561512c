-- The drivers of the carrier in the parameter carrier_id.
SELECT *
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_driver
WHERE carrier_id = :carrier_id
ORDER BY driver_id
