-- Version: 1
-- The weighed-by list of the ticket editor is read from this index, one name at a time, at
-- every opening of the ticket list.
CREATE INDEX IF NOT EXISTS "&index_by_weighed_by" ON "&table_name" (weighed_by);
