-- The tickets of the ticket table in table_name (alias t1), chosen by where_clause.
SELECT t1.*
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}"&table_name" t1
&where_clause
