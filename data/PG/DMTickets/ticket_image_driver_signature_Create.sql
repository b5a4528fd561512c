-- Version: 1
-- The signature of the driver of a ticket.
CREATE TABLE IF NOT EXISTS "&table_name" (
    row_id SERIAL PRIMARY KEY,
    ml_uuid VARCHAR(38),
    serial_number INTEGER NOT NULL,
    image_driver_signature BYTEA,
    last_modified TIMESTAMP DEFAULT CURRENT_TIMESTAMP
);
