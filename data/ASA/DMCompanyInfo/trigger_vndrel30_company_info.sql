-- Version: 1
-- Every change of rows adds its event to the change table that the alerters read.
CREATE OR REPLACE TRIGGER vndrel30_company_info_insert AFTER INSERT ON "dba".vndrel30_company_info
FOR EACH STATEMENT
BEGIN
    INSERT INTO "dba".vndrel30_db_event (event_name) VALUES ('AddCompanyInfo');
END;
CREATE OR REPLACE TRIGGER vndrel30_company_info_update AFTER UPDATE ON "dba".vndrel30_company_info
FOR EACH STATEMENT
BEGIN
    INSERT INTO "dba".vndrel30_db_event (event_name) VALUES ('UpdateCompanyInfo');
END;
CREATE OR REPLACE TRIGGER vndrel30_company_info_delete AFTER DELETE ON "dba".vndrel30_company_info
FOR EACH STATEMENT
BEGIN
    INSERT INTO "dba".vndrel30_db_event (event_name) VALUES ('DeleteCompanyInfo');
END;
