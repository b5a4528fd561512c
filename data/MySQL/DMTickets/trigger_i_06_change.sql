-- Version: 1
-- A ticket stored is noted in the change table, for the lists of computers without events.
DROP TRIGGER IF EXISTS "&trigger_name";
CREATE TRIGGER "&trigger_name" AFTER INSERT ON "&table_name"
FOR EACH ROW
BEGIN
    INSERT INTO vndrel30_ticket_change (table_name, serial_number) VALUES ({lit &table_name}, NEW.serial_number);
END;
