-- The earliest or latest value of a date column of a ticket table.
SELECT &aggregate_name(&col_name) FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}"&table_name"
