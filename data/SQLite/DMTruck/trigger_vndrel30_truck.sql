-- Version: 1
-- Every change of a row raises its event for the alerters of every computer.
CREATE TRIGGER vndrel30_truck_insert AFTER INSERT ON vndrel30_truck
BEGIN
    SELECT pg_notify('AddTruck', '');
END;
CREATE TRIGGER vndrel30_truck_update AFTER UPDATE ON vndrel30_truck
BEGIN
    SELECT pg_notify('UpdateTruck', '');
END;
CREATE TRIGGER vndrel30_truck_delete AFTER DELETE ON vndrel30_truck
BEGIN
    SELECT pg_notify('DeleteTruck', '');
END;
