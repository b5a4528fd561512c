-- Version: 1
-- Every change of rows adds its event to the change table that the alerters read.
CREATE OR REPLACE TRIGGER vndrel30_zone_insert AFTER INSERT ON "dba".vndrel30_zone
FOR EACH STATEMENT
BEGIN
    INSERT INTO "dba".vndrel30_db_event (event_name) VALUES ('AddZone');
END;
CREATE OR REPLACE TRIGGER vndrel30_zone_update AFTER UPDATE ON "dba".vndrel30_zone
FOR EACH STATEMENT
BEGIN
    INSERT INTO "dba".vndrel30_db_event (event_name) VALUES ('UpdateZone');
END;
CREATE OR REPLACE TRIGGER vndrel30_zone_delete AFTER DELETE ON "dba".vndrel30_zone
FOR EACH STATEMENT
BEGIN
    INSERT INTO "dba".vndrel30_db_event (event_name) VALUES ('DeleteZone');
END;
