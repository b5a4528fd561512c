-- The transfer lines: the material a posted ticket moved from its source to where it was placed,
-- at the quantity and unit of the ticket. Tickets without a material move nothing.
SELECT '2' AS "RECTYPE",
       t1.ticket_number AS "TRANFENSEQ",
       1 AS "LINENO",
       t1.material_code AS "ITEMNO",
       COALESCE(t1.source, '') AS "FROMLOC",
       COALESCE(t1.placed_at, '') AS "TOLOC",
       COALESCE(t1.item_qty, t1.net) AS "QUANTITY",
       COALESCE(t1.ticket_unit, '') AS "UNIT",
       COALESCE(t1.item_qty, t1.net) AS "QTYREQ",
       COALESCE(t1.ticket_unit, '') AS "UNITREQ"
FROM "&table_name" t1
WHERE t1.invoice_number >= :invoice_number_first AND t1.invoice_number <= :invoice_number_last
AND t1.parent_serial_number = -2
AND t1.material_code IS NOT NULL AND t1.material_code <> ''
ORDER BY t1.ticket_number
