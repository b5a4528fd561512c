-- Haul lines: the net of each ticket in the ticket unit (net_3) at the haul rate of its order,
-- zone and vehicle type; haulage is charged on the weight whatever unit the material is sold by.
-- The tickets are those that the where clause selects (alias t1); the invoice number parameter is
-- there for the callers that hand one on.
SELECT t1.invoice_number AS "Invoice",
       inv.invoice_date AS "Invoice Date",
       t1.ticket_date_date AS "Ship Date",
       t1.truck_id AS "Truck ID",
       t1.customer_id AS "Customer ID",
       cu.name AS "Customer Name",
       t1.customer_id AS "Account",
       'Delivery' AS "Ship Method",
       t1.ticket_number AS "Other1",
       3 AS "Other2",
       hr.zone AS "Item",
       hr.description AS "Description",
       {fn IFNULL(t1.net_3, 0)} AS "Quantity",
       {fn IFNULL(hr.charge_rate, 0)} AS "Price",
       {fn ROUND_MONEY({fn IFNULL(t1.net_3, 0)}, {fn IFNULL(hr.charge_rate, 0)}, 2)} AS "Item Total",
       {fn IFNULL(hr.minimum_charge, 0)} AS "Minimum Charge",
       hr.taxes_payable AS "Taxes",
       CASE WHEN t1.payment_method IS NULL OR t1.payment_method = '' THEN 0 ELSE 1 END AS "Cash Sale",
       t1.material_code AS "Material ID",
       t1.net_3 AS "Net 3",
       t1.ticket_unit AS "Net 3 Unit"
FROM (SELECT * FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}"&table_name" t1 &where_clause) t1
JOIN {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_haul_rate hr ON hr.contract_id = t1.contract_id AND hr.zone = t1.zone AND hr.vehicle_type = t1.vehicle_type
LEFT JOIN {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_invoice inv ON inv.invoice_number = t1.invoice_number AND inv.table_name = {lit &table_name}
LEFT JOIN {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_customer cu ON cu.customer_id = t1.customer_id
WHERE t1.invoice_number = {fn IFNULL(:invoice_number, t1.invoice_number)}
AND hr.charge_rate <> 0
ORDER BY t1.invoice_number, t1.ticket_number
