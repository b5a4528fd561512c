-- Version: 1
-- Every change of a row raises its event for the alerters of every computer.
CREATE TRIGGER vndrel30_company_info_insert AFTER INSERT ON vndrel30_company_info
BEGIN
    SELECT pg_notify('AddCompanyInfo', '');
END;
CREATE TRIGGER vndrel30_company_info_update AFTER UPDATE ON vndrel30_company_info
BEGIN
    SELECT pg_notify('UpdateCompanyInfo', '');
END;
CREATE TRIGGER vndrel30_company_info_delete AFTER DELETE ON vndrel30_company_info
BEGIN
    SELECT pg_notify('DeleteCompanyInfo', '');
END;
