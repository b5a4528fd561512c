-- Version: 1
-- Every change of a row raises its event for the alerters of every computer.
CREATE TRIGGER vndrel30_measurement_unit_insert AFTER INSERT ON vndrel30_measurement_unit
BEGIN
    SELECT pg_notify('AddMeasurementUnit', '');
END;
CREATE TRIGGER vndrel30_measurement_unit_update AFTER UPDATE ON vndrel30_measurement_unit
BEGIN
    SELECT pg_notify('UpdateMeasurementUnit', '');
END;
CREATE TRIGGER vndrel30_measurement_unit_delete AFTER DELETE ON vndrel30_measurement_unit
BEGIN
    SELECT pg_notify('DeleteMeasurementUnit', '');
END;
