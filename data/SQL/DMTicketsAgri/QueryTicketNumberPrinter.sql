-- The ticket printers of the computer whose id is in machine_id; "%" (a database of one
-- computer) lists every row, also those that no computer was stamped on yet.
SELECT *
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_ticket_number_printer
WHERE { fn IFNULL(machine_id, '') } LIKE :machine_id
ORDER BY table_name, row_id
