-- Levy lines on haulage: each net-weight tax (type 1) that the ticket's haul rate is taxed with,
-- on the net of the ticket in the ticket unit (net_3) at the tax's rate per unit, as the invoice
-- bills it.
-- One row of the import file for QuickBooks Online per levy of a ticket of the
-- posted invoices of the range; it follows the ticket's rate and fee lines (Other2).
SELECT t1.invoice_number AS "InvoiceNo",
       {fn IFNULL(cu.name, t1.customer_id)} AS "Customer",
       {lit &invoice_date} AS "InvoiceDate",
       tr.tax_id AS "Item",
       {fn IFNULL(tr.description, tr.tax_id)} AS "Description",
       CAST({fn IFNULL(t1.net_3, 0)} AS {IF PG}DOUBLE PRECISION{FI}{IF MYSQL}DOUBLE{FI}{IF SQLITE}REAL{FI}{IF MSSQL}FLOAT{FI}{IF ASA}DOUBLE{FI}) AS "Quantity",
       CAST({fn IFNULL(tr.rate, 0)} AS {IF PG}DOUBLE PRECISION{FI}{IF MYSQL}DOUBLE{FI}{IF SQLITE}REAL{FI}{IF MSSQL}FLOAT{FI}{IF ASA}DOUBLE{FI}) AS "ItemRate",
       CAST({fn ROUND_MONEY({fn IFNULL(t1.net_3, 0)}, {fn IFNULL(tr.rate, 0)}, 2)} AS {IF PG}DOUBLE PRECISION{FI}{IF MYSQL}DOUBLE{FI}{IF SQLITE}REAL{FI}{IF MSSQL}FLOAT{FI}{IF ASA}DOUBLE{FI}) AS "Amount",
       {lit &tax_id} AS "TaxCode",
       {lit &currency} AS "Currency",
       t1.ticket_number AS "Other1",
       6 AS "Other2"
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}"&table_name" t1
JOIN {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_haul_rate hr ON hr.contract_id = t1.contract_id AND hr.zone = t1.zone AND hr.vehicle_type = t1.vehicle_type
LEFT JOIN {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_customer cu ON cu.customer_id = t1.customer_id
JOIN {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_tax_rate tr ON tr.type = 1
     AND hr.taxes_payable LIKE {fn CONCAT('%', {fn LENGTH(tr.tax_id)}, ':', tr.tax_id, '%')}
WHERE t1.invoice_number BETWEEN :invoice_number_first AND :invoice_number_last
AND t1.parent_serial_number = -2
AND tr.rate <> 0
ORDER BY t1.invoice_number, t1.ticket_number, tr.tax_id
