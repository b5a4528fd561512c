-- New rows of the ticket table in table_name (where_clause keeps the read empty).
SELECT t1.*
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}"&table_name" t1
&where_clause
