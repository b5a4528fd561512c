-- Version: 1
-- The destinations loads go to; a ticket keeps the description.
CREATE TABLE IF NOT EXISTS vndrel30_destination (
    row_id SERIAL PRIMARY KEY,
    description VARCHAR(80),
    location_latitude DOUBLE PRECISION,
    location_longitude DOUBLE PRECISION
);
