-- Version: 1
-- A weighed-in load holds its truck, trailers and customer as long as the trucks and customers
-- lists keep them (24 characters, not 20).
ALTER TABLE vndrel30_weighed_in
    MODIFY COLUMN truck_id VARCHAR(24),
    MODIFY COLUMN trailer_1 VARCHAR(24),
    MODIFY COLUMN trailer_2 VARCHAR(24),
    MODIFY COLUMN customer_id VARCHAR(24);
