-- Version: 1
-- Every change of rows adds its event to the change table that the alerters read.
CREATE OR REPLACE TRIGGER vndrel30_destination_insert AFTER INSERT ON "dba".vndrel30_destination
FOR EACH STATEMENT
BEGIN
    INSERT INTO "dba".vndrel30_db_event (event_name) VALUES ('AddDestination');
END;
CREATE OR REPLACE TRIGGER vndrel30_destination_update AFTER UPDATE ON "dba".vndrel30_destination
FOR EACH STATEMENT
BEGIN
    INSERT INTO "dba".vndrel30_db_event (event_name) VALUES ('UpdateDestination');
END;
CREATE OR REPLACE TRIGGER vndrel30_destination_delete AFTER DELETE ON "dba".vndrel30_destination
FOR EACH STATEMENT
BEGIN
    INSERT INTO "dba".vndrel30_db_event (event_name) VALUES ('DeleteDestination');
END;
