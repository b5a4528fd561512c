-- Version: 1
-- The containers weighed with a ticket.
CREATE TABLE IF NOT EXISTS "&table_name" (
    row_id SERIAL PRIMARY KEY,
    ml_uuid VARCHAR(38),
    serial_number INTEGER NOT NULL,
    description VARCHAR(60),
    qty DOUBLE PRECISION DEFAULT 1,
    tare DOUBLE PRECISION DEFAULT 0,
    last_modified TIMESTAMP DEFAULT CURRENT_TIMESTAMP
);
