-- Version: 1
-- Every change of rows adds its event to the change table that the alerters read.
CREATE OR REPLACE TRIGGER vndrel30_tax_rate_insert AFTER INSERT ON "dba".vndrel30_tax_rate
FOR EACH STATEMENT
BEGIN
    INSERT INTO "dba".vndrel30_db_event (event_name) VALUES ('AddTaxRate');
END;
CREATE OR REPLACE TRIGGER vndrel30_tax_rate_update AFTER UPDATE ON "dba".vndrel30_tax_rate
FOR EACH STATEMENT
BEGIN
    INSERT INTO "dba".vndrel30_db_event (event_name) VALUES ('UpdateTaxRate');
END;
CREATE OR REPLACE TRIGGER vndrel30_tax_rate_delete AFTER DELETE ON "dba".vndrel30_tax_rate
FOR EACH STATEMENT
BEGIN
    INSERT INTO "dba".vndrel30_db_event (event_name) VALUES ('DeleteTaxRate');
END;
