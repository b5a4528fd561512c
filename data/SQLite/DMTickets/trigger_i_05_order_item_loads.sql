-- Version: 2
-- A complete ticket stored is one more load of its order item.
-- The loads and quantity of an order item, to date and on the day of its latest load (the
-- order's "clear today's figures" sets the day's back to nothing), count its complete tickets.
-- A ticket counts in the order item's invoice unit by the invoice's rule: its item quantity when
-- that unit is a quantity unit, its net converted by that unit's second factor (to the hundredth)
-- when the ticket unit measures otherwise (a pound ticket on an item sold by the tonne), else its
-- net_3. The net and net_3 are reckoned here from the weights as the weights triggers do,
-- because SQLite runs the triggers of one change in no fixed order.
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
        quantity_to_date = round(coalesce(quantity_to_date, 0) + coalesce((SELECT CASE WHEN qu.unit_type = 2 THEN coalesce(NEW.item_qty, 0) WHEN qu.unit_type = 1 AND NOT (coalesce(NEW.ticket_unit, '') = '' OR upper(NEW.ticket_unit) = upper(qu.unit_id) OR coalesce(qu.conversion_factor_2, 0) = 0 OR abs(coalesce(NEW.conversion_factor_2, 0) - qu.conversion_factor_2) <= 1e-12) THEN round(abs(coalesce(NEW.gross, 0) - (coalesce(NEW.tare, 0) + coalesce(NEW.trailer_1_tare, 0) + coalesce(NEW.trailer_2_tare, 0))) * qu.conversion_factor_2, 2) END FROM vndrel30_measurement_unit qu WHERE qu.unit_id = vndrel30_contract_item.invoice_unit), coalesce(vd_round_product(NEW.conversion_factor_2, abs(coalesce(NEW.gross, 0) - (coalesce(NEW.tare, 0) + coalesce(NEW.trailer_1_tare, 0) + coalesce(NEW.trailer_2_tare, 0))), 2), 0)), 2),
        loads_today = CASE WHEN date(date_last_load) = date(NEW.ticket_date) THEN coalesce(loads_today, 0) + 1 ELSE loads_today END,
        quantity_today = CASE WHEN date(date_last_load) = date(NEW.ticket_date) THEN round(coalesce(quantity_today, 0) + coalesce((SELECT CASE WHEN qu.unit_type = 2 THEN coalesce(NEW.item_qty, 0) WHEN qu.unit_type = 1 AND NOT (coalesce(NEW.ticket_unit, '') = '' OR upper(NEW.ticket_unit) = upper(qu.unit_id) OR coalesce(qu.conversion_factor_2, 0) = 0 OR abs(coalesce(NEW.conversion_factor_2, 0) - qu.conversion_factor_2) <= 1e-12) THEN round(abs(coalesce(NEW.gross, 0) - (coalesce(NEW.tare, 0) + coalesce(NEW.trailer_1_tare, 0) + coalesce(NEW.trailer_2_tare, 0))) * qu.conversion_factor_2, 2) END FROM vndrel30_measurement_unit qu WHERE qu.unit_id = vndrel30_contract_item.invoice_unit), coalesce(vd_round_product(NEW.conversion_factor_2, abs(coalesce(NEW.gross, 0) - (coalesce(NEW.tare, 0) + coalesce(NEW.trailer_1_tare, 0) + coalesce(NEW.trailer_2_tare, 0))), 2), 0)), 2) ELSE quantity_today END,
        date_first_load = CASE WHEN date_first_load IS NULL OR date(date_first_load) > date(NEW.ticket_date) THEN date(NEW.ticket_date) ELSE date_first_load END
    WHERE contract_id = NEW.contract_id AND item = NEW.item AND NEW.parent_serial_number = -2;
END;
