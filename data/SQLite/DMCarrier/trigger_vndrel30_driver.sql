-- Version: 1
-- Every change of a row raises its event for the alerters of every computer.
CREATE TRIGGER vndrel30_driver_insert AFTER INSERT ON vndrel30_driver
BEGIN
    SELECT pg_notify('AddDriver', '');
END;
CREATE TRIGGER vndrel30_driver_update AFTER UPDATE ON vndrel30_driver
BEGIN
    SELECT pg_notify('UpdateDriver', '');
END;
CREATE TRIGGER vndrel30_driver_delete AFTER DELETE ON vndrel30_driver
BEGIN
    SELECT pg_notify('DeleteDriver', '');
END;
