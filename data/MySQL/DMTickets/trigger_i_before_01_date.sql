-- Version: 1
-- The day of a new ticket follows its date and time, whoever stores it. The ticket of an update
-- is handled by the trigger of "trigger_u_before_01_date.sql" (one trigger serves one operation).
DROP TRIGGER IF EXISTS "&trigger_name";
CREATE TRIGGER "&trigger_name" BEFORE INSERT ON "&table_name"
FOR EACH ROW
BEGIN
    SET NEW.ticket_date_date = DATE(NEW.ticket_date);
END;
