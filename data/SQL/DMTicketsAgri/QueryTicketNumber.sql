-- The ticket table register: the ticket tables with their print settings.
SELECT *
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_ticket_number
ORDER BY table_name
