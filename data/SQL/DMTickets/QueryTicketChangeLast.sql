-- The last change noted in the change table.
SELECT MAX(change_id) AS change_id
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_ticket_change
