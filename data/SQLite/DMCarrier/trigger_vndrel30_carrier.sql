-- Version: 1
-- Every change of a row raises its event for the alerters of every computer.
CREATE TRIGGER vndrel30_carrier_insert AFTER INSERT ON vndrel30_carrier
BEGIN
    SELECT pg_notify('AddCarrier', '');
END;
CREATE TRIGGER vndrel30_carrier_update AFTER UPDATE ON vndrel30_carrier
BEGIN
    SELECT pg_notify('UpdateCarrier', '');
END;
CREATE TRIGGER vndrel30_carrier_delete AFTER DELETE ON vndrel30_carrier
BEGIN
    SELECT pg_notify('DeleteCarrier', '');
END;
