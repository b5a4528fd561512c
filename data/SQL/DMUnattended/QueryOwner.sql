-- The owners of the trucks of each vehicle type; a truck without owner is listed under "(Other)".
SELECT DISTINCT { fn IFNULL(NULLIF(t.owner, ''), '(Other)') } AS owner, t.vehicle_type
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_truck t
WHERE t.vehicle_type IS NOT NULL
ORDER BY 2, 1
