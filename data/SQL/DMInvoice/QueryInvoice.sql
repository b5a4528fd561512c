-- The invoices of one ticket table, newest first.
SELECT row_id, invoice_number, invoice_date, table_name
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_invoice
WHERE table_name = {lit &table_name}
ORDER BY invoice_number DESC
