SELECT k.conname AS name
FROM pg_constraint k
JOIN pg_class c ON c.oid = k.conrelid
WHERE k.contype = 'f' AND lower(c.relname) = lower(:table_name) AND pg_table_is_visible(c.oid)
ORDER BY k.conname
