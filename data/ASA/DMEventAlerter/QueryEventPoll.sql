SELECT event_id, event_name, event_argument
FROM "dba".vndrel30_db_event
WHERE event_id > :last_event_id
ORDER BY event_id
