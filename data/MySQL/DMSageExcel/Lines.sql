-- Sheet "Lines": one row per ticket of the invoices of the range, as the invoice bills its
-- material: the quantity it is billed on (its item quantity when its invoice unit (item_uom) is a
-- quantity unit (unit type 2), else its net in that unit (INVOICE_QUANTITY)), the unit price of its
-- price source (the one rule of Pricing/TicketPriceSource.sql: its own order item, else its
-- material) and the amount rounded once to the cent; the net weight is in the scale unit.
SELECT t1.invoice_number AS "InvoiceNumber",
       t1.ticket_number AS "TicketNumber",
       t1.ticket_date_date AS "ShipDate",
       t1.customer_id AS "CustomerID",
       t1.truck_id AS "TruckID",
       t1.material_code AS "MaterialID",
       t1.net AS "NetWeight",
       {fn INVOICE_QUANTITY(qu.unit_type, t1.item_qty, t1.net_3, t1.net, t1.ticket_unit, t1.item_uom, t1.conversion_factor_2, qu.conversion_factor_2)} AS "Quantity",
       {fn BILLED_PRICE({fn INVOICE_QUANTITY(qu.unit_type, t1.item_qty, t1.net_3, t1.net, t1.ticket_unit, t1.item_uom, t1.conversion_factor_2, qu.conversion_factor_2)}, COALESCE(CASE WHEN ci.row_id IS NULL THEN mt.unit_price ELSE ci.unit_price END, 0), COALESCE(CASE WHEN ci.row_id IS NULL THEN mt.minimum_charge ELSE ci.minimum_charge END, 0))} AS "Rate",
       {fn BILLED_MONEY({fn INVOICE_QUANTITY(qu.unit_type, t1.item_qty, t1.net_3, t1.net, t1.ticket_unit, t1.item_uom, t1.conversion_factor_2, qu.conversion_factor_2)}, COALESCE(CASE WHEN ci.row_id IS NULL THEN mt.unit_price ELSE ci.unit_price END, 0), COALESCE(CASE WHEN ci.row_id IS NULL THEN mt.minimum_charge ELSE ci.minimum_charge END, 0))} AS "Amount"
FROM &table_name t1
LEFT JOIN vndrel30_measurement_unit qu ON qu.unit_id = t1.item_uom
--#include Pricing/TicketPriceSource.sql
WHERE t1.invoice_number BETWEEN :invoice_number_first AND :invoice_number_last
AND t1.parent_serial_number = -2
ORDER BY t1.invoice_number, t1.ticket_number
