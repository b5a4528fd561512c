-- Version: 1
-- A deleted ticket is kept in the table of deleted tickets, which has the same columns.
CREATE OR REPLACE FUNCTION vndrel30_ticket_copy_deleted() RETURNS trigger AS $$
BEGIN
    EXECUTE format('INSERT INTO %I SELECT ($1).*', TG_TABLE_NAME || '_deleted') USING OLD;
    RETURN OLD;
END;
$$ LANGUAGE plpgsql;
DROP TRIGGER IF EXISTS "&trigger_name" ON "&table_name";
CREATE TRIGGER "&trigger_name" BEFORE DELETE ON "&table_name"
FOR EACH ROW EXECUTE FUNCTION vndrel30_ticket_copy_deleted();
