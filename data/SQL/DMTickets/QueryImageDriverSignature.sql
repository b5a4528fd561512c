-- The driver's signature of a ticket (where_clause names its serial number).
SELECT *
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}"&table_name_image_driver_signature"
&where_clause
