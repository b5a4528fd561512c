-- The tickets of the ticket table in table_name stored, changed or deleted since the change
-- after_change_id, in the order the database took them.
SELECT change_id, serial_number
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_ticket_change
WHERE change_id > :after_change_id AND table_name = :table_name
ORDER BY change_id
