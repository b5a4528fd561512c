-- Views whose text names the table as a whole word.
SELECT name
FROM sqlite_master
WHERE type = 'view'
  AND ' ' || lower(sql) || ' ' GLOB '*[^a-z0-9_]' || lower(:table_name) || '[^a-z0-9_]*'
ORDER BY name
