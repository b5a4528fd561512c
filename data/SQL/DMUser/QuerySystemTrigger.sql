{IF PG, MYSQL}SELECT trigger_schema, trigger_name, event_object_table, event_manipulation FROM information_schema.triggers ORDER BY trigger_name{FI}
{IF MSSQL}SELECT name AS trigger_name, OBJECT_NAME(parent_id) AS event_object_table FROM sys.triggers ORDER BY name{FI}
{IF SQLITE}SELECT name AS trigger_name, tbl_name AS event_object_table FROM sqlite_master WHERE type = 'trigger' ORDER BY name{FI}
