-- The tickets of the invoices that where_clause selects (alias t1), in invoice and ticket-number
-- order, with the prices they are billed at: the material at the unit price of the item of its
-- order that lists it, else of the material itself, the haulage at the haul rate of its order,
-- zone and vehicle type, as the invoice lines bill them.
-- The quantity is the item quantity of the ticket, else its net weight.
-- A ticket's quantity is its item quantity where one was counted, else its net weight: a weighed
-- load keeps an item quantity of 0.
SELECT t1.*,
       CASE WHEN t1.item_qty IS NULL OR t1.item_qty = 0 THEN t1.net ELSE t1.item_qty END AS "Quantity",
       {fn IFNULL(CASE WHEN ci.row_id IS NULL THEN mt.unit_price ELSE ci.unit_price END, 0)} AS "Material Rate",
       {fn IFNULL(CASE WHEN ci.row_id IS NULL THEN mt.unit_price ELSE ci.unit_price END, 0)} AS "Material: Discounted Unit Price",
       {fn ROUND(CASE WHEN t1.item_qty IS NULL OR t1.item_qty = 0 THEN t1.net ELSE t1.item_qty END * {fn IFNULL(CASE WHEN ci.row_id IS NULL THEN mt.unit_price ELSE ci.unit_price END, 0)}, 2)} AS "Material Sub-total",
       {fn IFNULL(CASE WHEN ci.row_id IS NULL THEN mt.minimum_charge ELSE ci.minimum_charge END, 0)} AS "Material Minimum Charge",
       CASE WHEN ci.row_id IS NOT NULL THEN ci.taxes_payable WHEN cu.material_taxes_payable <> '' THEN cu.material_taxes_payable ELSE mt.taxes_payable END AS "Material: Taxes Payable",
       {fn IFNULL(hr.charge_rate, 0)} AS "Delivery Rate",
       {fn IFNULL(hr.charge_rate, 0)} AS "Delivery: Discounted Unit Price",
       {fn ROUND(CASE WHEN t1.item_qty IS NULL OR t1.item_qty = 0 THEN t1.net ELSE t1.item_qty END * {fn IFNULL(hr.charge_rate, 0)}, 2)} AS "Delivery Sub-total",
       {fn IFNULL(hr.minimum_charge, 0)} AS "Delivery Minimum Charge",
       hr.taxes_payable AS "Delivery: Taxes Payable",
       CASE WHEN ci.row_id IS NULL THEN mt.description ELSE ci.description END AS "Material Description",
       hr.description AS "Delivery Description"
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}"&table_name" t1
LEFT JOIN {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_contract_item ci ON ci.contract_id = t1.contract_id AND ci.material_code = t1.material_code
LEFT JOIN {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_material mt ON ci.row_id IS NULL AND mt.material_code = t1.material_code
LEFT JOIN {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_customer cu ON cu.customer_id = t1.customer_id
LEFT JOIN {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_haul_rate hr ON hr.contract_id = t1.contract_id AND hr.zone = t1.zone AND hr.vehicle_type = t1.vehicle_type
&where_clause
ORDER BY t1.invoice_number, t1.ticket_number, t1.serial_number
