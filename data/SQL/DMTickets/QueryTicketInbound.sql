-- The incomplete and scheduled tickets of the ticket table in table_name (where_clause chooses
-- them by parent_serial_number). No ORDER BY: the list orders its rows itself, and an order by
-- serial number would lead the engine past the state index through the whole table.
SELECT t1.*
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}"&table_name" t1
&where_clause
