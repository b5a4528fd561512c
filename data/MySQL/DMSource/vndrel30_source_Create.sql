-- Version: 1
-- The sources loads come from (pits, yards), by their code.
CREATE TABLE IF NOT EXISTS vndrel30_source (
    row_id INTEGER NOT NULL AUTO_INCREMENT PRIMARY KEY,
    source VARCHAR(20) NOT NULL UNIQUE,
    description VARCHAR(80),
    location_latitude DOUBLE,
    location_longitude DOUBLE
);
