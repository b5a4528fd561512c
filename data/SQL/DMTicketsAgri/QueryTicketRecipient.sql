-- The contact address of a ticket's customer, order or truck (macros owner_table and
-- key_column; parameter key).
SELECT contact_email
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}&owner_table
WHERE &key_column = :key
