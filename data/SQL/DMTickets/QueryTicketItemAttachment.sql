-- The attachments of one item line of a retail sale (table_name is the ticket table,
-- table_name_attachment the attachment table of its item lines), by the line's serial number.
SELECT attachment_.*
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}"&table_name_attachment" attachment_
WHERE attachment_.serial_number = :serial_number
ORDER BY attachment_.row_id
