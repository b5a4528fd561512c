-- The open weigh-ins of the ticket table in table_name (where_clause keeps those of
-- parent_serial_number -1).
SELECT t1.*
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}"&table_name" t1
&where_clause
ORDER BY t1.serial_number
