-- Material lines: the quantity of each ticket at the unit price of its price source.
-- A ticket is priced by the one rule of Pricing/TicketPriceSource.sql: its own order item, else
-- its material (taxed then with the customer's material taxes, else the material's own).
-- The tickets are those that the where clause selects (alias t1); the invoice number parameter is
-- there for the callers that hand one on.
-- A ticket's quantity is its item quantity when its invoice unit (item_uom) is a quantity unit
-- (unit type 2: a load, a cubic yard sold by volume), else its net in that unit's second measure
-- (INVOICE_QUANTITY: net_3 when the ticket unit measures so, a pound ticket sold by the tonne in
-- tonnes), never the weight in the scale unit. Net 3 Unit names the unit of that quantity, so that a
-- sum of quantities is shown only over one unit.
-- The line-item table takes its columns from this query, so "Ship Method" is as wide as the
-- longest kind of line ("Material Fee", "Tax: Weight"); a bare literal would be only as wide as
-- 'Material' on some engines.
SELECT t1.invoice_number AS "Invoice",
       inv.invoice_date AS "Invoice Date",
       t1.ticket_date_date AS "Ship Date",
       t1.truck_id AS "Truck ID",
       t1.customer_id AS "Customer ID",
       cu.name AS "Customer Name",
       t1.customer_id AS "Account",
       {fn CONVERT('Material', SQL_VARCHAR(20))} AS "Ship Method",
       t1.ticket_number AS "Other1",
       1 AS "Other2",
       CASE WHEN ci.row_id IS NULL THEN mt.material_code ELSE ci.item END AS "Item",
       CASE WHEN ci.row_id IS NULL THEN mt.description ELSE ci.description END AS "Description",
       {fn INVOICE_QUANTITY(qu.unit_type, t1.item_qty, t1.net_3, t1.net, t1.ticket_unit, t1.item_uom, t1.conversion_factor_2, qu.conversion_factor_2)} AS "Quantity",
       {fn IFNULL(CASE WHEN ci.row_id IS NULL THEN mt.unit_price ELSE ci.unit_price END, 0)} AS "Price",
       {fn ROUND_MONEY({fn INVOICE_QUANTITY(qu.unit_type, t1.item_qty, t1.net_3, t1.net, t1.ticket_unit, t1.item_uom, t1.conversion_factor_2, qu.conversion_factor_2)}, {fn IFNULL(CASE WHEN ci.row_id IS NULL THEN mt.unit_price ELSE ci.unit_price END, 0)}, 2)} AS "Item Total",
       {fn IFNULL(CASE WHEN ci.row_id IS NULL THEN mt.minimum_charge ELSE ci.minimum_charge END, 0)} AS "Minimum Charge",
       CASE WHEN ci.row_id IS NOT NULL THEN ci.taxes_payable WHEN cu.material_taxes_payable <> '' THEN cu.material_taxes_payable ELSE mt.taxes_payable END AS "Taxes",
       CASE WHEN t1.payment_method IS NULL OR t1.payment_method = '' THEN 0 ELSE 1 END AS "Cash Sale",
       t1.material_code AS "Material ID",
       t1.net_3 AS "Net 3",
       {fn INVOICE_QUANTITY_UNIT(qu.unit_type, t1.item_uom, t1.ticket_unit, t1.conversion_factor_2, qu.conversion_factor_2)} AS "Net 3 Unit"
FROM (SELECT * FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}"&table_name" t1 &where_clause) t1
LEFT JOIN {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_measurement_unit qu ON qu.unit_id = t1.item_uom
--#include Pricing/TicketPriceSource.sql
LEFT JOIN {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_invoice inv ON inv.invoice_number = t1.invoice_number AND inv.table_name = {lit &table_name}
LEFT JOIN {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_customer cu ON cu.customer_id = t1.customer_id
WHERE t1.invoice_number = {fn IFNULL(:invoice_number, t1.invoice_number)}
AND (ci.row_id IS NOT NULL OR mt.row_id IS NOT NULL)
ORDER BY t1.invoice_number, t1.ticket_number
