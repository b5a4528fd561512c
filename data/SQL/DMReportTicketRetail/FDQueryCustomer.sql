-- The customer of each chosen ticket.
SELECT t1.serial_number, c.customer_id, c.name, c.addr1, c.addr2, c.city, c.province, c.postal_code, c.phone1_description,
       c.phone1, c.phone2_description, c.phone2, c.contact_name, c.contact_email, c.contact_other, c.payment_terms
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}"&table_name" t1
JOIN {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_customer c ON c.customer_id = t1.customer_id
&where_clause
ORDER BY t1.serial_number
