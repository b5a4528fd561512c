-- Version: 1
-- Every change of a row raises its event for the alerters of every computer.
CREATE TRIGGER vndrel30_zone_insert AFTER INSERT ON vndrel30_zone
BEGIN
    SELECT pg_notify('AddZone', '');
END;
CREATE TRIGGER vndrel30_zone_update AFTER UPDATE ON vndrel30_zone
BEGIN
    SELECT pg_notify('UpdateZone', '');
END;
CREATE TRIGGER vndrel30_zone_delete AFTER DELETE ON vndrel30_zone
BEGIN
    SELECT pg_notify('DeleteZone', '');
END;
