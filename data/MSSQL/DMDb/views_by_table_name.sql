SELECT DISTINCT v.name AS name
FROM sys.sql_expression_dependencies d
JOIN sys.views v ON v.object_id = d.referencing_id
WHERE d.referenced_id = OBJECT_ID(N'dba.' + :table_name)
ORDER BY v.name
