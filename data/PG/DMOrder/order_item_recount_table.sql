-- The complete tickets of one ticket table counted again on the order items whose unit changed,
-- each in the item's invoice unit as the ticket triggers count it (vndrel30_order_item_quantity).
-- Macro: table_name.
UPDATE vndrel30_contract_item ci SET
    quantity_to_date = round((coalesce(ci.quantity_to_date, 0) + coalesce((SELECT sum(vndrel30_order_item_quantity(t.contract_id, t.item, t.ticket_unit, t.conversion_factor_2, t.net, t.net_3, t.item_qty))
        FROM "&table_name" t WHERE t.contract_id = ci.contract_id AND t.item = ci.item AND t.parent_serial_number = -2), 0))::numeric, 2),
    quantity_today = CASE WHEN coalesce(ci.loads_today, 0) > 0 THEN round((coalesce(ci.quantity_today, 0) + coalesce((SELECT sum(vndrel30_order_item_quantity(t.contract_id, t.item, t.ticket_unit, t.conversion_factor_2, t.net, t.net_3, t.item_qty))
        FROM "&table_name" t WHERE t.contract_id = ci.contract_id AND t.item = ci.item AND t.parent_serial_number = -2
          AND t.ticket_date::date = ci.date_last_load), 0))::numeric, 2) ELSE ci.quantity_today END
WHERE ci.invoice_unit = :unit_id OR (ci.contract_id = :contract_id AND ci.item = :item) OR :every_item = 1;
