-- Version: 1
-- A truck weighed in, its load changed or weighed out raises its event for the alerters.
CREATE TRIGGER IF NOT EXISTS vndrel30_weighed_in_insert AFTER INSERT ON vndrel30_weighed_in
BEGIN
    SELECT pg_notify('AddWeighedIn', '');
END;
CREATE TRIGGER IF NOT EXISTS vndrel30_weighed_in_update AFTER UPDATE ON vndrel30_weighed_in
BEGIN
    SELECT pg_notify('UpdateWeighedIn', '');
END;
CREATE TRIGGER IF NOT EXISTS vndrel30_weighed_in_delete AFTER DELETE ON vndrel30_weighed_in
BEGIN
    SELECT pg_notify('DeleteWeighedIn', '');
END;
