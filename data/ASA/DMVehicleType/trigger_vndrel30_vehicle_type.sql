-- Version: 1
-- Every change of rows adds its event to the change table that the alerters read.
CREATE OR REPLACE TRIGGER vndrel30_vehicle_type_insert AFTER INSERT ON "dba".vndrel30_vehicle_type
FOR EACH STATEMENT
BEGIN
    INSERT INTO "dba".vndrel30_db_event (event_name) VALUES ('AddVehicleType');
END;
CREATE OR REPLACE TRIGGER vndrel30_vehicle_type_update AFTER UPDATE ON "dba".vndrel30_vehicle_type
FOR EACH STATEMENT
BEGIN
    INSERT INTO "dba".vndrel30_db_event (event_name) VALUES ('UpdateVehicleType');
END;
CREATE OR REPLACE TRIGGER vndrel30_vehicle_type_delete AFTER DELETE ON "dba".vndrel30_vehicle_type
FOR EACH STATEMENT
BEGIN
    INSERT INTO "dba".vndrel30_db_event (event_name) VALUES ('DeleteVehicleType');
END;
