-- The names the tickets of the ticket table in table_name were weighed by, for the weigher list.
SELECT DISTINCT t1.weighed_by
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}"&table_name" t1
WHERE t1.weighed_by IS NOT NULL
ORDER BY t1.weighed_by
