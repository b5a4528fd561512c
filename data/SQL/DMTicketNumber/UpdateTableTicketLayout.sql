UPDATE {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_ticket_number
SET report_path = :report_path, report_file_name = :report_file_name
WHERE table_name = :table_name
