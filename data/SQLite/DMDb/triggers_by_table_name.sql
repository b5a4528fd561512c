SELECT name
FROM sqlite_master
WHERE type = 'trigger' AND lower(tbl_name) = lower(:table_name)
ORDER BY name
