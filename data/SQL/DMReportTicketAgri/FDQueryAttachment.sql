-- The attachments of the selected tickets (table_name is the ticket table's attachment table,
-- where_clause the ticket query's own).
SELECT "row_id", "serial_number", "attachment_type", "mime_type", "attachment_data"
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}"&table_name"
&where_clause
