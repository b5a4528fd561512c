-- Version: 1
-- The day of a new ticket follows its date and time, whoever stores it. SQLite cannot change a
-- row before it is stored, so the row is updated right after.
DROP TRIGGER IF EXISTS "&trigger_name";
CREATE TRIGGER "&trigger_name" AFTER INSERT ON "&table_name"
WHEN date(NEW.ticket_date_date) IS NOT date(NEW.ticket_date)
BEGIN
    UPDATE "&table_name" SET ticket_date_date = date(NEW.ticket_date) WHERE serial_number = NEW.serial_number;
END;
