-- Version: 1
-- Every change of rows adds its event to the change table that the alerters read.
IF OBJECT_ID(N'dba.vndrel30_carrier_change', N'TR') IS NOT NULL DROP TRIGGER "dba".vndrel30_carrier_change;
CREATE TRIGGER "dba".vndrel30_carrier_change ON "dba".vndrel30_carrier AFTER INSERT, UPDATE, DELETE AS
BEGIN
    SET NOCOUNT ON;
    IF EXISTS (SELECT * FROM inserted) AND EXISTS (SELECT * FROM deleted)
        INSERT INTO "dba".vndrel30_db_event (event_name) VALUES ('UpdateCarrier');
    ELSE IF EXISTS (SELECT * FROM inserted)
        INSERT INTO "dba".vndrel30_db_event (event_name) VALUES ('AddCarrier');
    ELSE IF EXISTS (SELECT * FROM deleted)
        INSERT INTO "dba".vndrel30_db_event (event_name) VALUES ('DeleteCarrier');
END;
