-- Version: 1
-- A truck's driver holds as many characters as the ticket's driver it is copied to (60, not 24).
-- PostgreSQL alters no column a view reads: the view that keeps the old table's name goes, and
-- is made again after the upgrades.
DO $$
BEGIN
    IF EXISTS (SELECT 1 FROM pg_views WHERE schemaname = current_schema() AND viewname = 'truck') THEN
        DROP VIEW truck;
    END IF;
END;
$$;
ALTER TABLE vndrel30_truck ALTER COLUMN driver TYPE VARCHAR(60);
