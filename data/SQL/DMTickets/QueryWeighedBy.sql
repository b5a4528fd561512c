-- The names tickets of the table were weighed by, for the weighed-by list.
SELECT DISTINCT weighed_by
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}"&table_name"
WHERE weighed_by IS NOT NULL
ORDER BY weighed_by
