SELECT t.name AS name
FROM sys.triggers t
WHERE t.parent_id = OBJECT_ID(N'dba.' + :table_name)
ORDER BY t.name
