-- The orders of every customer; the list follows the chosen customer by customer_row_id.
SELECT row_id, customer_row_id, customer_id, contract_id, owner, description, company_id, contact_email
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_contract
ORDER BY customer_row_id, contract_id
