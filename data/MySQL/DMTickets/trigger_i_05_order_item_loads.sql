-- Version: 2
-- A complete ticket stored is one more load of its order item (vndrel30_order_item_add_load), in the item's
-- unit (vndrel30_order_item_quantity).
DROP TRIGGER IF EXISTS "&trigger_name";
CREATE TRIGGER "&trigger_name" AFTER INSERT ON "&table_name"
FOR EACH ROW
BEGIN
    IF NEW.parent_serial_number = -2 THEN
        CALL vndrel30_order_item_add_load(NEW.contract_id, NEW.item, DATE(NEW.ticket_date),
            vndrel30_order_item_quantity(NEW.contract_id, NEW.item, NEW.ticket_unit, NEW.conversion_factor_2, NEW.net, NEW.net_3, NEW.item_qty), 1);
    END IF;
END;
