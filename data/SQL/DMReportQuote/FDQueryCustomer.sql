-- The customer of the order, whose row_id is in the parameter customer_row_id.
SELECT cu.row_id, cu.customer_id, cu.name, cu.addr1, cu.addr2, cu.city, cu.province, cu.postal_code,
       cu.phone1_description, cu.phone1, cu.phone2_description, cu.phone2, cu.contact_name, cu.contact_email,
       cu.contact_other, cu.credit_limit, cu.balance, cu.payment_terms
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_customer cu
WHERE cu.row_id = :customer_row_id
ORDER BY cu.row_id
