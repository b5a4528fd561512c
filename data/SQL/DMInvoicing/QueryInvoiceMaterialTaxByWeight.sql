-- The lines of one net-weight tax on material: the net in the ticket unit (net_3, whatever unit the
-- material is sold by) at the tax rate per unit, for the
-- tickets whose price source is taxed with it ("Source Taxes" lets the module check the id exactly).
-- The tickets are those that the where clause selects (alias t1); the invoice number parameter is
-- there for the callers that hand one on.
-- A ticket is priced by the one rule of Pricing/TicketPriceSource.sql: its own order item, else
-- its material (taxed then with the customer's material taxes, else the material's own).
SELECT t1.invoice_number AS "Invoice",
       inv.invoice_date AS "Invoice Date",
       t1.ticket_date_date AS "Ship Date",
       t1.truck_id AS "Truck ID",
       t1.customer_id AS "Customer ID",
       cu.name AS "Customer Name",
       t1.customer_id AS "Account",
       'Tax: Weight' AS "Ship Method",
       t1.ticket_number AS "Other1",
       &line_item_category AS "Other2",
       &tax_id AS "Item",
       &description AS "Description",
       {fn IFNULL(t1.net_3, 0)} AS "Quantity",
       &rate AS "Price",
       {fn ROUND_MONEY({fn IFNULL(t1.net_3, 0)}, &rate, 2)} AS "Item Total",
       0.0 AS "Minimum Charge",
       NULL AS "Taxes",
       CASE WHEN t1.payment_method IS NULL OR t1.payment_method = '' THEN 0 ELSE 1 END AS "Cash Sale",
       t1.material_code AS "Material ID",
       CASE WHEN ci.row_id IS NOT NULL THEN ci.taxes_payable WHEN cu.material_taxes_payable <> '' THEN cu.material_taxes_payable ELSE mt.taxes_payable END AS "Source Taxes"
FROM (SELECT * FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}"&table_name" t1 &where_clause) t1
--#include Pricing/TicketPriceSource.sql
LEFT JOIN {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_invoice inv ON inv.invoice_number = t1.invoice_number AND inv.table_name = {lit &table_name}
LEFT JOIN {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_customer cu ON cu.customer_id = t1.customer_id
WHERE t1.invoice_number = {fn IFNULL(:invoice_number, t1.invoice_number)}
AND (ci.row_id IS NOT NULL OR mt.row_id IS NOT NULL)
AND CASE WHEN ci.row_id IS NOT NULL THEN ci.taxes_payable WHEN cu.material_taxes_payable <> '' THEN cu.material_taxes_payable ELSE mt.taxes_payable END LIKE {fn CONCAT('%', {fn LENGTH(&tax_id)}, ':', &tax_id, '%')}
ORDER BY t1.invoice_number, t1.ticket_number
