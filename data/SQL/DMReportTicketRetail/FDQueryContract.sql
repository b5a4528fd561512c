-- The order of each chosen ticket.
SELECT t1.serial_number, t1.customer_id, t1.contract_id, o.company_id, o.owner, o.description, o.phone1_description, o.phone1,
       o.phone2_description, o.phone2, o.contact_name, o.contact_email, o.contact_other
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}"&table_name" t1
JOIN {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_contract o ON o.contract_id = t1.contract_id AND o.customer_id = t1.customer_id
&where_clause
ORDER BY t1.serial_number
