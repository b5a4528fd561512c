-- The ticket of a cash sale: its net weight and quantity with their units, and the order item's
-- invoice unit with the net weight in that unit. When material is sold by a volume unit such as
-- the cubic yard, item_qty holds that quantity and item_uom the invoice unit of the order item or
-- material. The material is charged on material_quantity, the net in the invoice unit's measure
-- as the invoice bills it (INVOICE_QUANTITY), labelled material_quantity_label; the delivery on
-- net_3. Only item_qty is ever written back.
SELECT t1.serial_number, t1.net, t1.net_3, t1.ticket_unit, t1.item_qty, t1.item_uom,
       t2.unit_label_2 AS ticket_unit_label_2, t2.unit_type AS ticket_unit_unit_type,
       t3.unit_label_2 AS item_uom_label_2, t3.unit_type AS item_uom_unit_type,
       {fn INVOICE_QUANTITY(t3.unit_type, t1.item_qty, t1.net_3, t1.net, t1.ticket_unit, t1.item_uom, t1.conversion_factor_2, t3.conversion_factor_2)} AS material_quantity,
       {fn INVOICE_QUANTITY_UNIT(t3.unit_type, t3.unit_label_2, t2.unit_label_2, t1.conversion_factor_2, t3.conversion_factor_2)} AS material_quantity_label,
       t20.item AS "Item ID", t20.invoice_unit AS "Invoice Unit",
       { fn IFNULL({ fn ROUND(t1.net * t30.conversion_factor_1, 2) }, { fn CONVERT(0, numeric) }) } AS "Quantity"
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}"&table_name" t1
LEFT JOIN {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_measurement_unit t2 ON t1.ticket_unit = t2.unit_id
LEFT JOIN {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_measurement_unit t3 ON t1.item_uom = t3.unit_id
LEFT JOIN {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_contract t10
       ON { fn LCASE(t1.customer_id) } = { fn LCASE(t10.customer_id) }
      AND { fn LCASE(t1.contract_id) } = { fn LCASE(t10.contract_id) }
LEFT JOIN {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_contract_item t20
       ON t10.row_id = t20.contract_row_id
      AND { fn LCASE(t1.item) } = { fn LCASE(t20.item) }
LEFT JOIN {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_measurement_unit t30 ON t20.invoice_unit = t30.unit_id
WHERE t1.serial_number = :serial_number
ORDER BY t20.row_id
