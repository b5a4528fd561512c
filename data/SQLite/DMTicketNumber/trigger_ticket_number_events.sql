-- Version: 1
-- Every computer refreshes its list of ticket tables when one is added, changed or deleted.
DROP TRIGGER IF EXISTS vndrel30_ticket_number_trigger_ia_events;
CREATE TRIGGER vndrel30_ticket_number_trigger_ia_events AFTER INSERT ON vndrel30_ticket_number
BEGIN
    SELECT pg_notify('AddTicketTable', NEW.table_name);
END;
DROP TRIGGER IF EXISTS vndrel30_ticket_number_trigger_ua_events;
CREATE TRIGGER vndrel30_ticket_number_trigger_ua_events AFTER UPDATE ON vndrel30_ticket_number
BEGIN
    SELECT pg_notify('UpdateTicketTable', NEW.table_name);
END;
DROP TRIGGER IF EXISTS vndrel30_ticket_number_trigger_da_events;
CREATE TRIGGER vndrel30_ticket_number_trigger_da_events AFTER DELETE ON vndrel30_ticket_number
BEGIN
    SELECT pg_notify('DeleteTicketTable', OLD.table_name);
END;
