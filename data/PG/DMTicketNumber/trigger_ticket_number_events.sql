-- Version: 1
-- Every computer refreshes its list of ticket tables when one is added, changed or deleted. The
-- next number alone, which every new ticket moves on, raises nothing.
CREATE OR REPLACE FUNCTION vndrel30_ticket_number_notify() RETURNS trigger AS $$
BEGIN
    IF TG_OP = 'INSERT' THEN
        PERFORM pg_notify('AddTicketTable', NEW.table_name);
    ELSIF TG_OP = 'UPDATE' THEN
        PERFORM pg_notify('UpdateTicketTable', NEW.table_name);
    ELSE
        PERFORM pg_notify('DeleteTicketTable', OLD.table_name);
    END IF;
    RETURN NULL;
END;
$$ LANGUAGE plpgsql;
DROP TRIGGER IF EXISTS vndrel30_ticket_number_trigger_iud_events ON vndrel30_ticket_number;
CREATE TRIGGER vndrel30_ticket_number_trigger_iud_events AFTER INSERT OR DELETE OR UPDATE OF
    table_name, description, label, prefix, prefix_seperator, invoice_path, invoice_file_name, report_path,
    report_file_name, printer_name, copies, pdf_write, pdf_open, pdf_folder, pdf_file_name_format, report_print_mode,
    report_print_on_sheet
ON vndrel30_ticket_number
FOR EACH ROW EXECUTE FUNCTION vndrel30_ticket_number_notify();
