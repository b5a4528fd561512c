-- The layouts of every ticket table, for the change of the site's industry.
SELECT table_name, description, invoice_path, invoice_file_name, report_path, report_file_name
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_ticket_number
ORDER BY table_name
