-- The payments of one ticket, in its ticket table's payment companion (table_name_payment).
SELECT t1.*
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}"&table_name_payment" t1
WHERE t1.serial_number = :serial_number
