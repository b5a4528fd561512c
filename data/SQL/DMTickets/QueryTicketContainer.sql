-- The containers of the current ticket (where_clause names its serial number).
SELECT *
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}"&table_name_container"
&where_clause
