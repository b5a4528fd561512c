-- Version: 1
-- Every change of rows adds its event to the change table that the alerters read.
CREATE OR REPLACE TRIGGER vndrel30_driver_insert AFTER INSERT ON "dba".vndrel30_driver
FOR EACH STATEMENT
BEGIN
    INSERT INTO "dba".vndrel30_db_event (event_name) VALUES ('AddDriver');
END;
CREATE OR REPLACE TRIGGER vndrel30_driver_update AFTER UPDATE ON "dba".vndrel30_driver
FOR EACH STATEMENT
BEGIN
    INSERT INTO "dba".vndrel30_db_event (event_name) VALUES ('UpdateDriver');
END;
CREATE OR REPLACE TRIGGER vndrel30_driver_delete AFTER DELETE ON "dba".vndrel30_driver
FOR EACH STATEMENT
BEGIN
    INSERT INTO "dba".vndrel30_db_event (event_name) VALUES ('DeleteDriver');
END;
