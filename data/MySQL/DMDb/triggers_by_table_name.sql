SELECT trigger_name AS name
FROM information_schema.triggers
WHERE trigger_schema = DATABASE() AND event_object_table = :table_name
ORDER BY trigger_name
