-- The transfer lines: the material a posted ticket moved from its source to where it was placed,
-- at the quantity and unit of the ticket. Tickets without a material move nothing. A ticket sold
-- by a quantity unit (its item_uom of unit type 2: loads, cubic yards) moves its item quantity in
-- that unit, any other ticket its net in its invoice unit (INVOICE_QUANTITY).
SELECT '2' AS "RECTYPE",
       t1.ticket_number AS "TRANFENSEQ",
       1 AS "LINENO",
       t1.material_code AS "ITEMNO",
       COALESCE(t1.source, '') AS "FROMLOC",
       COALESCE(t1.placed_at, '') AS "TOLOC",
       {fn INVOICE_QUANTITY(qu.unit_type, t1.item_qty, t1.net_3, t1.net, t1.ticket_unit, t1.item_uom, t1.conversion_factor_2, qu.conversion_factor_2)} AS "QUANTITY",
       {fn INVOICE_QUANTITY_UNIT(qu.unit_type, t1.item_uom, COALESCE(t1.ticket_unit, ''), t1.conversion_factor_2, qu.conversion_factor_2)} AS "UNIT",
       {fn INVOICE_QUANTITY(qu.unit_type, t1.item_qty, t1.net_3, t1.net, t1.ticket_unit, t1.item_uom, t1.conversion_factor_2, qu.conversion_factor_2)} AS "QTYREQ",
       {fn INVOICE_QUANTITY_UNIT(qu.unit_type, t1.item_uom, COALESCE(t1.ticket_unit, ''), t1.conversion_factor_2, qu.conversion_factor_2)} AS "UNITREQ"
FROM "&table_name" t1
LEFT JOIN vndrel30_measurement_unit qu ON qu.unit_id = t1.item_uom
WHERE t1.invoice_number >= :invoice_number_first AND t1.invoice_number <= :invoice_number_last
AND t1.parent_serial_number = -2
AND t1.material_code IS NOT NULL AND t1.material_code <> ''
ORDER BY t1.ticket_number
