-- The transfer lines: the material a posted ticket moved from its source to where it was placed,
-- at the quantity and unit of the ticket. Tickets without a material move nothing. A ticket sold
-- by a quantity unit (its item_uom of unit type 2: loads, cubic yards) moves its item quantity in
-- that unit, any other ticket its net in the ticket unit (net_3).
SELECT '2' AS "RECTYPE",
       t1.ticket_number AS "TRANFENSEQ",
       1 AS "LINENO",
       t1.material_code AS "ITEMNO",
       COALESCE(t1.source, '') AS "FROMLOC",
       COALESCE(t1.placed_at, '') AS "TOLOC",
       CASE WHEN qu.unit_type = 2 THEN COALESCE(t1.item_qty, 0) ELSE COALESCE(t1.net_3, 0) END AS "QUANTITY",
       CASE WHEN qu.unit_type = 2 THEN t1.item_uom ELSE COALESCE(t1.ticket_unit, '') END AS "UNIT",
       CASE WHEN qu.unit_type = 2 THEN COALESCE(t1.item_qty, 0) ELSE COALESCE(t1.net_3, 0) END AS "QTYREQ",
       CASE WHEN qu.unit_type = 2 THEN t1.item_uom ELSE COALESCE(t1.ticket_unit, '') END AS "UNITREQ"
FROM "&table_name" t1
LEFT JOIN vndrel30_measurement_unit qu ON qu.unit_id = t1.item_uom
WHERE t1.invoice_number >= :invoice_number_first AND t1.invoice_number <= :invoice_number_last
AND t1.parent_serial_number = -2
AND t1.material_code IS NOT NULL AND t1.material_code <> ''
ORDER BY t1.ticket_number
