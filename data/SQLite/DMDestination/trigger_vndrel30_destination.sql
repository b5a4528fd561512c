-- Version: 1
-- Every change of a row raises its event for the alerters of every computer.
CREATE TRIGGER vndrel30_destination_insert AFTER INSERT ON vndrel30_destination
BEGIN
    SELECT pg_notify('AddDestination', '');
END;
CREATE TRIGGER vndrel30_destination_update AFTER UPDATE ON vndrel30_destination
BEGIN
    SELECT pg_notify('UpdateDestination', '');
END;
CREATE TRIGGER vndrel30_destination_delete AFTER DELETE ON vndrel30_destination
BEGIN
    SELECT pg_notify('DeleteDestination', '');
END;
