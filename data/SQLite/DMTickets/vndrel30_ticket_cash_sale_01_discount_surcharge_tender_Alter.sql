-- Version: 1
-- A cash sale keeps each line's money discount per unit and its surcharge (a fraction of the
-- unit price), and the money the customer handed over.
ALTER TABLE vndrel30_ticket_cash_sale ADD COLUMN material_unit_price_discount REAL DEFAULT 0;
ALTER TABLE vndrel30_ticket_cash_sale ADD COLUMN material_pct_surcharge REAL DEFAULT 0;
ALTER TABLE vndrel30_ticket_cash_sale ADD COLUMN delivery_unit_price_discount REAL DEFAULT 0;
ALTER TABLE vndrel30_ticket_cash_sale ADD COLUMN delivery_pct_surcharge REAL DEFAULT 0;
ALTER TABLE vndrel30_ticket_cash_sale ADD COLUMN amount_tendered REAL DEFAULT 0;
