-- Version: 1
-- The time of every change of a ticket, and who edited a complete ticket, when and how often.
DROP TRIGGER IF EXISTS "&trigger_name";
CREATE TRIGGER "&trigger_name" BEFORE UPDATE ON "&table_name"
FOR EACH ROW
BEGIN
    SET NEW.last_modified = NOW();
    IF OLD.parent_serial_number = -2 THEN
        SET NEW.edit_count = COALESCE(OLD.edit_count, 0) + 1;
        SET NEW.edit_date = NOW();
        SET NEW.edited_by = SUBSTRING_INDEX(USER(), '@', 1);
    END IF;
END;
