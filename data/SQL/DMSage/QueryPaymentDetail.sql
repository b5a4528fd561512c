-- The applied documents: each receipt applied in full to the invoice of its ticket.
-- Only invoices that the posting recorded for this ticket table (the table_name parameter).
SELECT 4 AS "RECTYPE",
       t1.payment_method AS "CODEPAYM",
       1 AS "CNTBTCH",
       1 AS "CNTLINE",
       t1.customer_id AS "IDCUST",
       {fn CONVERT(t1.invoice_number, SQL_VARCHAR)} AS "IDINVC",
       11 AS "TRXTYPE",
       {fn ROUND({fn IFNULL(t1.item_total, 0)}, 2)} AS "AMTPAYM",
       '' AS "CDAPPLYTO",
       1 AS "DOCTYPE",
       '11' AS "TRXTYPEID",
       '1' AS "RMITTYPE",
       t1.serial_number AS serial_number
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}"&table_name" t1
JOIN {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_invoice inv ON inv.invoice_number = t1.invoice_number AND inv.table_name = :table_name
WHERE t1.invoice_number >= :invoice_number_first AND t1.invoice_number <= :invoice_number_last
AND t1.parent_serial_number = -2
AND t1.payment_method IS NOT NULL AND t1.payment_method <> ''
ORDER BY t1.serial_number
