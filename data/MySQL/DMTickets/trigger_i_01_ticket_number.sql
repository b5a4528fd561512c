-- Version: 1
-- A new ticket takes the next number of its table from the register, unless it brings its own.
-- The locking read holds the register row until the insert commits, so tickets inserted at
-- once get distinct numbers.
DROP TRIGGER IF EXISTS "&trigger_name";
CREATE TRIGGER "&trigger_name" BEFORE INSERT ON "&table_name"
FOR EACH ROW
BEGIN
    DECLARE n INTEGER DEFAULT NULL;
    IF NEW.ticket_number IS NULL THEN
        SELECT next_ticket_number INTO n FROM vndrel30_ticket_number WHERE table_name = {lit &table_name} FOR UPDATE;
        IF n IS NOT NULL THEN
            SET NEW.ticket_number = n;
            UPDATE vndrel30_ticket_number SET next_ticket_number = n + 1 WHERE table_name = {lit &table_name};
        END IF;
    END IF;
END;
