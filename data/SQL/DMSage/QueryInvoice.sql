-- The orders: one per invoice of the range, with the customer, location and purchase order of
-- its first ticket. Order date: the invoice date the export hands over as yyyymmdd.
SELECT 1 AS "RECTYPE",
       t1.invoice_number AS "ORDUNIQ",
       MIN(t1.customer_id) AS "CUSTOMER",
       MIN(cu.name) AS "SHPNAME",
       &invoice_date AS "ORDDATE",
       MIN(t1.source) AS "LOCATION",
       {fn CONCAT('Invoice ', {fn CONVERT(t1.invoice_number, SQL_VARCHAR)})} AS "DESC",
       0 AS "HASJOB",
       MIN(t1.purchase_order) AS "PONUMBER",
       '' AS "SPARE1",
       '' AS "SPARE2",
       t1.invoice_number AS invoice_number
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}"&table_name" t1
LEFT JOIN {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_customer cu ON cu.customer_id = t1.customer_id
WHERE t1.invoice_number >= :invoice_number_first AND t1.invoice_number <= :invoice_number_last
AND t1.parent_serial_number = -2
GROUP BY t1.invoice_number
ORDER BY t1.invoice_number
