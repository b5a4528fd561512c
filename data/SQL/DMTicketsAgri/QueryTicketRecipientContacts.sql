-- The contacts of a ticket's customer or order that take its tickets by mail (macros
-- contact_table, owner_table, owner_row_id and key_column; parameter key).
SELECT c.contact_email, c.email_ticket_via
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}&contact_table c
INNER JOIN {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}&owner_table o ON o.row_id = c.&owner_row_id
WHERE o.&key_column = :key AND c.email_ticket > 0
ORDER BY c.row_id
