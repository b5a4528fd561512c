-- Version: 1
-- Every change of a row raises its event (add, update, delete as the trigger names them)
-- for the listeners of every computer.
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
DROP TRIGGER IF EXISTS vndrel30_vehicle_type_change ON vndrel30_vehicle_type;
CREATE TRIGGER vndrel30_vehicle_type_change AFTER INSERT OR UPDATE OR DELETE ON vndrel30_vehicle_type
FOR EACH ROW EXECUTE FUNCTION vndrel30_raise_table_event('AddVehicleType', 'UpdateVehicleType', 'DeleteVehicleType');
