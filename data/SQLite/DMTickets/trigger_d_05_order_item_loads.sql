-- Version: 1
-- A complete ticket deleted is one load less of its order item.
-- The loads and quantity of an order item, to date and on the day of its latest load (the
-- order's "clear today's figures" sets the day's back to nothing), count its complete tickets.
-- The quantity is the ticket's net_3, reckoned here from its weights as the weights triggers
-- do, because SQLite runs the triggers of one change in no fixed order.
DROP TRIGGER IF EXISTS "&trigger_name";
CREATE TRIGGER "&trigger_name" AFTER DELETE ON "&table_name"
WHEN OLD.parent_serial_number = -2
BEGIN
    UPDATE vndrel30_contract_item SET
        loads_to_date = coalesce(loads_to_date, 0) - 1,
        quantity_to_date = round(coalesce(quantity_to_date, 0) - coalesce(vd_round_product(OLD.conversion_factor_2, abs(coalesce(OLD.gross, 0) - (coalesce(OLD.tare, 0) + coalesce(OLD.trailer_1_tare, 0) + coalesce(OLD.trailer_2_tare, 0))), 2), 0), 2),
        loads_today = CASE WHEN date(date_last_load) = date(OLD.ticket_date) THEN coalesce(loads_today, 0) - 1 ELSE loads_today END,
        quantity_today = CASE WHEN date(date_last_load) = date(OLD.ticket_date) THEN round(coalesce(quantity_today, 0) - coalesce(vd_round_product(OLD.conversion_factor_2, abs(coalesce(OLD.gross, 0) - (coalesce(OLD.tare, 0) + coalesce(OLD.trailer_1_tare, 0) + coalesce(OLD.trailer_2_tare, 0))), 2), 0), 2) ELSE quantity_today END
    WHERE contract_id = OLD.contract_id AND item = OLD.item AND OLD.parent_serial_number = -2;
END;
