-- The signatures of the drivers of the chosen tickets (table_name is the signature table).
SELECT t1.serial_number, t1.image_driver_signature
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}"&table_name" t1
&where_clause
