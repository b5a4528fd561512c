-- The company each retail invoice that where_clause selects (alias t1) is issued by: the company
-- of its tickets, else that of the customer. One row per invoice and company, in invoice-number
-- order.
SELECT i.invoice_number, c.*
FROM (SELECT DISTINCT t1.invoice_number,
             {fn IFNULL(NULLIF(t1.company_id, ''), cu.company_id)} AS invoice_company_id
      FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}"&table_name" t1
      LEFT JOIN {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_customer cu ON cu.customer_id = t1.customer_id
      &where_clause) i
JOIN {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_company_info c ON c.company_id = i.invoice_company_id
ORDER BY i.invoice_number, c.company_id
