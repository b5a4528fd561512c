-- The tickets of the invoices that where_clause selects (alias t1), in invoice and ticket-number
-- order, with the prices they are billed at: the material at the unit price of its price source
-- (the one rule of Pricing/TicketPriceSource.sql: its own order item, else its material), the
-- haulage at the haul rate of its order, zone and vehicle type, as the invoice lines bill them.
-- The material is billed on the quantity of the ticket in its invoice unit: the item quantity when
-- that unit (item_uom) is a quantity unit, such as a load or a cubic yard sold by volume, else the
-- net in that unit (INVOICE_QUANTITY, net_3 when the ticket unit measures so); the haulage is
-- always billed on net_3.
SELECT t1.*,
       {fn INVOICE_QUANTITY(qu.unit_type, t1.item_qty, t1.net_3, t1.net, t1.ticket_unit, t1.item_uom, t1.conversion_factor_2, qu.conversion_factor_2)} AS "Quantity",
       {fn IFNULL(t1.net_3, 0)} AS "Delivery Quantity",
       {fn IFNULL(CASE WHEN ci.row_id IS NULL THEN mt.unit_price ELSE ci.unit_price END, 0)} AS "Material Rate",
       {fn IFNULL(CASE WHEN ci.row_id IS NULL THEN mt.unit_price ELSE ci.unit_price END, 0)} AS "Material: Discounted Unit Price",
       {fn ROUND_MONEY({fn INVOICE_QUANTITY(qu.unit_type, t1.item_qty, t1.net_3, t1.net, t1.ticket_unit, t1.item_uom, t1.conversion_factor_2, qu.conversion_factor_2)}, {fn IFNULL(CASE WHEN ci.row_id IS NULL THEN mt.unit_price ELSE ci.unit_price END, 0)}, 2)} AS "Material Sub-total",
       {fn IFNULL(CASE WHEN ci.row_id IS NULL THEN mt.minimum_charge ELSE ci.minimum_charge END, 0)} AS "Material Minimum Charge",
       CASE WHEN ci.row_id IS NOT NULL THEN ci.taxes_payable WHEN cu.material_taxes_payable <> '' THEN cu.material_taxes_payable ELSE mt.taxes_payable END AS "Material: Taxes Payable",
       {fn IFNULL(hr.charge_rate, 0)} AS "Delivery Rate",
       {fn IFNULL(hr.charge_rate, 0)} AS "Delivery: Discounted Unit Price",
       {fn ROUND_MONEY({fn IFNULL(t1.net_3, 0)}, {fn IFNULL(hr.charge_rate, 0)}, 2)} AS "Delivery Sub-total",
       {fn IFNULL(hr.minimum_charge, 0)} AS "Delivery Minimum Charge",
       hr.taxes_payable AS "Delivery: Taxes Payable",
       CASE WHEN ci.row_id IS NULL THEN mt.description ELSE ci.description END AS "Material Description",
       hr.description AS "Delivery Description"
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}"&table_name" t1
LEFT JOIN {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_measurement_unit qu ON qu.unit_id = t1.item_uom
--#include Pricing/TicketPriceSource.sql
LEFT JOIN {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_customer cu ON cu.customer_id = t1.customer_id
LEFT JOIN {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_haul_rate hr ON hr.contract_id = t1.contract_id AND hr.zone = t1.zone AND hr.vehicle_type = t1.vehicle_type
&where_clause
ORDER BY t1.invoice_number, t1.ticket_number, t1.serial_number
