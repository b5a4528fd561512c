-- Indexes made for the table. Those of its keys and constraints (no text) stay.
SELECT name
FROM sqlite_master
WHERE type = 'index' AND lower(tbl_name) = lower(:table_name) AND sql IS NOT NULL
ORDER BY name
