-- Indexes made for the table. Those behind keys and constraints stay.
SELECT i.indexname AS name
FROM pg_indexes i
WHERE lower(i.tablename) = lower(:table_name) AND i.schemaname = ANY (current_schemas(false))
  AND NOT EXISTS (SELECT * FROM pg_constraint k WHERE k.conname = i.indexname)
ORDER BY i.indexname
