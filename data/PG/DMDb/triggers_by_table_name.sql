SELECT t.tgname AS name
FROM pg_trigger t
JOIN pg_class c ON c.oid = t.tgrelid
WHERE NOT t.tgisinternal AND lower(c.relname) = lower(:table_name)
  AND pg_table_is_visible(c.oid)
ORDER BY t.tgname
