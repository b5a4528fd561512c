-- The zones of every order, once each whatever vehicle types they are rated for.
SELECT contract_row_id, zone, MIN(description) AS description
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_haul_rate
GROUP BY contract_row_id, zone
ORDER BY contract_row_id, zone
