-- Version: 1
-- Every change of a row raises its event for the alerters of every computer.
CREATE TRIGGER vndrel30_vehicle_type_insert AFTER INSERT ON vndrel30_vehicle_type
BEGIN
    SELECT pg_notify('AddVehicleType', '');
END;
CREATE TRIGGER vndrel30_vehicle_type_update AFTER UPDATE ON vndrel30_vehicle_type
BEGIN
    SELECT pg_notify('UpdateVehicleType', '');
END;
CREATE TRIGGER vndrel30_vehicle_type_delete AFTER DELETE ON vndrel30_vehicle_type
BEGIN
    SELECT pg_notify('DeleteVehicleType', '');
END;
