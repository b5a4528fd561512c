-- The next ticket number of the table follows the ticket with the newest date (the highest number
-- among the tickets of that date), even when older tickets carry higher numbers. An empty
-- table keeps the number it had.
UPDATE {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_ticket_number SET next_ticket_number = COALESCE(
    (SELECT MAX(t1.ticket_number) + 1 FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}"&table_name" t1
     WHERE t1.ticket_date = (SELECT MAX(t2.ticket_date) FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}"&table_name" t2)),
    next_ticket_number)
WHERE table_name = :register_table
