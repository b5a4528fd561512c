-- The containers of the selected tickets (table_name is the ticket table's container table,
-- where_clause the ticket query's own).
SELECT "row_id", "serial_number", "description", "tare", "qty"
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}"&table_name"
&where_clause
