SELECT MAX(event_id)
FROM "dba".vndrel30_db_event
