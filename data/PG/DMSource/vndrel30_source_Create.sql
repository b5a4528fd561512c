-- Version: 1
-- The sources loads come from (pits, yards), by their code.
CREATE TABLE IF NOT EXISTS vndrel30_source (
    row_id SERIAL PRIMARY KEY,
    source VARCHAR(20) NOT NULL UNIQUE,
    description VARCHAR(80),
    location_latitude DOUBLE PRECISION,
    location_longitude DOUBLE PRECISION
);
