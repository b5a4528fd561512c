-- The finished lines of the selected retail invoices: one line per sale item (category 1) at its
-- rate, and one tax line per taxed item (category 5) with the item tax, which the retail
-- invoice sums per invoice, item, material, description, rate and category.
SELECT t1.invoice_number AS "Invoice",
       inv.invoice_date AS "Invoice Date",
       t1.ticket_date_date AS "Ship Date",
       t1.customer_id AS "Customer ID",
       t1.ticket_number AS "Other1",
       1 AS "Other2",
       it.item AS "Item",
       it.material_code AS "Material ID",
       it.item_description AS "Description",
       it.item_qty AS "Quantity",
       it.item_rate AS "Rate",
       {fn IFNULL(it.item_sub_total, 0)} AS "Total",
       it.item_taxes_payable AS "Taxes"
FROM (SELECT * FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}"&table_name" t1 &where_clause) t1
JOIN {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}"&table_name_item" it ON it.parent_serial_number = t1.serial_number
LEFT JOIN {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_invoice inv ON inv.invoice_number = t1.invoice_number AND inv.table_name = {lit &table_name}
WHERE t1.invoice_number = {fn IFNULL(:invoice_number, t1.invoice_number)}
UNION ALL
SELECT t1.invoice_number AS "Invoice",
       inv.invoice_date AS "Invoice Date",
       t1.ticket_date_date AS "Ship Date",
       t1.customer_id AS "Customer ID",
       t1.ticket_number AS "Other1",
       5 AS "Other2",
       it.item AS "Item",
       it.material_code AS "Material ID",
       'Tax' AS "Description",
       NULL AS "Quantity",
       NULL AS "Rate",
       it.item_tax_total AS "Total",
       it.item_taxes_payable AS "Taxes"
FROM (SELECT * FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}"&table_name" t1 &where_clause) t1
JOIN {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}"&table_name_item" it ON it.parent_serial_number = t1.serial_number
LEFT JOIN {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_invoice inv ON inv.invoice_number = t1.invoice_number AND inv.table_name = {lit &table_name}
WHERE t1.invoice_number = {fn IFNULL(:invoice_number, t1.invoice_number)}
AND it.item_tax_total <> 0
ORDER BY 1, 5, 6, 8
