-- Version: 1
-- Every change of rows adds its event to the change table that the alerters read.
CREATE OR REPLACE TRIGGER vndrel30_measurement_unit_insert AFTER INSERT ON "dba".vndrel30_measurement_unit
FOR EACH STATEMENT
BEGIN
    INSERT INTO "dba".vndrel30_db_event (event_name) VALUES ('AddMeasurementUnit');
END;
CREATE OR REPLACE TRIGGER vndrel30_measurement_unit_update AFTER UPDATE ON "dba".vndrel30_measurement_unit
FOR EACH STATEMENT
BEGIN
    INSERT INTO "dba".vndrel30_db_event (event_name) VALUES ('UpdateMeasurementUnit');
END;
CREATE OR REPLACE TRIGGER vndrel30_measurement_unit_delete AFTER DELETE ON "dba".vndrel30_measurement_unit
FOR EACH STATEMENT
BEGIN
    INSERT INTO "dba".vndrel30_db_event (event_name) VALUES ('DeleteMeasurementUnit');
END;
