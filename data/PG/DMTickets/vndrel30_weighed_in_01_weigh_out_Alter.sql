-- Version: 1
-- A weighed-in load keeps its weigh-out: the weight and time out, the quantity weighed in and
-- the serial number of the ticket it became, which the printed ticket's inbound list reads.
ALTER TABLE vndrel30_weighed_in ADD COLUMN IF NOT EXISTS weight_out INTEGER;
ALTER TABLE vndrel30_weighed_in ADD COLUMN IF NOT EXISTS time_out TIMESTAMP;
ALTER TABLE vndrel30_weighed_in ADD COLUMN IF NOT EXISTS qty_in NUMERIC(18,4);
ALTER TABLE vndrel30_weighed_in ADD COLUMN IF NOT EXISTS serial_number INTEGER;
