-- Version: 1
-- The payments of a ticket paid at the scale.
CREATE TABLE IF NOT EXISTS "&table_name" (
    row_id SERIAL PRIMARY KEY,
    ml_uuid VARCHAR(38),
    serial_number INTEGER NOT NULL,
    payment_date TIMESTAMP,
    payment_method VARCHAR(30),
    payment_reference VARCHAR(60),
    payment_amount DOUBLE PRECISION,
    last_modified TIMESTAMP DEFAULT CURRENT_TIMESTAMP
);
