-- Version: 2
-- Every computer refreshes its ticket lists when a ticket is deleted; a ticket of today
-- raises the event of the current date. Changes the triggers themselves make (numbers, derived
-- weights, audit) raise nothing.
DROP TRIGGER IF EXISTS "&trigger_name";
CREATE TRIGGER "&trigger_name" AFTER DELETE ON "&table_name"
BEGIN
    SELECT pg_notify(CASE WHEN date(OLD.ticket_date) = date('now', 'localtime') THEN 'DeleteTicketCurrentDate' ELSE 'DeleteTicket' END,
                     {lit &table_name});
END;
