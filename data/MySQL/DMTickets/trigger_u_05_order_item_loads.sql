-- Version: 2
-- A ticket completed, or a complete ticket whose order item, quantity, unit or day change,
-- moves its load on the order items (vndrel30_order_item_add_load), in the item's
-- unit (vndrel30_order_item_quantity).
DROP TRIGGER IF EXISTS "&trigger_name";
CREATE TRIGGER "&trigger_name" AFTER UPDATE ON "&table_name"
FOR EACH ROW
BEGIN
    IF NOT (OLD.parent_serial_number <=> NEW.parent_serial_number AND OLD.contract_id <=> NEW.contract_id AND OLD.item <=> NEW.item
            AND OLD.net_3 <=> NEW.net_3 AND OLD.net <=> NEW.net AND OLD.ticket_unit <=> NEW.ticket_unit
            AND OLD.conversion_factor_2 <=> NEW.conversion_factor_2 AND OLD.item_qty <=> NEW.item_qty AND DATE(OLD.ticket_date) <=> DATE(NEW.ticket_date)) THEN
        IF OLD.parent_serial_number = -2 THEN
            CALL vndrel30_order_item_add_load(OLD.contract_id, OLD.item, DATE(OLD.ticket_date),
            vndrel30_order_item_quantity(OLD.contract_id, OLD.item, OLD.ticket_unit, OLD.conversion_factor_2, OLD.net, OLD.net_3, OLD.item_qty), -1);
        END IF;
        IF NEW.parent_serial_number = -2 THEN
            CALL vndrel30_order_item_add_load(NEW.contract_id, NEW.item, DATE(NEW.ticket_date),
            vndrel30_order_item_quantity(NEW.contract_id, NEW.item, NEW.ticket_unit, NEW.conversion_factor_2, NEW.net, NEW.net_3, NEW.item_qty), 1);
        END IF;
    END IF;
END;
