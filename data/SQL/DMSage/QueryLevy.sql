-- The levies of each ticket: the net-weight taxes (type 1) of its material, on the quantity of the ticket.
-- A tax belongs to a material when its taxes list holds "<length of the id>:<id>".
-- A ticket's quantity is its item quantity where one was counted, else its net weight: a weighed
-- load keeps an item quantity of 0.
SELECT 2 AS "RECTYPE",
       t1.invoice_number AS "ORDUNIQ",
       t1.ticket_number AS "LINENUM",
       tr.tax_id AS "ITEM",
       CASE WHEN t1.item_qty IS NULL OR t1.item_qty = 0 THEN t1.net ELSE t1.item_qty END AS "QTYORDERED",
       '' AS "SHIPTRACK",
       '' AS "CUSTITEMNO",
       '' AS "CONTRACT",
       '' AS "PROJECT",
       '' AS "CCATEGORY",
       '' AS "EXPDATE",
       t1.ticket_number AS ticket_number
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}"&table_name" t1
JOIN {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_material m ON m.material_code = t1.material_code
JOIN {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_tax_rate tr ON tr.type = 1
     AND m.taxes_payable LIKE {fn CONCAT('%', {fn LENGTH(tr.tax_id)}, ':', tr.tax_id, '%')}
WHERE t1.invoice_number >= :invoice_number_first AND t1.invoice_number <= :invoice_number_last
AND t1.parent_serial_number = -2
ORDER BY t1.ticket_number, tr.tax_id
