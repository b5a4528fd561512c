SELECT i.name AS name
FROM sys.indexes i
WHERE i.object_id = OBJECT_ID(N'dba.' + :table_name) AND i.name IS NOT NULL
  AND i.is_primary_key = 0 AND i.is_unique_constraint = 0
ORDER BY i.name
