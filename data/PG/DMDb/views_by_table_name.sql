SELECT DISTINCT view_name AS name
FROM information_schema.view_table_usage
WHERE lower(table_name) = lower(:table_name) AND view_schema = ANY (current_schemas(false))
ORDER BY view_name
