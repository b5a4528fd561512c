-- The orders of the customer whose row_id is in the parameter row_id.
SELECT *
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_contract
WHERE customer_row_id = :row_id
ORDER BY customer_row_id, contract_id
