-- The attachments of the current ticket (where_clause names its serial number).
SELECT attachment_.*
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}"&table_name_attachment" attachment_
&where_clause
