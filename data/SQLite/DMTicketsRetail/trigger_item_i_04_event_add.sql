-- Version: 1
-- Every computer refreshes the lines of its sale when an item line is added; a line of a sale
-- of today raises the event of the current date. The date is the sale's, read from the ticket
-- table, so that the trigger names no column of the line beyond its parent.
DROP TRIGGER IF EXISTS "&trigger_name";
CREATE TRIGGER "&trigger_name" AFTER INSERT ON "&table_name_item"
BEGIN
    SELECT pg_notify(CASE WHEN (SELECT date(t.ticket_date) FROM "&table_name" t WHERE t.serial_number = NEW.parent_serial_number)
                               = date('now', 'localtime')
                          THEN 'AddTicketItemCurrentDate' ELSE 'AddTicketItem' END,
                     {lit &table_name});
END;
