-- The printers of the computer whose id is in machine_id; "%" (a database of one computer)
-- lists every row, also those that no computer was stamped on yet.
SELECT p.*, t.description AS table_description, t.label AS ticket_label
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_ticket_number_printer p
LEFT JOIN {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_ticket_number t ON t.table_name = p.table_name
WHERE { fn IFNULL(p.machine_id, '') } LIKE :machine_id
ORDER BY p.table_name, p.row_id
