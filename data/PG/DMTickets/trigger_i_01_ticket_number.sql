-- Version: 1
-- A new ticket takes the next number of its table from the register, unless it brings its own.
-- The update locks the register row, so tickets inserted at once get distinct numbers.
CREATE OR REPLACE FUNCTION vndrel30_ticket_assign_number() RETURNS trigger AS $$
DECLARE
    n integer;
BEGIN
    IF NEW.ticket_number IS NULL THEN
        UPDATE vndrel30_ticket_number SET next_ticket_number = next_ticket_number + 1
        WHERE lower(table_name) = lower(TG_TABLE_NAME)
        RETURNING next_ticket_number - 1 INTO n;
        NEW.ticket_number := n;
    END IF;
    RETURN NEW;
END;
$$ LANGUAGE plpgsql;
DROP TRIGGER IF EXISTS "&trigger_name" ON "&table_name";
CREATE TRIGGER "&trigger_name" BEFORE INSERT ON "&table_name"
FOR EACH ROW EXECUTE FUNCTION vndrel30_ticket_assign_number();
