-- Version: 1
-- A complete ticket stored is one more load of its order item (vndrel30_order_item_add_load).
DROP TRIGGER IF EXISTS "&trigger_name";
CREATE TRIGGER "&trigger_name" AFTER INSERT ON "&table_name"
FOR EACH ROW
BEGIN
    IF NEW.parent_serial_number = -2 THEN
        CALL vndrel30_order_item_add_load(NEW.contract_id, NEW.item, DATE(NEW.ticket_date), NEW.net_3, 1);
    END IF;
END;
