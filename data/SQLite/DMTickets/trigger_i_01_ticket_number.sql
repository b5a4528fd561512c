-- Version: 1
-- A new ticket takes the next number of its table from the register, unless it brings its own.
-- SQLite lets one writer at a time into the database, so two computers never get the same
-- number.
DROP TRIGGER IF EXISTS "&trigger_name";
CREATE TRIGGER "&trigger_name" AFTER INSERT ON "&table_name"
WHEN NEW.ticket_number IS NULL
BEGIN
    UPDATE "&table_name" SET ticket_number =
        (SELECT next_ticket_number FROM vndrel30_ticket_number WHERE lower(table_name) = lower({lit &table_name}))
    WHERE serial_number = NEW.serial_number;
    UPDATE vndrel30_ticket_number SET next_ticket_number = next_ticket_number + 1
    WHERE lower(table_name) = lower({lit &table_name});
END;
