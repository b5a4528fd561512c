-- Version: 1
-- The containers weighed with a ticket.
CREATE TABLE IF NOT EXISTS "&table_name" (
    row_id INTEGER PRIMARY KEY AUTOINCREMENT,
    ml_uuid VARCHAR(38),
    serial_number INTEGER NOT NULL,
    description VARCHAR(60),
    qty REAL DEFAULT 1,
    tare REAL DEFAULT 0,
    last_modified TIMESTAMP DEFAULT CURRENT_TIMESTAMP
);
