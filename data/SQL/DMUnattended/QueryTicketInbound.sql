-- The weighed-in tickets of the ticket table in table_name; the list follows the chosen truck.
SELECT t1.*
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}"&table_name" t1
&where_clause
ORDER BY t1.truck_id, t1.serial_number
