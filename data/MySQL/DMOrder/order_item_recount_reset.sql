-- The quantities of the order items whose unit changed, set back before their tickets are
-- counted again table by table (order_item_recount_table.sql). Today's figures the order's
-- "clear today's figures" set back to nothing stay so; the loads do not depend on the unit.
-- every_item 1 selects every order item: the switch of the measurement system rewrote every unit
-- and every ticket's factors.
UPDATE vndrel30_contract_item SET quantity_to_date = 0,
    quantity_today = CASE WHEN coalesce(loads_today, 0) > 0 THEN 0 ELSE quantity_today END
WHERE invoice_unit = :unit_id OR (contract_id = :contract_id AND item = :item) OR :every_item = 1;
