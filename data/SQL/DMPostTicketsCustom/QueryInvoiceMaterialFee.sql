-- Material fee lines: the order line additional fee, once per ticket.
-- The tickets are those of the invoices of the range. The site may change the columns: the
-- export file takes those of the material-rate query.
SELECT t1.invoice_number AS "Invoice",
       {lit &invoice_date} AS "Invoice Date",
       t1.ticket_date_date AS "Ship Date",
       t1.truck_id AS "Truck ID",
       t1.customer_id AS "Customer ID",
       cu.name AS "Customer Name",
       t1.customer_id AS "Account",
       'Material Fee' AS "Ship Method",
       t1.ticket_number AS "Other1",
       2 AS "Other2",
       ci.item AS "Item",
       ci.description AS "Description",
       1.0 AS "Quantity",
       ci.additional_fee AS "Price",
       ci.additional_fee AS "Item Total",
       0.0 AS "Minimum Charge",
       ci.taxes_payable AS "Taxes",
       CASE WHEN t1.payment_method IS NULL OR t1.payment_method = '' THEN 0 ELSE 1 END AS "Cash Sale",
       t1.material_code AS "Material ID"
FROM (SELECT * FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}"&table_name" t1) t1
JOIN {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_contract_item ci ON ci.contract_id = t1.contract_id AND ci.material_code = t1.material_code
LEFT JOIN {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_invoice inv ON inv.invoice_number = t1.invoice_number AND inv.table_name = {lit &table_name}
LEFT JOIN {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_customer cu ON cu.customer_id = t1.customer_id
WHERE t1.invoice_number BETWEEN :invoice_number_first AND :invoice_number_last
AND t1.parent_serial_number = -2
AND ci.additional_fee <> 0
ORDER BY t1.invoice_number, t1.ticket_number
