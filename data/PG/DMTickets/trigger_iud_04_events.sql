-- Version: 1
-- Every computer refreshes its ticket lists when a ticket is added, changed or deleted; a ticket
-- of today raises the event of the current date.
CREATE OR REPLACE FUNCTION vndrel30_ticket_notify() RETURNS trigger AS $$
DECLARE
    row_date date;
    verb text;
BEGIN
    IF TG_OP = 'DELETE' THEN
        row_date := OLD.ticket_date_date;
        verb := 'Delete';
    ELSIF TG_OP = 'INSERT' THEN
        row_date := NEW.ticket_date_date;
        verb := 'Add';
    ELSE
        row_date := NEW.ticket_date_date;
        verb := 'Update';
    END IF;
    IF row_date = current_date THEN
        PERFORM pg_notify(verb || 'TicketCurrentDate', TG_TABLE_NAME);
    ELSE
        PERFORM pg_notify(verb || 'Ticket', TG_TABLE_NAME);
    END IF;
    RETURN NULL;
END;
$$ LANGUAGE plpgsql;
DROP TRIGGER IF EXISTS "&trigger_name" ON "&table_name";
CREATE TRIGGER "&trigger_name" AFTER INSERT OR UPDATE OR DELETE ON "&table_name"
FOR EACH ROW EXECUTE FUNCTION vndrel30_ticket_notify();
