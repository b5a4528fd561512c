DELETE FROM "dba".vndrel30_db_event
WHERE event_time < DATEADD(day, -1, SYSDATETIME())
