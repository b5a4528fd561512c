-- Version: 1
-- The time of every change of a ticket, and who edited a complete ticket, when and how often.
CREATE OR REPLACE FUNCTION vndrel30_ticket_audit() RETURNS trigger AS $$
BEGIN
    IF TG_OP = 'INSERT' THEN
        NEW.last_modified := localtimestamp;
    ELSIF NEW IS DISTINCT FROM OLD THEN
        NEW.last_modified := localtimestamp;
        IF OLD.parent_serial_number = -2 THEN
            NEW.edit_count := coalesce(OLD.edit_count, 0) + 1;
            NEW.edit_date := localtimestamp;
            NEW.edited_by := session_user;
        END IF;
    END IF;
    RETURN NEW;
END;
$$ LANGUAGE plpgsql;
DROP TRIGGER IF EXISTS "&trigger_name" ON "&table_name";
CREATE TRIGGER "&trigger_name" BEFORE INSERT OR UPDATE ON "&table_name"
FOR EACH ROW EXECUTE FUNCTION vndrel30_ticket_audit();
