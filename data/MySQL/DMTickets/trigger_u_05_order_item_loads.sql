-- Version: 1
-- A ticket completed, or a complete ticket whose order item, quantity (net_3) or day change,
-- moves its load on the order items (vndrel30_order_item_add_load).
DROP TRIGGER IF EXISTS "&trigger_name";
CREATE TRIGGER "&trigger_name" AFTER UPDATE ON "&table_name"
FOR EACH ROW
BEGIN
    IF NOT (OLD.parent_serial_number <=> NEW.parent_serial_number AND OLD.contract_id <=> NEW.contract_id AND OLD.item <=> NEW.item
            AND OLD.net_3 <=> NEW.net_3 AND DATE(OLD.ticket_date) <=> DATE(NEW.ticket_date)) THEN
        IF OLD.parent_serial_number = -2 THEN
            CALL vndrel30_order_item_add_load(OLD.contract_id, OLD.item, DATE(OLD.ticket_date), OLD.net_3, -1);
        END IF;
        IF NEW.parent_serial_number = -2 THEN
            CALL vndrel30_order_item_add_load(NEW.contract_id, NEW.item, DATE(NEW.ticket_date), NEW.net_3, 1);
        END IF;
    END IF;
END;
