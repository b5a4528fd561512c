-- Version: 1
-- Tells the other computers that a ticket printer row changed.
CREATE OR REPLACE FUNCTION vndrel30_ticket_number_printer_event() RETURNS trigger AS $$
BEGIN
    IF TG_OP = 'INSERT' THEN
        PERFORM pg_notify('AddTicketPrinter', CAST(NEW.row_id AS text));
    ELSIF TG_OP = 'UPDATE' THEN
        PERFORM pg_notify('UpdateTicketPrinter', CAST(NEW.row_id AS text));
    ELSE
        PERFORM pg_notify('DeleteTicketPrinter', CAST(OLD.row_id AS text));
    END IF;
    RETURN NULL;
END;
$$ LANGUAGE plpgsql;
DROP TRIGGER IF EXISTS vndrel30_ticket_number_printer_event ON vndrel30_ticket_number_printer;
CREATE TRIGGER vndrel30_ticket_number_printer_event AFTER INSERT OR UPDATE OR DELETE ON vndrel30_ticket_number_printer
    FOR EACH ROW EXECUTE FUNCTION vndrel30_ticket_number_printer_event();
