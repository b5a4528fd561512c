-- The incomplete and scheduled tickets of the ticket table in table_name (where_clause chooses
-- them by parent_serial_number), each with the owner of its truck, which the inspector of the
-- weighed-in tickets shows; owner is no column of the ticket table, so no change writes it.
-- No ORDER BY: the list orders its rows itself, and an order by serial number would lead the
-- engine past the state index through the whole table.
SELECT t1.*, tr.owner
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}"&table_name" t1
LEFT JOIN {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_truck tr ON tr.truck_id = t1.truck_id
&where_clause
