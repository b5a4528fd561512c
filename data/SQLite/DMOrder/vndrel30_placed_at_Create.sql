-- Version: 1
-- The first list of named locations of an order (Location 1).
CREATE TABLE IF NOT EXISTS vndrel30_placed_at (
    row_id INTEGER PRIMARY KEY AUTOINCREMENT,
    contract_row_id INTEGER,
    contract_id VARCHAR(24),
    description VARCHAR(80),
    ticket_date TIMESTAMP,
    location_latitude REAL,
    location_longitude REAL
);
