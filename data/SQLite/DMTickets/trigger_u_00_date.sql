-- Version: 1
-- The day of a ticket follows its date and time whenever either is written: a weighed-in ticket
-- completed later, or a ticket whose date is corrected, moves to its day.
DROP TRIGGER IF EXISTS "&trigger_name";
CREATE TRIGGER "&trigger_name" AFTER UPDATE OF ticket_date, ticket_date_date ON "&table_name"
WHEN date(NEW.ticket_date_date) IS NOT date(NEW.ticket_date)
BEGIN
    UPDATE "&table_name" SET ticket_date_date = date(NEW.ticket_date) WHERE serial_number = NEW.serial_number;
END;
