-- The cash sale of one ticket: the row of its ticket table and serial number. The cash-sale
-- window inserts it when the ticket has none and updates it; it never deletes one.
SELECT t1.*
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_ticket_cash_sale t1
WHERE t1.ticket_table = :table_name
  AND t1.serial_number = :serial_number
