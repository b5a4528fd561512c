-- The invoice lines of the range in the column layout of the maestro* ticket import: customer,
-- job (the order), ticket, date, truck, material, quantity, unit price and amount. The program
-- sorts the lines by WTK_CUSTCODE, WTK_JOBCODE and WTK_TICKNUM, which must stay among them.
-- A ticket is priced by the one rule of Pricing/TicketPriceSource.sql: its own order item, else
-- its material (taxed then with the customer's material taxes, else the material's own).
-- A ticket's quantity is its item quantity when its invoice unit (item_uom) is a quantity unit
-- (unit type 2: a load, a cubic yard sold by volume), else its net in that unit's second measure
-- (INVOICE_QUANTITY: net_3 when the ticket unit measures so, a pound ticket sold by the tonne in
-- tonnes), never the weight in the scale unit.
SELECT t1.customer_id AS "WTK_CUSTCODE",
       t1.contract_id AS "WTK_JOBCODE",
       t1.ticket_number AS "WTK_TICKNUM",
       t1.invoice_number AS "WTK_INVNUM",
       t1.ticket_date_date AS "WTK_DATE",
       t1.truck_id AS "WTK_TRUCK",
       t1.material_code AS "WTK_MATCODE",
       {fn INVOICE_QUANTITY(qu.unit_type, t1.item_qty, t1.net_3, t1.net, t1.ticket_unit, t1.item_uom, t1.conversion_factor_2, qu.conversion_factor_2)} AS "WTK_QTY",
       {fn BILLED_PRICE({fn INVOICE_QUANTITY(qu.unit_type, t1.item_qty, t1.net_3, t1.net, t1.ticket_unit, t1.item_uom, t1.conversion_factor_2, qu.conversion_factor_2)}, {fn IFNULL(CASE WHEN ci.row_id IS NULL THEN mt.unit_price ELSE ci.unit_price END, 0)}, {fn IFNULL(CASE WHEN ci.row_id IS NULL THEN mt.minimum_charge ELSE ci.minimum_charge END, 0)})} AS "WTK_PRICE",
       {fn BILLED_MONEY({fn INVOICE_QUANTITY(qu.unit_type, t1.item_qty, t1.net_3, t1.net, t1.ticket_unit, t1.item_uom, t1.conversion_factor_2, qu.conversion_factor_2)}, {fn IFNULL(CASE WHEN ci.row_id IS NULL THEN mt.unit_price ELSE ci.unit_price END, 0)}, {fn IFNULL(CASE WHEN ci.row_id IS NULL THEN mt.minimum_charge ELSE ci.minimum_charge END, 0)})} AS "WTK_AMOUNT"
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}"&table_name" t1
LEFT JOIN {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_measurement_unit qu ON qu.unit_id = t1.item_uom
--#include Pricing/TicketPriceSource.sql
WHERE t1.invoice_number BETWEEN :invoice_number_first AND :invoice_number_last
AND t1.parent_serial_number = -2
ORDER BY t1.invoice_number, t1.ticket_number
