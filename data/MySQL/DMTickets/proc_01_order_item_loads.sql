-- Version: 1
-- vndrel30_order_item_add_load: one complete ticket more (direction 1) or less (-1) on the loads
-- and quantity of its order item, to date and on the day of the item's latest load. A load of a
-- later day than the item's latest starts that day's figures afresh (the order's "clear today's
-- figures" sets them back to nothing as well).
DROP PROCEDURE IF EXISTS vndrel30_order_item_add_load;
CREATE PROCEDURE vndrel30_order_item_add_load(contract VARCHAR(30), order_item VARCHAR(30), load_day DATE, quantity DOUBLE, direction INTEGER)
BEGIN
    IF contract IS NOT NULL AND order_item IS NOT NULL AND load_day IS NOT NULL THEN
        IF direction > 0 THEN
            UPDATE vndrel30_contract_item SET loads_today = 0, quantity_today = 0, date_last_load = load_day
            WHERE contract_id = contract AND item = order_item AND (date_last_load IS NULL OR date_last_load < load_day);
            UPDATE vndrel30_contract_item SET
                date_first_load = CASE WHEN date_first_load IS NULL OR date_first_load > load_day THEN load_day ELSE date_first_load END
            WHERE contract_id = contract AND item = order_item;
        END IF;
        UPDATE vndrel30_contract_item SET
            loads_to_date = COALESCE(loads_to_date, 0) + direction,
            quantity_to_date = ROUND(COALESCE(quantity_to_date, 0) + direction * COALESCE(quantity, 0), 2),
            loads_today = CASE WHEN date_last_load = load_day THEN COALESCE(loads_today, 0) + direction ELSE loads_today END,
            quantity_today = CASE WHEN date_last_load = load_day THEN ROUND(COALESCE(quantity_today, 0) + direction * COALESCE(quantity, 0), 2)
                                  ELSE quantity_today END
        WHERE contract_id = contract AND item = order_item;
    END IF;
END;
