-- The item lines: one per ticket of the range, its material at the quantity of the ticket.
-- A ticket's quantity is its item quantity where one was counted, else its net weight: a weighed
-- load keeps an item quantity of 0.
SELECT 2 AS "RECTYPE",
       t1.invoice_number AS "ORDUNIQ",
       t1.ticket_number AS "LINENUM",
       t1.material_code AS "ITEM",
       CASE WHEN t1.item_qty IS NULL OR t1.item_qty = 0 THEN t1.net ELSE t1.item_qty END AS "QTYORDERED",
       '' AS "SHIPTRACK",
       '' AS "CUSTITEMNO",
       '' AS "CONTRACT",
       '' AS "PROJECT",
       '' AS "CCATEGORY",
       '' AS "EXPDATE",
       t1.invoice_number AS invoice_number,
       t1.ticket_number AS ticket_number
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}"&table_name" t1
WHERE t1.invoice_number >= :invoice_number_first AND t1.invoice_number <= :invoice_number_last
AND t1.parent_serial_number = -2
ORDER BY t1.invoice_number, t1.ticket_number
