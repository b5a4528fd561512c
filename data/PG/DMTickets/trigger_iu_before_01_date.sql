-- Version: 1
-- The day of a ticket follows its date and time whenever it is stored: a weighed-in ticket
-- completed later, or a ticket whose date is corrected, moves to its day.
CREATE OR REPLACE FUNCTION vndrel30_ticket_date_date() RETURNS trigger AS $$
BEGIN
    NEW.ticket_date_date := NEW.ticket_date::date;
    RETURN NEW;
END;
$$ LANGUAGE plpgsql;
DROP TRIGGER IF EXISTS "&trigger_name" ON "&table_name";
CREATE TRIGGER "&trigger_name" BEFORE INSERT OR UPDATE ON "&table_name"
FOR EACH ROW EXECUTE FUNCTION vndrel30_ticket_date_date();
