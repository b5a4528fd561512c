-- The loads weighed in for one ticket table; they carry no ticket serial number yet.
SELECT w.*, {IF MYSQL}CAST(NULL AS SIGNED){FI}{IF SQLITE}CAST(NULL AS INTEGER){FI}{IF PG}CAST(NULL AS INTEGER){FI}{IF MSSQL}CAST(NULL AS INTEGER){FI}{IF ASA}CAST(NULL AS INTEGER){FI} AS serial_number
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_weighed_in w
WHERE w.ticket_table = :table_name
