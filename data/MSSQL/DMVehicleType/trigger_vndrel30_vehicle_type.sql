-- Version: 1
-- Every change of rows adds its event to the change table that the alerters read.
IF OBJECT_ID(N'dba.vndrel30_vehicle_type_change', N'TR') IS NOT NULL DROP TRIGGER "dba".vndrel30_vehicle_type_change;
CREATE TRIGGER "dba".vndrel30_vehicle_type_change ON "dba".vndrel30_vehicle_type AFTER INSERT, UPDATE, DELETE AS
BEGIN
    SET NOCOUNT ON;
    IF EXISTS (SELECT * FROM inserted) AND EXISTS (SELECT * FROM deleted)
        INSERT INTO "dba".vndrel30_db_event (event_name) VALUES ('UpdateVehicleType');
    ELSE IF EXISTS (SELECT * FROM inserted)
        INSERT INTO "dba".vndrel30_db_event (event_name) VALUES ('AddVehicleType');
    ELSE IF EXISTS (SELECT * FROM deleted)
        INSERT INTO "dba".vndrel30_db_event (event_name) VALUES ('DeleteVehicleType');
END;
