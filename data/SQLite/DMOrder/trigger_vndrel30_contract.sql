-- Version: 1
-- Every change of an order row raises its event for the alerters of every computer.
CREATE TRIGGER vndrel30_contract_insert AFTER INSERT ON vndrel30_contract
BEGIN
    SELECT pg_notify('AddOrder', '');
END;
CREATE TRIGGER vndrel30_contract_update AFTER UPDATE ON vndrel30_contract
BEGIN
    SELECT pg_notify('UpdateOrder', '');
END;
CREATE TRIGGER vndrel30_contract_delete AFTER DELETE ON vndrel30_contract
BEGIN
    SELECT pg_notify('DeleteOrder', '');
END;
CREATE TRIGGER vndrel30_contract_item_insert AFTER INSERT ON vndrel30_contract_item
BEGIN
    SELECT pg_notify('AddItem', '');
END;
CREATE TRIGGER vndrel30_contract_item_update AFTER UPDATE ON vndrel30_contract_item
BEGIN
    SELECT pg_notify('UpdateItem', '');
END;
CREATE TRIGGER vndrel30_contract_item_delete AFTER DELETE ON vndrel30_contract_item
BEGIN
    SELECT pg_notify('DeleteItem', '');
END;
CREATE TRIGGER vndrel30_haul_rate_insert AFTER INSERT ON vndrel30_haul_rate
BEGIN
    SELECT pg_notify('AddHaulRate', '');
END;
CREATE TRIGGER vndrel30_haul_rate_update AFTER UPDATE ON vndrel30_haul_rate
BEGIN
    SELECT pg_notify('UpdateHaulRate', '');
END;
CREATE TRIGGER vndrel30_haul_rate_delete AFTER DELETE ON vndrel30_haul_rate
BEGIN
    SELECT pg_notify('DeleteHaulRate', '');
END;
CREATE TRIGGER vndrel30_placed_at_insert AFTER INSERT ON vndrel30_placed_at
BEGIN
    SELECT pg_notify('AddLocation1', '');
END;
CREATE TRIGGER vndrel30_placed_at_update AFTER UPDATE ON vndrel30_placed_at
BEGIN
    SELECT pg_notify('UpdateLocation1', '');
END;
CREATE TRIGGER vndrel30_placed_at_delete AFTER DELETE ON vndrel30_placed_at
BEGIN
    SELECT pg_notify('DeleteLocation1', '');
END;
CREATE TRIGGER vndrel30_station_insert AFTER INSERT ON vndrel30_station
BEGIN
    SELECT pg_notify('AddLocation2', '');
END;
CREATE TRIGGER vndrel30_station_update AFTER UPDATE ON vndrel30_station
BEGIN
    SELECT pg_notify('UpdateLocation2', '');
END;
CREATE TRIGGER vndrel30_station_delete AFTER DELETE ON vndrel30_station
BEGIN
    SELECT pg_notify('DeleteLocation2', '');
END;
