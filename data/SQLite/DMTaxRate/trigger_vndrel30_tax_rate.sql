-- Version: 1
-- Every change of a row raises its event for the alerters of every computer.
CREATE TRIGGER vndrel30_tax_rate_insert AFTER INSERT ON vndrel30_tax_rate
BEGIN
    SELECT pg_notify('AddTaxRate', '');
END;
CREATE TRIGGER vndrel30_tax_rate_update AFTER UPDATE ON vndrel30_tax_rate
BEGIN
    SELECT pg_notify('UpdateTaxRate', '');
END;
CREATE TRIGGER vndrel30_tax_rate_delete AFTER DELETE ON vndrel30_tax_rate
BEGIN
    SELECT pg_notify('DeleteTaxRate', '');
END;
