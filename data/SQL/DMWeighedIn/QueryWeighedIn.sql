-- The loads weighed in and not yet weighed out.
SELECT *
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_weighed_in
ORDER BY row_id
