-- Whether the truck in the parameter row_id has no driver signature stored (is_null not 0).
SELECT row_id, CASE WHEN image_driver_signature IS NULL THEN 1 ELSE 0 END AS is_null
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_truck
WHERE row_id = :row_id
