-- Version: 1
-- The day of a ticket follows its date and time whenever it is changed: a weighed-in ticket
-- completed later, or a ticket whose date is corrected, moves to its day.
DROP TRIGGER IF EXISTS "&trigger_name";
CREATE TRIGGER "&trigger_name" BEFORE UPDATE ON "&table_name"
FOR EACH ROW
BEGIN
    SET NEW.ticket_date_date = DATE(NEW.ticket_date);
END;
