-- Material lines: the quantity of each ticket at the unit price of its price source.
-- A ticket is priced by the one rule of Pricing/TicketPriceSource.sql: its own order item, else
-- its material (taxed then with the customer's material taxes, else the material's own).
-- One row of the import file for the Transaction Pro importer of QuickBooks Desktop per line of
-- the posted invoices of the range; Other1 (the ticket) and Other2 (the line kind) order the lines
-- of an invoice.
-- A ticket's quantity is its item quantity when its invoice unit (item_uom) is a quantity unit
-- (unit type 2: a load, a cubic yard sold by volume), else its net in that unit's second measure
-- (INVOICE_QUANTITY: net_3 when the ticket unit measures so, a pound ticket sold by the tonne in
-- tonnes), never the weight in the scale unit.
SELECT t1.invoice_number AS "RefNumber",
       {fn IFNULL(cu.name, t1.customer_id)} AS "Customer",
       {lit &invoice_date} AS "TxnDate",
       CASE WHEN ci.row_id IS NULL THEN mt.material_code ELSE ci.item END AS "Item",
       CASE WHEN ci.row_id IS NULL THEN mt.description ELSE ci.description END AS "Description",
       CAST({fn INVOICE_QUANTITY(qu.unit_type, t1.item_qty, t1.net_3, t1.net, t1.ticket_unit, t1.item_uom, t1.conversion_factor_2, qu.conversion_factor_2)} AS {IF PG}DOUBLE PRECISION{FI}{IF MYSQL}DOUBLE{FI}{IF SQLITE}REAL{FI}{IF MSSQL}FLOAT{FI}{IF ASA}DOUBLE{FI}) AS "Quantity",
       CAST({fn BILLED_PRICE({fn INVOICE_QUANTITY(qu.unit_type, t1.item_qty, t1.net_3, t1.net, t1.ticket_unit, t1.item_uom, t1.conversion_factor_2, qu.conversion_factor_2)}, {fn IFNULL(CASE WHEN ci.row_id IS NULL THEN mt.unit_price ELSE ci.unit_price END, 0)}, {fn IFNULL(CASE WHEN ci.row_id IS NULL THEN mt.minimum_charge ELSE ci.minimum_charge END, 0)})} AS {IF PG}DOUBLE PRECISION{FI}{IF MYSQL}DOUBLE{FI}{IF SQLITE}REAL{FI}{IF MSSQL}FLOAT{FI}{IF ASA}DOUBLE{FI}) AS "ItemRate",
       CAST({fn BILLED_MONEY({fn INVOICE_QUANTITY(qu.unit_type, t1.item_qty, t1.net_3, t1.net, t1.ticket_unit, t1.item_uom, t1.conversion_factor_2, qu.conversion_factor_2)}, {fn IFNULL(CASE WHEN ci.row_id IS NULL THEN mt.unit_price ELSE ci.unit_price END, 0)}, {fn IFNULL(CASE WHEN ci.row_id IS NULL THEN mt.minimum_charge ELSE ci.minimum_charge END, 0)})} AS {IF PG}DOUBLE PRECISION{FI}{IF MYSQL}DOUBLE{FI}{IF SQLITE}REAL{FI}{IF MSSQL}FLOAT{FI}{IF ASA}DOUBLE{FI}) AS "Amount",
       {lit &tax_id} AS "SalesTaxCode",
       t1.ticket_number AS "Other1",
       1 AS "Other2"
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}"&table_name" t1
LEFT JOIN {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_measurement_unit qu ON qu.unit_id = t1.item_uom
--#include Pricing/TicketPriceSource.sql
LEFT JOIN {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_customer cu ON cu.customer_id = t1.customer_id
WHERE t1.invoice_number BETWEEN :invoice_number_first AND :invoice_number_last
AND (ci.row_id IS NOT NULL OR mt.row_id IS NOT NULL)
