-- Version: 1
-- A ticket stored, changed or deleted is noted in the change table, for the lists of computers
-- without events (the alerter off); an update that changes nothing is not noted.
CREATE OR REPLACE FUNCTION vndrel30_ticket_change_note() RETURNS trigger AS $$
BEGIN
    IF TG_OP = 'DELETE' THEN
        INSERT INTO vndrel30_ticket_change (table_name, serial_number) VALUES (TG_TABLE_NAME, OLD.serial_number);
    ELSIF TG_OP = 'INSERT' OR NEW IS DISTINCT FROM OLD THEN
        INSERT INTO vndrel30_ticket_change (table_name, serial_number) VALUES (TG_TABLE_NAME, NEW.serial_number);
    END IF;
    RETURN NULL;
END;
$$ LANGUAGE plpgsql;
DROP TRIGGER IF EXISTS "&trigger_name" ON "&table_name";
CREATE TRIGGER "&trigger_name" AFTER INSERT OR UPDATE OR DELETE ON "&table_name"
FOR EACH ROW EXECUTE FUNCTION vndrel30_ticket_change_note();
