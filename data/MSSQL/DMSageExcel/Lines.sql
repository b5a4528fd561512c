-- Sheet "Lines": one row per ticket of the invoices of the range. The quantity is the one the
-- ticket is billed on: its item quantity when its invoice unit (item_uom) is a quantity unit
-- (unit type 2), else its net in that unit (INVOICE_QUANTITY); the net weight is in the scale unit.
SELECT t.invoice_number AS "InvoiceNumber",
       t.ticket_number AS "TicketNumber",
       t.ticket_date_date AS "ShipDate",
       t.customer_id AS "CustomerID",
       t.truck_id AS "TruckID",
       t.material_code AS "MaterialID",
       t.net AS "NetWeight",
       {fn INVOICE_QUANTITY(qu.unit_type, t.item_qty, t.net_3, t.net, t.ticket_unit, t.item_uom, t.conversion_factor_2, qu.conversion_factor_2)} AS "Quantity",
       t.item_rate AS "Rate",
       t.item_total AS "Amount"
FROM "dba".&table_name t
LEFT JOIN "dba".vndrel30_measurement_unit qu ON qu.unit_id = t.item_uom
WHERE t.invoice_number BETWEEN :invoice_number_first AND :invoice_number_last
AND t.parent_serial_number = -2
ORDER BY t.invoice_number, t.ticket_number
