-- The ticket layouts of every ticket printer row, for the change of the site's industry.
SELECT row_id, table_name, description, printer_name, report_path, report_file_name
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_ticket_number_printer
ORDER BY table_name, row_id
