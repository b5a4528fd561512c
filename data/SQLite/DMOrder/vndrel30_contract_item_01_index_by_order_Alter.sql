-- Version: 1
-- Every script that prices a ticket finds its order item by order and item code, once a ticket.
CREATE INDEX IF NOT EXISTS vndrel30_contract_item_by_order ON vndrel30_contract_item (contract_id, item);
