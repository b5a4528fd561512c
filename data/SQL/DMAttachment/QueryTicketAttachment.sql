-- The attachments of tickets of the ticket table in table_name, with the number of each ticket.
SELECT attachment_.*, t.ticket_number
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}"&table_name_attachment" attachment_
LEFT JOIN {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}"&table_name" t ON t.serial_number = attachment_.serial_number
&where_clause
