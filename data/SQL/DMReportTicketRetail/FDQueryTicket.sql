-- The retail tickets chosen by where_clause, with the name, address and whether it
-- prints cash-sale details.
SELECT t1.*, t2.name, t2.addr1, t2.addr2, t2.city, t2.province, t2.postal_code, t2.phone1_description, t2.phone1,
       t2.phone2_description, t2.phone2, t2.contact_name, t2.contact_email, t2.contact_other, t2.print_cash_sale_details
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}"&table_name" t1
LEFT JOIN {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_customer t2 ON t2.customer_id = t1.customer_id
&where_clause
ORDER BY t1.serial_number
