-- Version: 1
-- A cash sale keeps each line's money discount per unit and its surcharge (a fraction of the
-- unit price), and the money the customer handed over.
ALTER TABLE vndrel30_ticket_cash_sale ADD COLUMN IF NOT EXISTS material_unit_price_discount DOUBLE PRECISION DEFAULT 0;
ALTER TABLE vndrel30_ticket_cash_sale ADD COLUMN IF NOT EXISTS material_pct_surcharge DOUBLE PRECISION DEFAULT 0;
ALTER TABLE vndrel30_ticket_cash_sale ADD COLUMN IF NOT EXISTS delivery_unit_price_discount DOUBLE PRECISION DEFAULT 0;
ALTER TABLE vndrel30_ticket_cash_sale ADD COLUMN IF NOT EXISTS delivery_pct_surcharge DOUBLE PRECISION DEFAULT 0;
ALTER TABLE vndrel30_ticket_cash_sale ADD COLUMN IF NOT EXISTS amount_tendered DOUBLE PRECISION DEFAULT 0;
