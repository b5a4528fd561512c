-- Imported tickets that came without a state are complete tickets.
UPDATE {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}"&table_name" SET parent_serial_number = -2 WHERE parent_serial_number = 0
