-- Version: 1
-- A ticket completed, or a complete ticket whose order item, weights or day change, moves its load.
-- The loads and quantity of an order item, to date and on the day of its latest load (the
-- order's "clear today's figures" sets the day's back to nothing), count its complete tickets.
-- The quantity is the ticket's net_3, reckoned here from its weights as the weights triggers
-- do, because SQLite runs the triggers of one change in no fixed order.
DROP TRIGGER IF EXISTS "&trigger_name";
CREATE TRIGGER "&trigger_name" AFTER UPDATE OF parent_serial_number, contract_id, item, gross, tare, trailer_1_tare, trailer_2_tare,
    conversion_factor_2, ticket_date ON "&table_name"
WHEN (OLD.parent_serial_number = -2 OR NEW.parent_serial_number = -2)
  AND (OLD.parent_serial_number IS NOT NEW.parent_serial_number OR OLD.contract_id IS NOT NEW.contract_id OR OLD.item IS NOT NEW.item
       OR OLD.gross IS NOT NEW.gross OR OLD.tare IS NOT NEW.tare OR OLD.trailer_1_tare IS NOT NEW.trailer_1_tare
       OR OLD.trailer_2_tare IS NOT NEW.trailer_2_tare OR OLD.conversion_factor_2 IS NOT NEW.conversion_factor_2
       OR date(OLD.ticket_date) IS NOT date(NEW.ticket_date))
BEGIN
    UPDATE vndrel30_contract_item SET
        loads_to_date = coalesce(loads_to_date, 0) - 1,
        quantity_to_date = round(coalesce(quantity_to_date, 0) - coalesce(vd_round_product(OLD.conversion_factor_2, abs(coalesce(OLD.gross, 0) - (coalesce(OLD.tare, 0) + coalesce(OLD.trailer_1_tare, 0) + coalesce(OLD.trailer_2_tare, 0))), 2), 0), 2),
        loads_today = CASE WHEN date(date_last_load) = date(OLD.ticket_date) THEN coalesce(loads_today, 0) - 1 ELSE loads_today END,
        quantity_today = CASE WHEN date(date_last_load) = date(OLD.ticket_date) THEN round(coalesce(quantity_today, 0) - coalesce(vd_round_product(OLD.conversion_factor_2, abs(coalesce(OLD.gross, 0) - (coalesce(OLD.tare, 0) + coalesce(OLD.trailer_1_tare, 0) + coalesce(OLD.trailer_2_tare, 0))), 2), 0), 2) ELSE quantity_today END
    WHERE contract_id = OLD.contract_id AND item = OLD.item AND OLD.parent_serial_number = -2;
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
