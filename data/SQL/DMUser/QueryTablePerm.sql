{IF PG}SELECT grantor, grantee, table_schema, table_name, privilege_type
FROM information_schema.role_table_grants
WHERE table_schema = 'public'
ORDER BY grantee, table_name, privilege_type{FI}
{IF SQLITE, MYSQL, MSSQL}SELECT CAST(NULL AS CHAR(128)) AS grantor, CAST(NULL AS CHAR(128)) AS grantee,
CAST(NULL AS CHAR(128)) AS table_schema, CAST(NULL AS CHAR(128)) AS table_name,
CAST(NULL AS CHAR(32)) AS privilege_type
{IF MYSQL}FROM DUAL {FI}{IF MSSQL}FROM (SELECT 1 AS one) AS nothing {FI}WHERE 1 = 0{FI}
