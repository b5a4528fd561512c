-- The customers, once for each category of the items of their orders, so that the chosen
-- category keeps the customers who buy it; the third address line is the town.
SELECT DISTINCT c.row_id, c.customer_id, c.name, c.addr1, c.addr2, c.city AS addr3, c.province, c.postal_code, c.company_id,
       c.contact_email, i.parent_name
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_customer c
LEFT JOIN {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_contract o ON o.customer_row_id = c.row_id
LEFT JOIN {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_contract_item i ON i.contract_row_id = o.row_id
ORDER BY c.customer_id, i.parent_name
