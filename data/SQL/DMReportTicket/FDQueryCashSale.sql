-- The cash sales of the tickets of one ticket table.
SELECT *
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_ticket_cash_sale
WHERE ticket_table = :table_name
