-- The loads weighed in and not yet weighed out.
SELECT *
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_weighed_in
WHERE serial_number IS NULL
ORDER BY row_id
