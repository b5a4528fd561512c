-- Version: 2
-- A complete ticket deleted is one load less of its order item (vndrel30_order_item_add_load), in the item's
-- unit (vndrel30_order_item_quantity).
DROP TRIGGER IF EXISTS "&trigger_name";
CREATE TRIGGER "&trigger_name" AFTER DELETE ON "&table_name"
FOR EACH ROW
BEGIN
    IF OLD.parent_serial_number = -2 THEN
        CALL vndrel30_order_item_add_load(OLD.contract_id, OLD.item, DATE(OLD.ticket_date),
            vndrel30_order_item_quantity(OLD.contract_id, OLD.item, OLD.ticket_unit, OLD.conversion_factor_2, OLD.net, OLD.net_3, OLD.item_qty), -1);
    END IF;
END;
