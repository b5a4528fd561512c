-- Version: 1
-- The signature of the driver of a ticket.
CREATE TABLE IF NOT EXISTS "&table_name" (
    row_id INTEGER NOT NULL AUTO_INCREMENT PRIMARY KEY,
    ml_uuid VARCHAR(38),
    serial_number INTEGER NOT NULL,
    image_driver_signature LONGBLOB,
    last_modified TIMESTAMP NULL DEFAULT CURRENT_TIMESTAMP
);
