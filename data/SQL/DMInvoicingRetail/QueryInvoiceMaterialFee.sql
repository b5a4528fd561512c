-- Retail invoices come finished from QueryInvoiceMaterialRate; this query is loaded and takes the
-- macros and the parameter of the invoice like the others, and lists the invoices of the selection.
SELECT t1.invoice_number AS "Invoice"
FROM (SELECT * FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}"&table_name" t1 &where_clause) t1
WHERE t1.invoice_number = {fn IFNULL(:invoice_number, t1.invoice_number)}
