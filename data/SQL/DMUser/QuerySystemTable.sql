{IF PG, MYSQL, MSSQL}SELECT table_schema, table_name, table_type FROM information_schema.tables ORDER BY table_schema, table_name{FI}
{IF SQLITE}SELECT name AS table_name, type AS table_type FROM sqlite_master WHERE type IN ('table', 'view') ORDER BY name{FI}
