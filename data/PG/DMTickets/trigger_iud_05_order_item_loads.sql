-- Version: 2
-- The loads and quantity of an order item, to date and on the day of its latest load (the
-- order's "clear today's figures" sets the day's back to nothing), count its complete tickets:
-- a complete ticket stored or completed is one more load, one deleted or no longer complete one
-- less, and a change of its order item, quantity or day moves its load.
-- vndrel30_order_item_quantity: what a ticket counts on its order item, in the item's invoice
-- unit by the invoice's rule: its item quantity when that unit is a quantity unit, its net
-- converted by that unit's second factor (to the hundredth) when the ticket unit measures
-- otherwise (a pound ticket on an item sold by the tonne), else its net_3.
CREATE OR REPLACE FUNCTION vndrel30_order_item_quantity(contract text, order_item text, ticket_unit text, factor_2 double precision,
                                                        net double precision, net_3 double precision, item_qty double precision)
RETURNS double precision AS $$
DECLARE
    unit_row record;
BEGIN
    SELECT qu.unit_id, qu.unit_type, qu.conversion_factor_2 INTO unit_row
    FROM vndrel30_contract_item ci JOIN vndrel30_measurement_unit qu ON qu.unit_id = ci.invoice_unit
    WHERE ci.contract_id = contract AND ci.item = order_item
    LIMIT 1;
    IF NOT FOUND THEN
        RETURN coalesce(net_3, 0);
    END IF;
    IF unit_row.unit_type = 2 THEN
        RETURN coalesce(item_qty, 0);
    END IF;
    IF unit_row.unit_type = 1 AND NOT (coalesce(ticket_unit, '') = '' OR upper(ticket_unit) = upper(unit_row.unit_id)
                                       OR coalesce(unit_row.conversion_factor_2, 0) = 0
                                       OR abs(coalesce(factor_2, 0) - unit_row.conversion_factor_2) <= 1e-12) THEN
        RETURN round((coalesce(net, 0) * unit_row.conversion_factor_2)::numeric, 2);
    END IF;
    RETURN coalesce(net_3, 0);
END;
$$ LANGUAGE plpgsql STABLE;
CREATE OR REPLACE FUNCTION vndrel30_order_item_add_load(contract text, order_item text, load_day date, quantity double precision, direction integer)
RETURNS void AS $$
BEGIN
    IF contract IS NULL OR order_item IS NULL OR load_day IS NULL THEN
        RETURN;
    END IF;
    IF direction > 0 THEN
        -- A load of a later day than the item's latest starts that day's figures afresh.
        UPDATE vndrel30_contract_item SET loads_today = 0, quantity_today = 0, date_last_load = load_day
        WHERE contract_id = contract AND item = order_item AND (date_last_load IS NULL OR date_last_load < load_day);
        UPDATE vndrel30_contract_item SET
            date_first_load = CASE WHEN date_first_load IS NULL OR date_first_load > load_day THEN load_day ELSE date_first_load END
        WHERE contract_id = contract AND item = order_item;
    END IF;
    UPDATE vndrel30_contract_item SET
        loads_to_date = coalesce(loads_to_date, 0) + direction,
        quantity_to_date = round((coalesce(quantity_to_date, 0) + direction * coalesce(quantity, 0))::numeric, 2),
        loads_today = CASE WHEN date_last_load = load_day THEN coalesce(loads_today, 0) + direction ELSE loads_today END,
        quantity_today = CASE WHEN date_last_load = load_day THEN round((coalesce(quantity_today, 0) + direction * coalesce(quantity, 0))::numeric, 2)
                              ELSE quantity_today END
    WHERE contract_id = contract AND item = order_item;
END;
$$ LANGUAGE plpgsql;
CREATE OR REPLACE FUNCTION vndrel30_ticket_order_item_loads() RETURNS trigger AS $$
BEGIN
    IF TG_OP = 'UPDATE' AND (OLD.parent_serial_number, OLD.contract_id, OLD.item, OLD.net_3, OLD.net, OLD.ticket_unit,
                             OLD.conversion_factor_2, OLD.item_qty, OLD.ticket_date::date)
            IS NOT DISTINCT FROM (NEW.parent_serial_number, NEW.contract_id, NEW.item, NEW.net_3, NEW.net, NEW.ticket_unit,
                                  NEW.conversion_factor_2, NEW.item_qty, NEW.ticket_date::date) THEN
        RETURN NULL;
    END IF;
    IF TG_OP IN ('UPDATE', 'DELETE') AND OLD.parent_serial_number = -2 THEN
        PERFORM vndrel30_order_item_add_load(OLD.contract_id, OLD.item, OLD.ticket_date::date,
            vndrel30_order_item_quantity(OLD.contract_id, OLD.item, OLD.ticket_unit, OLD.conversion_factor_2, OLD.net, OLD.net_3, OLD.item_qty), -1);
    END IF;
    IF TG_OP IN ('INSERT', 'UPDATE') AND NEW.parent_serial_number = -2 THEN
        PERFORM vndrel30_order_item_add_load(NEW.contract_id, NEW.item, NEW.ticket_date::date,
            vndrel30_order_item_quantity(NEW.contract_id, NEW.item, NEW.ticket_unit, NEW.conversion_factor_2, NEW.net, NEW.net_3, NEW.item_qty), 1);
    END IF;
    RETURN NULL;
END;
$$ LANGUAGE plpgsql;
DROP TRIGGER IF EXISTS "&trigger_name" ON "&table_name";
CREATE TRIGGER "&trigger_name" AFTER INSERT OR UPDATE OR DELETE ON "&table_name"
FOR EACH ROW EXECUTE FUNCTION vndrel30_ticket_order_item_loads();
