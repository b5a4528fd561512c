-- Version: 1
-- A complete ticket stored is one more load of its order item.
-- The loads and quantity of an order item, to date and on the day of its latest load (the
-- order's "clear today's figures" sets the day's back to nothing), count its complete tickets.
-- The quantity is the ticket's net_3, reckoned here from its weights as the weights triggers
-- do, because SQLite runs the triggers of one change in no fixed order.
DROP TRIGGER IF EXISTS "&trigger_name";
CREATE TRIGGER "&trigger_name" AFTER INSERT ON "&table_name"
WHEN NEW.parent_serial_number = -2
BEGIN
    -- A load of a later day than the item's latest starts that day's figures afresh.
    UPDATE vndrel30_contract_item SET loads_today = 0, quantity_today = 0, date_last_load = date(NEW.ticket_date)
    WHERE contract_id = NEW.contract_id AND item = NEW.item AND NEW.parent_serial_number = -2
      AND (date_last_load IS NULL OR date(date_last_load) < date(NEW.ticket_date));
    UPDATE vndrel30_contract_item SET
        loads_to_date = coalesce(loads_to_date, 0) + 1,
        quantity_to_date = round(coalesce(quantity_to_date, 0) + coalesce(vd_round_product(NEW.conversion_factor_2, abs(coalesce(NEW.gross, 0) - (coalesce(NEW.tare, 0) + coalesce(NEW.trailer_1_tare, 0) + coalesce(NEW.trailer_2_tare, 0))), 2), 0), 2),
        loads_today = CASE WHEN date(date_last_load) = date(NEW.ticket_date) THEN coalesce(loads_today, 0) + 1 ELSE loads_today END,
        quantity_today = CASE WHEN date(date_last_load) = date(NEW.ticket_date) THEN round(coalesce(quantity_today, 0) + coalesce(vd_round_product(NEW.conversion_factor_2, abs(coalesce(NEW.gross, 0) - (coalesce(NEW.tare, 0) + coalesce(NEW.trailer_1_tare, 0) + coalesce(NEW.trailer_2_tare, 0))), 2), 0), 2) ELSE quantity_today END,
        date_first_load = CASE WHEN date_first_load IS NULL OR date(date_first_load) > date(NEW.ticket_date) THEN date(NEW.ticket_date) ELSE date_first_load END
    WHERE contract_id = NEW.contract_id AND item = NEW.item AND NEW.parent_serial_number = -2;
END;
