-- Version: 1
-- A truck weighed in, its load changed or weighed out raises its event, so that every
-- computer's list of the weighed-in loads follows it.
CREATE OR REPLACE FUNCTION vndrel30_raise_table_event() RETURNS trigger AS $$
BEGIN
    IF TG_OP = 'INSERT' THEN
        PERFORM pg_notify(TG_ARGV[0], '');
    ELSIF TG_OP = 'UPDATE' THEN
        PERFORM pg_notify(TG_ARGV[1], '');
    ELSE
        PERFORM pg_notify(TG_ARGV[2], '');
    END IF;
    RETURN NULL;
END;
$$ LANGUAGE plpgsql;
DROP TRIGGER IF EXISTS vndrel30_weighed_in_change ON vndrel30_weighed_in;
CREATE TRIGGER vndrel30_weighed_in_change AFTER INSERT OR UPDATE OR DELETE ON vndrel30_weighed_in
FOR EACH ROW EXECUTE FUNCTION vndrel30_raise_table_event('AddWeighedIn', 'UpdateWeighedIn', 'DeleteWeighedIn');
