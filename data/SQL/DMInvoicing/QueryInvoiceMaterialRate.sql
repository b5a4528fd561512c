-- Material lines: the net quantity of each ticket at the unit price of its price source.
-- A ticket's material is priced from the item of its order that lists the material, else from
-- the material itself (taxed then with the customer's material taxes, else the material's own).
-- The tickets are those that the where clause selects (alias t1); the invoice number parameter is
-- there for the callers that hand one on.
-- A ticket's quantity is its item quantity where one was counted, else its net weight: a weighed
-- load keeps an item quantity of 0.
SELECT t1.invoice_number AS "Invoice",
       inv.invoice_date AS "Invoice Date",
       t1.ticket_date_date AS "Ship Date",
       t1.truck_id AS "Truck ID",
       t1.customer_id AS "Customer ID",
       cu.name AS "Customer Name",
       t1.customer_id AS "Account",
       'Material' AS "Ship Method",
       t1.ticket_number AS "Other1",
       1 AS "Other2",
       CASE WHEN ci.row_id IS NULL THEN mt.material_code ELSE ci.item END AS "Item",
       CASE WHEN ci.row_id IS NULL THEN mt.description ELSE ci.description END AS "Description",
       CASE WHEN t1.item_qty IS NULL OR t1.item_qty = 0 THEN t1.net ELSE t1.item_qty END AS "Quantity",
       {fn IFNULL(CASE WHEN ci.row_id IS NULL THEN mt.unit_price ELSE ci.unit_price END, 0)} AS "Price",
       {fn ROUND(CASE WHEN t1.item_qty IS NULL OR t1.item_qty = 0 THEN t1.net ELSE t1.item_qty END * {fn IFNULL(CASE WHEN ci.row_id IS NULL THEN mt.unit_price ELSE ci.unit_price END, 0)}, 2)} AS "Item Total",
       {fn IFNULL(CASE WHEN ci.row_id IS NULL THEN mt.minimum_charge ELSE ci.minimum_charge END, 0)} AS "Minimum Charge",
       CASE WHEN ci.row_id IS NOT NULL THEN ci.taxes_payable WHEN cu.material_taxes_payable <> '' THEN cu.material_taxes_payable ELSE mt.taxes_payable END AS "Taxes",
       CASE WHEN t1.payment_method IS NULL OR t1.payment_method = '' THEN 0 ELSE 1 END AS "Cash Sale",
       t1.material_code AS "Material ID",
       t1.net_3 AS "Net 3"
FROM (SELECT * FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}"&table_name" t1 &where_clause) t1
LEFT JOIN {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_contract_item ci ON ci.contract_id = t1.contract_id AND ci.material_code = t1.material_code
LEFT JOIN {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_material mt ON ci.row_id IS NULL AND mt.material_code = t1.material_code
LEFT JOIN {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_invoice inv ON inv.invoice_number = t1.invoice_number AND inv.table_name = {lit &table_name}
LEFT JOIN {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_customer cu ON cu.customer_id = t1.customer_id
WHERE t1.invoice_number = {fn IFNULL(:invoice_number, t1.invoice_number)}
AND (ci.row_id IS NOT NULL OR mt.row_id IS NOT NULL)
ORDER BY t1.invoice_number, t1.ticket_number
