-- Version: 1
-- Every change of a row raises its event for the alerters of every computer.
CREATE TRIGGER vndrel30_customer_insert AFTER INSERT ON vndrel30_customer
BEGIN
    SELECT pg_notify('AddCustomer', '');
END;
CREATE TRIGGER vndrel30_customer_update AFTER UPDATE ON vndrel30_customer
BEGIN
    SELECT pg_notify('UpdateCustomer', '');
END;
CREATE TRIGGER vndrel30_customer_delete AFTER DELETE ON vndrel30_customer
BEGIN
    SELECT pg_notify('DeleteCustomer', '');
END;
