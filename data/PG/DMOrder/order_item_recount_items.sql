-- How many order items a recount selects, as order_item_recount_reset.sql selects them: none
-- leaves the ticket tables unread.
SELECT COUNT(*) FROM vndrel30_contract_item
WHERE invoice_unit = :unit_id OR (contract_id = :contract_id AND item = :item) OR :every_item = 1;
