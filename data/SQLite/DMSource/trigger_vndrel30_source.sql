-- Version: 1
-- Every change of a row raises its event for the alerters of every computer.
CREATE TRIGGER vndrel30_source_insert AFTER INSERT ON vndrel30_source
BEGIN
    SELECT pg_notify('AddSource', '');
END;
CREATE TRIGGER vndrel30_source_update AFTER UPDATE ON vndrel30_source
BEGIN
    SELECT pg_notify('UpdateSource', '');
END;
CREATE TRIGGER vndrel30_source_delete AFTER DELETE ON vndrel30_source
BEGIN
    SELECT pg_notify('DeleteSource', '');
END;
