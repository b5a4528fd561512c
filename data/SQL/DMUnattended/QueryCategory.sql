-- The categories of the items of each order.
SELECT DISTINCT contract_row_id, parent_name AS category
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_contract_item
ORDER BY contract_row_id, category
