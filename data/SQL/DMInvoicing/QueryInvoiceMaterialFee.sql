-- Material fee lines: the additional fee of the ticket's price source, once per ticket.
-- A ticket is priced by the one rule of Pricing/TicketPriceSource.sql: its own order item, else
-- its material (taxed then with the customer's material taxes, else the material's own).
-- The tickets are those that the where clause selects (alias t1); the invoice number parameter is
-- there for the callers that hand one on.
SELECT t1.invoice_number AS "Invoice",
       inv.invoice_date AS "Invoice Date",
       t1.ticket_date_date AS "Ship Date",
       t1.truck_id AS "Truck ID",
       t1.customer_id AS "Customer ID",
       cu.name AS "Customer Name",
       t1.customer_id AS "Account",
       'Material Fee' AS "Ship Method",
       t1.ticket_number AS "Other1",
       2 AS "Other2",
       CASE WHEN ci.row_id IS NULL THEN mt.material_code ELSE ci.item END AS "Item",
       CASE WHEN ci.row_id IS NULL THEN mt.description ELSE ci.description END AS "Description",
       1.0 AS "Quantity",
       CASE WHEN ci.row_id IS NULL THEN mt.additional_fee ELSE ci.additional_fee END AS "Price",
       CASE WHEN ci.row_id IS NULL THEN mt.additional_fee ELSE ci.additional_fee END AS "Item Total",
       0.0 AS "Minimum Charge",
       CASE WHEN ci.row_id IS NOT NULL THEN ci.taxes_payable WHEN cu.material_taxes_payable <> '' THEN cu.material_taxes_payable ELSE mt.taxes_payable END AS "Taxes",
       CASE WHEN t1.payment_method IS NULL OR t1.payment_method = '' THEN 0 ELSE 1 END AS "Cash Sale",
       t1.material_code AS "Material ID"
FROM (SELECT * FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}"&table_name" t1 &where_clause) t1
--#include Pricing/TicketPriceSource.sql
LEFT JOIN {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_invoice inv ON inv.invoice_number = t1.invoice_number AND inv.table_name = {lit &table_name}
LEFT JOIN {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_customer cu ON cu.customer_id = t1.customer_id
WHERE t1.invoice_number = {fn IFNULL(:invoice_number, t1.invoice_number)}
AND (ci.row_id IS NOT NULL OR mt.row_id IS NOT NULL)
AND CASE WHEN ci.row_id IS NULL THEN mt.additional_fee ELSE ci.additional_fee END <> 0
ORDER BY t1.invoice_number, t1.ticket_number
