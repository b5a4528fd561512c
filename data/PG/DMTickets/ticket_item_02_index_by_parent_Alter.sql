-- Version: 1
-- The lines of a sale are read by its serial number.
CREATE INDEX IF NOT EXISTS "&index_by_parent" ON "&table_name" (parent_serial_number);
