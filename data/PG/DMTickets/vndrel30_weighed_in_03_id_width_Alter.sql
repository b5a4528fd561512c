-- Version: 1
-- A weighed-in load holds its truck, trailers and customer as long as the trucks and customers
-- lists keep them (24 characters, not 20).
-- PostgreSQL alters no column a view reads: the view that keeps the old table's name is set
-- aside while the columns change.
DO $$
DECLARE
    kept_view BOOLEAN;
BEGIN
    kept_view := EXISTS (SELECT 1 FROM pg_views WHERE schemaname = current_schema() AND viewname = 'weighed_in');
    IF kept_view THEN
        DROP VIEW weighed_in;
    END IF;
    ALTER TABLE vndrel30_weighed_in
        ALTER COLUMN truck_id TYPE VARCHAR(24),
        ALTER COLUMN trailer_1 TYPE VARCHAR(24),
        ALTER COLUMN trailer_2 TYPE VARCHAR(24),
        ALTER COLUMN customer_id TYPE VARCHAR(24);
    IF kept_view THEN
        CREATE VIEW weighed_in AS SELECT * FROM vndrel30_weighed_in;
    END IF;
END;
$$;
