-- Version: 1
-- Every change of a rule raises its event for the listeners of every computer.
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
DROP TRIGGER IF EXISTS vndrel30_price_rule_change ON vndrel30_price_rule;
CREATE TRIGGER vndrel30_price_rule_change AFTER INSERT OR UPDATE OR DELETE ON vndrel30_price_rule
FOR EACH ROW EXECUTE FUNCTION vndrel30_raise_table_event('AddPriceRule', 'UpdatePriceRule', 'DeletePriceRule');
