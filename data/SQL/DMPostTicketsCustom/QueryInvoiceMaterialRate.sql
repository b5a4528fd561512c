-- Material lines: the net quantity of each ticket at its order line unit price.
-- The tickets are those of the invoices of the range. The site may change the columns: the
-- export file takes those of the material-rate query.
-- A ticket's quantity is its item quantity where one was counted, else its net weight: a weighed
-- load keeps an item quantity of 0.
SELECT t1.invoice_number AS "Invoice",
       {lit &invoice_date} AS "Invoice Date",
       t1.ticket_date_date AS "Ship Date",
       t1.truck_id AS "Truck ID",
       t1.customer_id AS "Customer ID",
       cu.name AS "Customer Name",
       t1.customer_id AS "Account",
       'Material' AS "Ship Method",
       t1.ticket_number AS "Other1",
       1 AS "Other2",
       ci.item AS "Item",
       ci.description AS "Description",
       CASE WHEN t1.item_qty IS NULL OR t1.item_qty = 0 THEN t1.net ELSE t1.item_qty END AS "Quantity",
       {fn IFNULL(ci.unit_price, 0)} AS "Price",
       {fn ROUND(CASE WHEN t1.item_qty IS NULL OR t1.item_qty = 0 THEN t1.net ELSE t1.item_qty END * {fn IFNULL(ci.unit_price, 0)}, 2)} AS "Item Total",
       {fn IFNULL(ci.minimum_charge, 0)} AS "Minimum Charge",
       ci.taxes_payable AS "Taxes",
       CASE WHEN t1.payment_method IS NULL OR t1.payment_method = '' THEN 0 ELSE 1 END AS "Cash Sale",
       t1.material_code AS "Material ID"
FROM (SELECT * FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}"&table_name" t1) t1
JOIN {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_contract_item ci ON ci.contract_id = t1.contract_id AND ci.material_code = t1.material_code
LEFT JOIN {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_invoice inv ON inv.invoice_number = t1.invoice_number AND inv.table_name = {lit &table_name}
LEFT JOIN {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_customer cu ON cu.customer_id = t1.customer_id
WHERE t1.invoice_number BETWEEN :invoice_number_first AND :invoice_number_last
AND t1.parent_serial_number = -2
ORDER BY t1.invoice_number, t1.ticket_number
