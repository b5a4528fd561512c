-- The invoices of the retail ticket table in table_name that where_clause selects (alias t1):
-- one row per invoice (and purchase order), in invoice-number order, with the customer billed
-- and the invoice date.
SELECT t1.invoice_number,
       t1.customer_id,
       t1.purchase_order,
       t2.name,
       t2.addr1,
       t2.addr2,
       t2.city,
       t2.province,
       t2.postal_code,
       t2.phone1_description,
       t2.phone1,
       t2.phone2_description,
       t2.phone2,
       t2.contact_name,
       t2.contact_email,
       t2.contact_other,
       t3.invoice_date
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}"&table_name" t1
LEFT JOIN {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_customer t2 ON t2.customer_id = t1.customer_id
LEFT JOIN {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_invoice t3 ON t3.invoice_number = t1.invoice_number AND t3.table_name = {lit &table_name}
&where_clause
GROUP BY t1.invoice_number, t1.customer_id, t1.purchase_order, t2.name, t2.addr1, t2.addr2, t2.city, t2.province,
         t2.postal_code, t2.phone1_description, t2.phone1, t2.phone2_description, t2.phone2, t2.contact_name,
         t2.contact_email, t2.contact_other, t3.invoice_date
ORDER BY t1.invoice_number
