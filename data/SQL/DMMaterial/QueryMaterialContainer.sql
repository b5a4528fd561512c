-- The containers of the material whose row_id is in the parameter row_id.
SELECT *
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_material_container
WHERE material_row_id = :row_id
ORDER BY description
