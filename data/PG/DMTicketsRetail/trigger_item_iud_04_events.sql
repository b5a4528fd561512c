-- Version: 1
-- Every computer refreshes the lines of its sale when an item line is added, changed or
-- deleted; a line of a sale of today raises the event of the current date.
CREATE OR REPLACE FUNCTION vndrel30_ticket_item_notify() RETURNS trigger AS $$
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
        PERFORM pg_notify(verb || 'TicketItemCurrentDate', TG_TABLE_NAME);
    ELSE
        PERFORM pg_notify(verb || 'TicketItem', TG_TABLE_NAME);
    END IF;
    RETURN NULL;
END;
$$ LANGUAGE plpgsql;
DROP TRIGGER IF EXISTS "&trigger_name" ON "&table_name_item";
CREATE TRIGGER "&trigger_name" AFTER INSERT OR UPDATE OR DELETE ON "&table_name_item"
FOR EACH ROW EXECUTE FUNCTION vndrel30_ticket_item_notify();
