-- The contacts of the customer whose row_id is in the parameter row_id.
SELECT *
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_customer_contact
WHERE customer_row_id = :row_id
ORDER BY row_id
