-- Levy lines: each net-weight tax (type 1) that the ticket's price source is taxed with, on the
-- net of the ticket in the ticket unit (net_3) at the tax's rate per unit, as the invoice bills it.
-- A ticket is priced by the one rule of Pricing/TicketPriceSource.sql: its own order item, else
-- its material (taxed then with the customer's material taxes, else the material's own).
-- One row of the import file for the Transaction Pro importer of QuickBooks Desktop per levy of a ticket of the
-- posted invoices of the range; it follows the ticket's rate and fee lines (Other2).
SELECT t1.invoice_number AS "RefNumber",
       {fn IFNULL(cu.name, t1.customer_id)} AS "Customer",
       {lit &invoice_date} AS "TxnDate",
       tr.tax_id AS "Item",
       {fn IFNULL(tr.description, tr.tax_id)} AS "Description",
       CAST({fn IFNULL(t1.net_3, 0)} AS {IF PG}DOUBLE PRECISION{FI}{IF MYSQL}DOUBLE{FI}{IF SQLITE}REAL{FI}{IF MSSQL}FLOAT{FI}{IF ASA}DOUBLE{FI}) AS "Quantity",
       CAST({fn IFNULL(tr.rate, 0)} AS {IF PG}DOUBLE PRECISION{FI}{IF MYSQL}DOUBLE{FI}{IF SQLITE}REAL{FI}{IF MSSQL}FLOAT{FI}{IF ASA}DOUBLE{FI}) AS "ItemRate",
       CAST({fn ROUND_MONEY({fn IFNULL(t1.net_3, 0)}, {fn IFNULL(tr.rate, 0)}, 2)} AS {IF PG}DOUBLE PRECISION{FI}{IF MYSQL}DOUBLE{FI}{IF SQLITE}REAL{FI}{IF MSSQL}FLOAT{FI}{IF ASA}DOUBLE{FI}) AS "Amount",
       {lit &tax_id} AS "SalesTaxCode",
       t1.ticket_number AS "Other1",
       5 AS "Other2"
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}"&table_name" t1
--#include Pricing/TicketPriceSource.sql
LEFT JOIN {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_customer cu ON cu.customer_id = t1.customer_id
JOIN {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_tax_rate tr ON tr.type = 1
     AND CASE WHEN ci.row_id IS NOT NULL THEN ci.taxes_payable WHEN cu.material_taxes_payable <> '' THEN cu.material_taxes_payable ELSE mt.taxes_payable END LIKE {fn CONCAT('%', {fn LENGTH(tr.tax_id)}, ':', tr.tax_id, '%')}
WHERE t1.invoice_number BETWEEN :invoice_number_first AND :invoice_number_last
AND t1.parent_serial_number = -2
AND tr.rate <> 0
ORDER BY t1.invoice_number, t1.ticket_number, tr.tax_id
