-- Version: 1
-- Every change of a row raises its event for the alerters of every computer.
-- The table's upgrades make them too where they make the table anew.
CREATE TRIGGER IF NOT EXISTS vndrel30_truck_insert AFTER INSERT ON vndrel30_truck
BEGIN
    SELECT pg_notify('AddTruck', '');
END;
CREATE TRIGGER IF NOT EXISTS vndrel30_truck_update AFTER UPDATE ON vndrel30_truck
BEGIN
    SELECT pg_notify('UpdateTruck', '');
END;
CREATE TRIGGER IF NOT EXISTS vndrel30_truck_delete AFTER DELETE ON vndrel30_truck
BEGIN
    SELECT pg_notify('DeleteTruck', '');
END;
