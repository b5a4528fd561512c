-- Version: 1
-- A ticket holds its truck, carrier, trailers and customer as long as the trucks, carriers and
-- customers lists keep them (24 characters, not 20).
ALTER TABLE "&table_name"
    MODIFY COLUMN truck_id VARCHAR(24),
    MODIFY COLUMN carrier_id VARCHAR(24),
    MODIFY COLUMN trailer_1 VARCHAR(24),
    MODIFY COLUMN trailer_2 VARCHAR(24),
    MODIFY COLUMN carrier_id_trailer_1 VARCHAR(24),
    MODIFY COLUMN carrier_id_trailer_2 VARCHAR(24),
    MODIFY COLUMN customer_id VARCHAR(24);
