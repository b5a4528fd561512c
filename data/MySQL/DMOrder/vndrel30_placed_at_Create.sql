-- Version: 1
-- The first list of named locations of an order (Location 1).
CREATE TABLE IF NOT EXISTS vndrel30_placed_at (
    row_id INTEGER NOT NULL AUTO_INCREMENT PRIMARY KEY,
    contract_row_id INTEGER,
    contract_id VARCHAR(24),
    description VARCHAR(80),
    ticket_date DATETIME,
    location_latitude DOUBLE,
    location_longitude DOUBLE
);
