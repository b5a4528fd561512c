-- The item lines: one per ticket of the range, its material at the quantity of the ticket.
-- A ticket's quantity is its item quantity when its invoice unit (item_uom) is a quantity unit
-- (unit type 2: a load, a cubic yard sold by volume), else its net in that unit's second measure
-- (INVOICE_QUANTITY: net_3 when the ticket unit measures so, a pound ticket sold by the tonne in
-- tonnes), never the weight in the scale unit. The file carries no price, Sage 300 prices the item itself:
-- a ticket on a credit (its price source's unit price below zero) is written with its quantity
-- negative, so that the order credits what the invoice credits. Its price source is the one
-- rule of Pricing/TicketPriceSource.sql.
SELECT 2 AS "RECTYPE",
       t1.invoice_number AS "ORDUNIQ",
       t1.ticket_number AS "LINENUM",
       t1.material_code AS "ITEM",
       CASE WHEN {fn IFNULL(CASE WHEN ci.row_id IS NULL THEN mt.unit_price ELSE ci.unit_price END, 0)} < 0 THEN -1 ELSE 1 END
           * {fn INVOICE_QUANTITY(qu.unit_type, t1.item_qty, t1.net_3, t1.net, t1.ticket_unit, t1.item_uom, t1.conversion_factor_2, qu.conversion_factor_2)} AS "QTYORDERED",
       '' AS "SHIPTRACK",
       '' AS "CUSTITEMNO",
       '' AS "CONTRACT",
       '' AS "PROJECT",
       '' AS "CCATEGORY",
       '' AS "EXPDATE",
       t1.invoice_number AS invoice_number,
       t1.ticket_number AS ticket_number
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}"&table_name" t1
LEFT JOIN {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_measurement_unit qu ON qu.unit_id = t1.item_uom
--#include Pricing/TicketPriceSource.sql
WHERE t1.invoice_number >= :invoice_number_first AND t1.invoice_number <= :invoice_number_last
AND t1.parent_serial_number = -2
ORDER BY t1.invoice_number, t1.ticket_number
