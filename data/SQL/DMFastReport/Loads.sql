-- The loads of the ticket table the Reports page picks, within its dates: one row per ticket.
SELECT t.ticket_number, t.ticket_date, t.truck_id, t.customer_id, t.material_code, t.gross, t.tare, t.net, t.ticket_unit
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}"&table_name" t
&where_clause
ORDER BY t.customer_id, t.ticket_date, t.ticket_number
