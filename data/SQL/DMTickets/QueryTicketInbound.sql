-- The incomplete and scheduled tickets of the ticket table in table_name (where_clause chooses
-- them by parent_serial_number).
SELECT t1.*
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}"&table_name" t1
&where_clause
ORDER BY t1.serial_number
