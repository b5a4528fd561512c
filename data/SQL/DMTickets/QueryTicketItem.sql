-- The item lines of one retail sale (table_name is the item table of the ticket table), by the
-- serial number of the sale, in the order they were added.
SELECT t1.*
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}"&table_name" t1
WHERE t1.parent_serial_number = :serial_number
ORDER BY t1.parent_serial_number, t1.serial_number
