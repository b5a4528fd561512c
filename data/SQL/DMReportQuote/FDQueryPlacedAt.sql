-- The Location 1 rows of the order whose row_id is in the parameter row_id.
SELECT p.row_id, p.contract_row_id, p.contract_id, p.description
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_placed_at p
WHERE p.contract_row_id = :row_id
ORDER BY p.contract_row_id, p.description
