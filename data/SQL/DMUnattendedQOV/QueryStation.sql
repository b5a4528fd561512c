-- The load numbers (Location 2) of every order, the most recently used first; the list follows
-- the chosen order by contract_row_id and the chosen product by item. The table has no zone.
SELECT row_id, contract_row_id, contract_id, item, description, ticket_date, NULL AS zone
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_station
ORDER BY contract_row_id, ticket_date DESC, description
