-- The receipts: one per ticket of the range paid at the scale, dated by its invoice.
-- Only invoices that the posting recorded for this ticket table (the table_name parameter).
SELECT 1 AS "RECTYPE",
       'CA' AS "CODEPYMTYP",
       1 AS "CNTBTCH",
       t1.customer_id AS "IDCUST",
       {fn YEAR(inv.invoice_date)} * 10000 + {fn MONTH(inv.invoice_date)} * 100 + {fn DAYOFMONTH(inv.invoice_date)} AS "DATERMIT",
       {fn ROUND({fn IFNULL(t1.item_total, 0)}, 2)} AS "AMTRMIT",
       t1.payment_method AS "CODEPAYM",
       1 AS "RMITTYPE",
       1 AS "DOCTYPE",
       t1.serial_number AS serial_number
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}"&table_name" t1
JOIN {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_invoice inv ON inv.invoice_number = t1.invoice_number AND inv.table_name = :table_name
WHERE t1.invoice_number >= :invoice_number_first AND t1.invoice_number <= :invoice_number_last
AND t1.parent_serial_number = -2
AND t1.payment_method IS NOT NULL AND t1.payment_method <> ''
ORDER BY t1.serial_number
