-- Version: 1
-- Every change of a rule raises its event for the alerters of every computer.
CREATE TRIGGER vndrel30_price_rule_insert AFTER INSERT ON vndrel30_price_rule
BEGIN
    SELECT pg_notify('AddPriceRule', '');
END;
CREATE TRIGGER vndrel30_price_rule_update AFTER UPDATE ON vndrel30_price_rule
BEGIN
    SELECT pg_notify('UpdatePriceRule', '');
END;
CREATE TRIGGER vndrel30_price_rule_delete AFTER DELETE ON vndrel30_price_rule
BEGIN
    SELECT pg_notify('DeletePriceRule', '');
END;
