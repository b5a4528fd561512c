-- Version: 1
-- The purchase-order pick list is read from this index at every change of the ticket's customer
-- or order, instead of a pass over every ticket the table holds.
CREATE INDEX IF NOT EXISTS "&index_by_customer" ON "&table_name" (customer_id, purchase_order);
