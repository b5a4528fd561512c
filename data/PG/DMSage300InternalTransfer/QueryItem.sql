-- The transfer lines: the material a posted ticket moved from its source to where it was placed,
-- at the quantity and unit of the ticket. Tickets without a material move nothing.
-- A ticket's quantity is its item quantity where one was counted, else its net weight: a weighed
-- load keeps an item quantity of 0.
SELECT '2' AS "RECTYPE",
       t1.ticket_number AS "TRANFENSEQ",
       1 AS "LINENO",
       t1.material_code AS "ITEMNO",
       COALESCE(t1.source, '') AS "FROMLOC",
       COALESCE(t1.placed_at, '') AS "TOLOC",
       CASE WHEN t1.item_qty IS NULL OR t1.item_qty = 0 THEN t1.net ELSE t1.item_qty END AS "QUANTITY",
       COALESCE(t1.ticket_unit, '') AS "UNIT",
       CASE WHEN t1.item_qty IS NULL OR t1.item_qty = 0 THEN t1.net ELSE t1.item_qty END AS "QTYREQ",
       COALESCE(t1.ticket_unit, '') AS "UNITREQ"
FROM "&table_name" t1
WHERE t1.invoice_number >= :invoice_number_first AND t1.invoice_number <= :invoice_number_last
AND t1.parent_serial_number = -2
AND t1.material_code IS NOT NULL AND t1.material_code <> ''
ORDER BY t1.ticket_number
