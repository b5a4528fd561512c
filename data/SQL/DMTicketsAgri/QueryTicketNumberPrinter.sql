-- The ticket printers of the computer whose id is in machine_id ("%": every row, on a database
-- of one computer), in the order the printers of a ticket table print.
SELECT p.*
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_ticket_number_printer p
WHERE { fn IFNULL(p.machine_id, '') } LIKE :machine_id
ORDER BY p.table_name, p.row_id
