-- Version: 1
-- The second list of named locations of an order (Location 2), each of one item.
CREATE TABLE IF NOT EXISTS vndrel30_station (
    row_id INTEGER NOT NULL AUTO_INCREMENT PRIMARY KEY,
    contract_row_id INTEGER,
    contract_id VARCHAR(24),
    item VARCHAR(24),
    description VARCHAR(80),
    ticket_date DATETIME
);
