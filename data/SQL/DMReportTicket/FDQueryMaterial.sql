-- The materials, for the descriptions that a ticket prints beside their codes.
SELECT *
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_material
