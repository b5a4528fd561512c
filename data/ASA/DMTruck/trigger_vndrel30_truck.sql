-- Version: 1
-- Every change of rows adds its event to the change table that the alerters read.
CREATE OR REPLACE TRIGGER vndrel30_truck_insert AFTER INSERT ON "dba".vndrel30_truck
FOR EACH STATEMENT
BEGIN
    INSERT INTO "dba".vndrel30_db_event (event_name) VALUES ('AddTruck');
END;
CREATE OR REPLACE TRIGGER vndrel30_truck_update AFTER UPDATE ON "dba".vndrel30_truck
FOR EACH STATEMENT
BEGIN
    INSERT INTO "dba".vndrel30_db_event (event_name) VALUES ('UpdateTruck');
END;
CREATE OR REPLACE TRIGGER vndrel30_truck_delete AFTER DELETE ON "dba".vndrel30_truck
FOR EACH STATEMENT
BEGIN
    INSERT INTO "dba".vndrel30_db_event (event_name) VALUES ('DeleteTruck');
END;
