-- The changes long read by every computer leave the change table.
DELETE FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_ticket_change
WHERE change_id < :keep_from_change_id
