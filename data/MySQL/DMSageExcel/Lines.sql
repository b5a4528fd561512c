-- Sheet "Lines": one row per ticket of the invoices of the range. The quantity is the one the
-- ticket is billed on: its item quantity when its invoice unit (item_uom) is a quantity unit
-- (unit type 2), else its net in the ticket unit (net_3); the net weight is in the scale unit.
SELECT t.invoice_number AS "InvoiceNumber",
       t.ticket_number AS "TicketNumber",
       t.ticket_date_date AS "ShipDate",
       t.customer_id AS "CustomerID",
       t.truck_id AS "TruckID",
       t.material_code AS "MaterialID",
       t.net AS "NetWeight",
       CASE WHEN qu.unit_type = 2 THEN COALESCE(t.item_qty, 0) ELSE COALESCE(t.net_3, 0) END AS "Quantity",
       t.item_rate AS "Rate",
       t.item_total AS "Amount"
FROM &table_name t
LEFT JOIN vndrel30_measurement_unit qu ON qu.unit_id = t.item_uom
WHERE t.invoice_number BETWEEN :invoice_number_first AND :invoice_number_last
AND t.parent_serial_number = -2
ORDER BY t.invoice_number, t.ticket_number
