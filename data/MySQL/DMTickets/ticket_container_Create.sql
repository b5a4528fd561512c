-- Version: 1
-- The containers weighed with a ticket.
CREATE TABLE IF NOT EXISTS "&table_name" (
    row_id INTEGER NOT NULL AUTO_INCREMENT PRIMARY KEY,
    ml_uuid VARCHAR(38),
    serial_number INTEGER NOT NULL,
    description VARCHAR(60),
    qty DOUBLE DEFAULT 1,
    tare DOUBLE DEFAULT 0,
    last_modified TIMESTAMP NULL DEFAULT CURRENT_TIMESTAMP
);
