-- Version: 1
-- Every change of rows adds its event to the change table that the alerters read.
CREATE OR REPLACE TRIGGER vndrel30_material_insert AFTER INSERT ON "dba".vndrel30_material
FOR EACH STATEMENT
BEGIN
    INSERT INTO "dba".vndrel30_db_event (event_name) VALUES ('AddMaterial');
END;
CREATE OR REPLACE TRIGGER vndrel30_material_update AFTER UPDATE ON "dba".vndrel30_material
FOR EACH STATEMENT
BEGIN
    INSERT INTO "dba".vndrel30_db_event (event_name) VALUES ('UpdateMaterial');
END;
CREATE OR REPLACE TRIGGER vndrel30_material_delete AFTER DELETE ON "dba".vndrel30_material
FOR EACH STATEMENT
BEGIN
    INSERT INTO "dba".vndrel30_db_event (event_name) VALUES ('DeleteMaterial');
END;
