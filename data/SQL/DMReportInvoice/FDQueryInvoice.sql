-- The invoices of the ticket table in table_name that where_clause selects (alias t1): one row
-- per invoice, in invoice-number order, with its date and the customer billed.
SELECT i.invoice_number,
       inv.invoice_date,
       i.customer_id,
       cu.name,
       cu.addr1,
       cu.addr2,
       cu.city,
       cu.province,
       cu.postal_code,
       cu.contact_name,
       cu.contact_email,
       cu.payment_terms,
       i.ticket_count,
       i.first_ship_date,
       i.last_ship_date
FROM (SELECT t1.invoice_number,
             MIN(t1.customer_id) AS customer_id,
             COUNT(*) AS ticket_count,
             MIN(t1.ticket_date_date) AS first_ship_date,
             MAX(t1.ticket_date_date) AS last_ship_date
      FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}"&table_name" t1
      &where_clause
      GROUP BY t1.invoice_number) i
LEFT JOIN {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_invoice inv ON inv.invoice_number = i.invoice_number AND inv.table_name = {lit &table_name}
LEFT JOIN {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_customer cu ON cu.customer_id = i.customer_id
ORDER BY i.invoice_number
