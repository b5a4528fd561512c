-- The haul rates of the orders by zone and vehicle type.
SELECT *
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_haul_rate
