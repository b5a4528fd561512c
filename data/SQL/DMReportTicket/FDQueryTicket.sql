-- The tickets of the ticket table in table_name, chosen by where_clause, ordered by order_by when a list names a sort column.
SELECT t1.*
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}"&table_name" t1
&where_clause
&order_by
