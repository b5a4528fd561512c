-- The drying rows of the material whose row_id is in the parameter row_id.
SELECT *
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_material_drying
WHERE material_row_id = :row_id
ORDER BY moisture
