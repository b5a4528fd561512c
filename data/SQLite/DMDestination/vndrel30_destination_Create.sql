-- Version: 1
-- The destinations loads go to; a ticket keeps the description.
CREATE TABLE IF NOT EXISTS vndrel30_destination (
    row_id INTEGER PRIMARY KEY AUTOINCREMENT,
    description VARCHAR(80),
    location_latitude REAL,
    location_longitude REAL
);
