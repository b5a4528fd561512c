-- Whether a name is a ticket table of the register: the reports read only those.
SELECT table_name
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_ticket_number
WHERE table_name = :table_name
