-- One ticket as it is stored now, to tell what another computer did to it: its number, its
-- state, and when it was last changed and last edited.
SELECT t1.ticket_number, t1.parent_serial_number, t1.last_modified, t1.edit_date
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}"&table_name" t1
WHERE t1.serial_number = :serial_number
