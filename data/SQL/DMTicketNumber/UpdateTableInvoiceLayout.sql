UPDATE {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_ticket_number
SET invoice_file_name = :invoice_file_name
WHERE table_name = :table_name
