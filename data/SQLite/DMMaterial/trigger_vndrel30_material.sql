-- Version: 1
-- Every change of a row raises its event for the alerters of every computer.
CREATE TRIGGER vndrel30_material_insert AFTER INSERT ON vndrel30_material
BEGIN
    SELECT pg_notify('AddMaterial', '');
END;
CREATE TRIGGER vndrel30_material_update AFTER UPDATE ON vndrel30_material
BEGIN
    SELECT pg_notify('UpdateMaterial', '');
END;
CREATE TRIGGER vndrel30_material_delete AFTER DELETE ON vndrel30_material
BEGIN
    SELECT pg_notify('DeleteMaterial', '');
END;
