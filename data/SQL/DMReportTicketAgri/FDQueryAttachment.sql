-- The attachments of the selected tickets (table_name is the ticket table's attachment table,
-- where_clause the ticket query's own).
SELECT "row_id", "serial_number", "mime_type", "attachment_data", "source_file_name", "created"
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}"&table_name"
&where_clause
