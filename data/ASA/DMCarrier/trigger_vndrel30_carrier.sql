-- Version: 1
-- Every change of rows adds its event to the change table that the alerters read.
CREATE OR REPLACE TRIGGER vndrel30_carrier_insert AFTER INSERT ON "dba".vndrel30_carrier
FOR EACH STATEMENT
BEGIN
    INSERT INTO "dba".vndrel30_db_event (event_name) VALUES ('AddCarrier');
END;
CREATE OR REPLACE TRIGGER vndrel30_carrier_update AFTER UPDATE ON "dba".vndrel30_carrier
FOR EACH STATEMENT
BEGIN
    INSERT INTO "dba".vndrel30_db_event (event_name) VALUES ('UpdateCarrier');
END;
CREATE OR REPLACE TRIGGER vndrel30_carrier_delete AFTER DELETE ON "dba".vndrel30_carrier
FOR EACH STATEMENT
BEGIN
    INSERT INTO "dba".vndrel30_db_event (event_name) VALUES ('DeleteCarrier');
END;
