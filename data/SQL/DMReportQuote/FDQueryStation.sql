-- The Location 2 rows of the order whose row_id is in the parameter row_id.
SELECT s.row_id, s.contract_row_id, s.contract_id, s.description
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_station s
WHERE s.contract_row_id = :row_id
ORDER BY s.contract_row_id, s.description
