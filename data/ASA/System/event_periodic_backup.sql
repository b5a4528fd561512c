-- Creates the event that backs the database up at the start time and then every interval of
-- minutes, into one folder per day of the week (the first folder for Sunday), so that a week of
-- backups is kept.
CREATE EVENT "event_periodic_backup"
SCHEDULE "schedule_periodic_backup" START TIME '&start_time' EVERY &interval MINUTES
HANDLER
BEGIN
    DECLARE backup_folder LONG VARCHAR;
    SET backup_folder = CASE DOW(CURRENT DATE)
        WHEN 1 THEN '&backup_folder_1'
        WHEN 2 THEN '&backup_folder_2'
        WHEN 3 THEN '&backup_folder_3'
        WHEN 4 THEN '&backup_folder_4'
        WHEN 5 THEN '&backup_folder_5'
        WHEN 6 THEN '&backup_folder_6'
        ELSE '&backup_folder_7'
    END;
    BACKUP DATABASE DIRECTORY backup_folder TRANSACTION LOG RENAME;
END
