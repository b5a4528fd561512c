-- The invoices of one ticket table, newest first, on the invoice days that the where clause
-- selects (alias t2, on t2.invoice_date); without a where clause every invoice of the table.
SELECT t2.*
FROM (SELECT * FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_invoice WHERE table_name = {lit &table_name}) t2
&where_clause
ORDER BY t2.invoice_number DESC
