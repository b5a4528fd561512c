-- Version: 1
-- Every change of rows adds its event to the change table that the alerters read.
CREATE OR REPLACE TRIGGER vndrel30_customer_insert AFTER INSERT ON "dba".vndrel30_customer
FOR EACH STATEMENT
BEGIN
    INSERT INTO "dba".vndrel30_db_event (event_name) VALUES ('AddCustomer');
END;
CREATE OR REPLACE TRIGGER vndrel30_customer_update AFTER UPDATE ON "dba".vndrel30_customer
FOR EACH STATEMENT
BEGIN
    INSERT INTO "dba".vndrel30_db_event (event_name) VALUES ('UpdateCustomer');
END;
CREATE OR REPLACE TRIGGER vndrel30_customer_delete AFTER DELETE ON "dba".vndrel30_customer
FOR EACH STATEMENT
BEGIN
    INSERT INTO "dba".vndrel30_db_event (event_name) VALUES ('DeleteCustomer');
END;
