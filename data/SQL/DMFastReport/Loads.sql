-- The loads of the ticket table the Reports page picks, within its dates: one row per ticket.
-- The date filter's clause names the ticket table t1.
SELECT t1.ticket_number, t1.ticket_date, t1.truck_id, t1.customer_id, t1.material_code, t1.gross, t1.tare, t1.net, t1.ticket_unit
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}"&table_name" t1
&where_clause
ORDER BY t1.customer_id, t1.ticket_date, t1.ticket_number
