-- The Location 1 rows of the order whose row_id is in the parameter row_id.
SELECT *
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_placed_at
WHERE contract_row_id = :row_id
ORDER BY contract_row_id, ticket_date DESC
