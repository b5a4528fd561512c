-- The delivery lines: per invoice and haul zone, the quantity of its tickets that the order
-- charges a haul rate for.
-- A ticket's quantity is its item quantity where one was counted, else its net weight: a weighed
-- load keeps an item quantity of 0.
SELECT 2 AS "RECTYPE",
       t1.invoice_number AS "ORDUNIQ",
       MIN(t1.ticket_number) AS "LINENUM",
       hr.zone AS "ITEM",
       SUM(CASE WHEN t1.item_qty IS NULL OR t1.item_qty = 0 THEN t1.net ELSE t1.item_qty END) AS "QTYORDERED",
       '' AS "SHIPTRACK",
       '' AS "CUSTITEMNO",
       '' AS "CONTRACT",
       '' AS "PROJECT",
       '' AS "CCATEGORY",
       '' AS "EXPDATE",
       t1.invoice_number AS invoice_number
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}"&table_name" t1
JOIN {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_haul_rate hr ON hr.contract_id = t1.contract_id AND hr.zone = t1.zone AND hr.vehicle_type = t1.vehicle_type
WHERE t1.invoice_number >= :invoice_number_first AND t1.invoice_number <= :invoice_number_last
AND t1.parent_serial_number = -2
AND hr.charge_rate <> 0
GROUP BY t1.invoice_number, hr.zone
ORDER BY t1.invoice_number, hr.zone
