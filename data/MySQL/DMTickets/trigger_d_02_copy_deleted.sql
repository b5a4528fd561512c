-- Version: 1
-- A deleted ticket is kept in the table of deleted tickets, which has the same columns.
DROP TRIGGER IF EXISTS "&trigger_name";
CREATE TRIGGER "&trigger_name" BEFORE DELETE ON "&table_name"
FOR EACH ROW
BEGIN
    INSERT INTO "&table_name_deleted" SELECT * FROM "&table_name" WHERE serial_number = OLD.serial_number;
END;
