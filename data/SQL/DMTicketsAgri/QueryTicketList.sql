-- The agricultural tickets of the ticket table in table_name as the ticket editor lists them,
-- chosen by where_clause, each with the newest signature of its driver
-- (table_name_image_driver_signature).
SELECT t1.*, signature_.image_driver_signature
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}"&table_name" t1
LEFT JOIN (
    SELECT s1.serial_number AS signature_serial_number_, s1.image_driver_signature
    FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}"&table_name_image_driver_signature" s1
    WHERE s1.row_id IN (SELECT MAX(s2.row_id) FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}"&table_name_image_driver_signature" s2 GROUP BY s2.serial_number)
) signature_ ON signature_.signature_serial_number_ = t1.serial_number
&where_clause
