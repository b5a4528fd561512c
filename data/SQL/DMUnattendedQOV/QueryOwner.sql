-- The owners of trucks and trailers; a vehicle without owner is listed under "(Other)".
SELECT DISTINCT { fn IFNULL(NULLIF(t.owner, ''), '(Other)') } AS owner
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_truck t
ORDER BY 1
