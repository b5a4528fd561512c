-- Version: 1
-- Every change of an order row raises its event (add, update, delete as the trigger names them)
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
DROP TRIGGER IF EXISTS vndrel30_contract_change ON vndrel30_contract;
CREATE TRIGGER vndrel30_contract_change AFTER INSERT OR UPDATE OR DELETE ON vndrel30_contract
FOR EACH ROW EXECUTE FUNCTION vndrel30_raise_table_event('AddOrder', 'UpdateOrder', 'DeleteOrder');
DROP TRIGGER IF EXISTS vndrel30_contract_item_change ON vndrel30_contract_item;
CREATE TRIGGER vndrel30_contract_item_change AFTER INSERT OR UPDATE OR DELETE ON vndrel30_contract_item
FOR EACH ROW EXECUTE FUNCTION vndrel30_raise_table_event('AddItem', 'UpdateItem', 'DeleteItem');
DROP TRIGGER IF EXISTS vndrel30_haul_rate_change ON vndrel30_haul_rate;
CREATE TRIGGER vndrel30_haul_rate_change AFTER INSERT OR UPDATE OR DELETE ON vndrel30_haul_rate
FOR EACH ROW EXECUTE FUNCTION vndrel30_raise_table_event('AddHaulRate', 'UpdateHaulRate', 'DeleteHaulRate');
DROP TRIGGER IF EXISTS vndrel30_placed_at_change ON vndrel30_placed_at;
CREATE TRIGGER vndrel30_placed_at_change AFTER INSERT OR UPDATE OR DELETE ON vndrel30_placed_at
FOR EACH ROW EXECUTE FUNCTION vndrel30_raise_table_event('AddLocation1', 'UpdateLocation1', 'DeleteLocation1');
DROP TRIGGER IF EXISTS vndrel30_station_change ON vndrel30_station;
CREATE TRIGGER vndrel30_station_change AFTER INSERT OR UPDATE OR DELETE ON vndrel30_station
FOR EACH ROW EXECUTE FUNCTION vndrel30_raise_table_event('AddLocation2', 'UpdateLocation2', 'DeleteLocation2');
