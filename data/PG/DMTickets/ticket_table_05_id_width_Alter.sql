-- Version: 1
-- A ticket holds its truck, carrier, trailers and customer as long as the trucks, carriers and
-- customers lists keep them (24 characters, not 20).
ALTER TABLE "&table_name"
    ALTER COLUMN truck_id TYPE VARCHAR(24),
    ALTER COLUMN carrier_id TYPE VARCHAR(24),
    ALTER COLUMN trailer_1 TYPE VARCHAR(24),
    ALTER COLUMN trailer_2 TYPE VARCHAR(24),
    ALTER COLUMN carrier_id_trailer_1 TYPE VARCHAR(24),
    ALTER COLUMN carrier_id_trailer_2 TYPE VARCHAR(24),
    ALTER COLUMN customer_id TYPE VARCHAR(24);
