-- Version: 1
-- Every computer refreshes its list of ticket tables when one is added, changed or deleted. The
-- next number alone, which every new ticket moves on, raises nothing.
DROP TRIGGER IF EXISTS vndrel30_ticket_number_trigger_ia_events;
CREATE TRIGGER vndrel30_ticket_number_trigger_ia_events AFTER INSERT ON vndrel30_ticket_number
BEGIN
    SELECT pg_notify('AddTicketTable', NEW.table_name);
END;
DROP TRIGGER IF EXISTS vndrel30_ticket_number_trigger_ua_events;
CREATE TRIGGER vndrel30_ticket_number_trigger_ua_events AFTER UPDATE OF
    table_name, description, label, prefix, prefix_seperator, invoice_path, invoice_file_name, report_path,
    report_file_name, printer_name, copies, pdf_write, pdf_open, pdf_folder, pdf_file_name_format, report_print_mode,
    report_print_on_sheet
ON vndrel30_ticket_number
BEGIN
    SELECT pg_notify('UpdateTicketTable', NEW.table_name);
END;
DROP TRIGGER IF EXISTS vndrel30_ticket_number_trigger_da_events;
CREATE TRIGGER vndrel30_ticket_number_trigger_da_events AFTER DELETE ON vndrel30_ticket_number
BEGIN
    SELECT pg_notify('DeleteTicketTable', OLD.table_name);
END;
