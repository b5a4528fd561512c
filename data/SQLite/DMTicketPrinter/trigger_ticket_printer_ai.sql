-- Version: 1
-- Tells the other computers that a ticket printer row changed.
CREATE TRIGGER IF NOT EXISTS vndrel30_ticket_number_printer_ai AFTER INSERT ON vndrel30_ticket_number_printer
BEGIN
    SELECT pg_notify('AddTicketPrinter', CAST(NEW.row_id AS TEXT));
END;
