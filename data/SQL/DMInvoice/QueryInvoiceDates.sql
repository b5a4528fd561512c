-- The date of each invoice of a range as posting recorded it: the date its printed invoice
-- shows, which is the group's ticket date when the tickets were grouped by ticket date.
SELECT invoice_number,
       invoice_date
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_invoice
WHERE table_name = :table_name
AND invoice_number BETWEEN :invoice_number_first AND :invoice_number_last
ORDER BY invoice_number
