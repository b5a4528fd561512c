-- Version: 2
-- A complete ticket deleted is one load less of its order item.
-- The loads and quantity of an order item, to date and on the day of its latest load (the
-- order's "clear today's figures" sets the day's back to nothing), count its complete tickets.
-- A ticket counts in the order item's invoice unit by the invoice's rule: its item quantity when
-- that unit is a quantity unit, its net converted by that unit's second factor (to the hundredth)
-- when the ticket unit measures otherwise (a pound ticket on an item sold by the tonne), else its
-- net_3. The net and net_3 are reckoned here from the weights as the weights triggers do,
-- because SQLite runs the triggers of one change in no fixed order.
DROP TRIGGER IF EXISTS "&trigger_name";
CREATE TRIGGER "&trigger_name" AFTER DELETE ON "&table_name"
WHEN OLD.parent_serial_number = -2
BEGIN
    UPDATE vndrel30_contract_item SET
        loads_to_date = coalesce(loads_to_date, 0) - 1,
        quantity_to_date = round(coalesce(quantity_to_date, 0) - coalesce((SELECT CASE WHEN qu.unit_type = 2 THEN coalesce(OLD.item_qty, 0) WHEN qu.unit_type = 1 AND NOT (coalesce(OLD.ticket_unit, '') = '' OR upper(OLD.ticket_unit) = upper(qu.unit_id) OR coalesce(qu.conversion_factor_2, 0) = 0 OR abs(coalesce(OLD.conversion_factor_2, 0) - qu.conversion_factor_2) <= 1e-12) THEN round(abs(coalesce(OLD.gross, 0) - (coalesce(OLD.tare, 0) + coalesce(OLD.trailer_1_tare, 0) + coalesce(OLD.trailer_2_tare, 0))) * qu.conversion_factor_2, 2) END FROM vndrel30_measurement_unit qu WHERE qu.unit_id = vndrel30_contract_item.invoice_unit), coalesce(vd_round_product(OLD.conversion_factor_2, abs(coalesce(OLD.gross, 0) - (coalesce(OLD.tare, 0) + coalesce(OLD.trailer_1_tare, 0) + coalesce(OLD.trailer_2_tare, 0))), 2), 0)), 2),
        loads_today = CASE WHEN date(date_last_load) = date(OLD.ticket_date) THEN coalesce(loads_today, 0) - 1 ELSE loads_today END,
        quantity_today = CASE WHEN date(date_last_load) = date(OLD.ticket_date) THEN round(coalesce(quantity_today, 0) - coalesce((SELECT CASE WHEN qu.unit_type = 2 THEN coalesce(OLD.item_qty, 0) WHEN qu.unit_type = 1 AND NOT (coalesce(OLD.ticket_unit, '') = '' OR upper(OLD.ticket_unit) = upper(qu.unit_id) OR coalesce(qu.conversion_factor_2, 0) = 0 OR abs(coalesce(OLD.conversion_factor_2, 0) - qu.conversion_factor_2) <= 1e-12) THEN round(abs(coalesce(OLD.gross, 0) - (coalesce(OLD.tare, 0) + coalesce(OLD.trailer_1_tare, 0) + coalesce(OLD.trailer_2_tare, 0))) * qu.conversion_factor_2, 2) END FROM vndrel30_measurement_unit qu WHERE qu.unit_id = vndrel30_contract_item.invoice_unit), coalesce(vd_round_product(OLD.conversion_factor_2, abs(coalesce(OLD.gross, 0) - (coalesce(OLD.tare, 0) + coalesce(OLD.trailer_1_tare, 0) + coalesce(OLD.trailer_2_tare, 0))), 2), 0)), 2) ELSE quantity_today END
    WHERE contract_id = OLD.contract_id AND item = OLD.item AND OLD.parent_serial_number = -2;
END;
