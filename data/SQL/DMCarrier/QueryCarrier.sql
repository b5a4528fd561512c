SELECT *
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_carrier
ORDER BY carrier_id
