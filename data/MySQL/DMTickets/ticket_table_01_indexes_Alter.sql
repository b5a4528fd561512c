-- Version: 1
-- The weighing screen opens the incomplete tickets (by state) and the tickets of one day (by
-- date) of tables that hold years of tickets.
CREATE INDEX IF NOT EXISTS "&index_by_state" ON "&table_name" (parent_serial_number);
CREATE INDEX IF NOT EXISTS "&index_by_date" ON "&table_name" (ticket_date_date);
