-- Version: 1
-- Every change of rows adds its event to the change table that the alerters read.
CREATE OR REPLACE TRIGGER vndrel30_source_insert AFTER INSERT ON "dba".vndrel30_source
FOR EACH STATEMENT
BEGIN
    INSERT INTO "dba".vndrel30_db_event (event_name) VALUES ('AddSource');
END;
CREATE OR REPLACE TRIGGER vndrel30_source_update AFTER UPDATE ON "dba".vndrel30_source
FOR EACH STATEMENT
BEGIN
    INSERT INTO "dba".vndrel30_db_event (event_name) VALUES ('UpdateSource');
END;
CREATE OR REPLACE TRIGGER vndrel30_source_delete AFTER DELETE ON "dba".vndrel30_source
FOR EACH STATEMENT
BEGIN
    INSERT INTO "dba".vndrel30_db_event (event_name) VALUES ('DeleteSource');
END;
