-- The orders the sales of each retail invoice that where_clause selects (alias t1) were made
-- under: one row per invoice and order, in invoice-number order.
SELECT i.invoice_number, c.*
FROM (SELECT DISTINCT t1.invoice_number, t1.customer_id AS order_customer_id, t1.contract_id AS order_contract_id
      FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}"&table_name" t1
      &where_clause) i
JOIN {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_contract c ON c.contract_id = i.order_contract_id AND c.customer_id = i.order_customer_id
ORDER BY i.invoice_number, c.contract_id
