SELECT f.name AS name
FROM sys.foreign_keys f
WHERE f.parent_object_id = OBJECT_ID(N'dba.' + :table_name)
ORDER BY f.name
