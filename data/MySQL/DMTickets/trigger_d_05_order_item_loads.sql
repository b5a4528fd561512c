-- Version: 1
-- A complete ticket deleted is one load less of its order item (vndrel30_order_item_add_load).
DROP TRIGGER IF EXISTS "&trigger_name";
CREATE TRIGGER "&trigger_name" AFTER DELETE ON "&table_name"
FOR EACH ROW
BEGIN
    IF OLD.parent_serial_number = -2 THEN
        CALL vndrel30_order_item_add_load(OLD.contract_id, OLD.item, DATE(OLD.ticket_date), OLD.net_3, -1);
    END IF;
END;
