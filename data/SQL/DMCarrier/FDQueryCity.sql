-- The cities in use, for the pick list of the city columns.
SELECT city FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_carrier WHERE city IS NOT NULL AND city <> ''
UNION
SELECT city FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_driver WHERE city IS NOT NULL AND city <> ''
ORDER BY 1
