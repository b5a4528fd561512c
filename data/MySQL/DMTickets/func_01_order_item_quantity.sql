-- Version: 1
-- vndrel30_order_item_quantity: what a ticket counts on its order item, in the item's invoice
-- unit by the invoice's rule: its item quantity when that unit is a quantity unit, its net
-- converted by that unit's second factor (to the hundredth, as a decimal) when the ticket unit
-- measures otherwise (a pound ticket on an item sold by the tonne), else its net_3.
DROP FUNCTION IF EXISTS vndrel30_order_item_quantity;
CREATE FUNCTION vndrel30_order_item_quantity(contract VARCHAR(30), order_item VARCHAR(30), ticket_unit_id VARCHAR(10), factor_2 DOUBLE,
                                             net_weight DOUBLE, net_3_quantity DOUBLE, item_quantity DOUBLE) RETURNS DOUBLE READS SQL DATA
BEGIN
    DECLARE unit_name VARCHAR(10) DEFAULT NULL;
    DECLARE kind INTEGER DEFAULT NULL;
    DECLARE unit_factor_2 DOUBLE DEFAULT NULL;
    SELECT qu.unit_id, qu.unit_type, qu.conversion_factor_2 INTO unit_name, kind, unit_factor_2
    FROM vndrel30_contract_item ci JOIN vndrel30_measurement_unit qu ON qu.unit_id = ci.invoice_unit
    WHERE ci.contract_id = contract AND ci.item = order_item
    LIMIT 1;
    IF unit_name IS NULL THEN
        RETURN COALESCE(net_3_quantity, 0);
    END IF;
    IF kind = 2 THEN
        RETURN COALESCE(item_quantity, 0);
    END IF;
    IF kind = 1 AND NOT (COALESCE(ticket_unit_id, '') = '' OR UPPER(ticket_unit_id) = UPPER(unit_name)
                         OR COALESCE(unit_factor_2, 0) = 0 OR ABS(COALESCE(factor_2, 0) - unit_factor_2) <= 1e-12) THEN
        RETURN CAST(ROUND(CAST(COALESCE(net_weight, 0) * unit_factor_2 AS DECIMAL(38, 10)), 2) AS DOUBLE);
    END IF;
    RETURN COALESCE(net_3_quantity, 0);
END;
