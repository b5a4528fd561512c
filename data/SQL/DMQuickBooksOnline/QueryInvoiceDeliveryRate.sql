-- Haul lines: the net of each ticket in the ticket unit (net_3) at the haul rate of its order,
-- zone and vehicle type; haulage is charged on the weight whatever unit the material is sold by.
-- One row of the import file for QuickBooks Online per line of the posted invoices of the range;
-- Other1 (the ticket) and Other2 (the line kind) order the lines of an invoice.
SELECT t1.invoice_number AS "InvoiceNo",
       {fn IFNULL(cu.name, t1.customer_id)} AS "Customer",
       {lit &invoice_date} AS "InvoiceDate",
       hr.zone AS "Item",
       hr.description AS "Description",
       CAST({fn IFNULL(t1.net_3, 0)} AS {IF PG}DOUBLE PRECISION{FI}{IF MYSQL}DOUBLE{FI}{IF SQLITE}REAL{FI}{IF MSSQL}FLOAT{FI}{IF ASA}DOUBLE{FI}) AS "Quantity",
       CAST({fn BILLED_PRICE({fn IFNULL(t1.net_3, 0)}, {fn IFNULL(hr.charge_rate, 0)}, {fn IFNULL(hr.minimum_charge, 0)})} AS {IF PG}DOUBLE PRECISION{FI}{IF MYSQL}DOUBLE{FI}{IF SQLITE}REAL{FI}{IF MSSQL}FLOAT{FI}{IF ASA}DOUBLE{FI}) AS "ItemRate",
       CAST({fn BILLED_MONEY({fn IFNULL(t1.net_3, 0)}, {fn IFNULL(hr.charge_rate, 0)}, {fn IFNULL(hr.minimum_charge, 0)})} AS {IF PG}DOUBLE PRECISION{FI}{IF MYSQL}DOUBLE{FI}{IF SQLITE}REAL{FI}{IF MSSQL}FLOAT{FI}{IF ASA}DOUBLE{FI}) AS "Amount",
       {lit &tax_id} AS "TaxCode",
       {lit &currency} AS "Currency",
       t1.ticket_number AS "Other1",
       3 AS "Other2"
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}"&table_name" t1
JOIN {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_haul_rate hr ON hr.contract_id = t1.contract_id AND hr.zone = t1.zone AND hr.vehicle_type = t1.vehicle_type
LEFT JOIN {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_customer cu ON cu.customer_id = t1.customer_id
WHERE t1.invoice_number BETWEEN :invoice_number_first AND :invoice_number_last
AND hr.charge_rate <> 0
