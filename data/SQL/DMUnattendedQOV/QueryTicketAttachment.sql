-- The attachments of the ticket table in table_name_attachment.
SELECT attachment_.*
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}"&table_name_attachment" attachment_
WHERE 1 = 2
