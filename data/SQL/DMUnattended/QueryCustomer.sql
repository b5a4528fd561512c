-- The customers a driver chooses from; the third address line is the town.
SELECT row_id, customer_id, name, addr1, addr2, city AS addr3, province, postal_code, company_id, contact_email
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_customer
ORDER BY customer_id
