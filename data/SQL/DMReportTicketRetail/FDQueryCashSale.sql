-- The cash the counter kept for the tickets of one ticket table: the amount tendered, the
-- sale's total and the change given.
SELECT serial_number, amount_tendered, payment_total, amount_tendered - payment_total AS change_due
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_ticket_cash_sale
WHERE ticket_table = :table_name
