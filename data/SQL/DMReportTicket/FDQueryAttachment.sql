-- The attachments of the opened tickets (where_clause is the ticket query own).
SELECT *
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}"&table_name"
&where_clause
