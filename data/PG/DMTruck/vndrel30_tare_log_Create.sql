-- Version: 1
-- Tares as they were stored, kept for the record.
CREATE TABLE IF NOT EXISTS vndrel30_tare_log (
    row_id SERIAL PRIMARY KEY,
    truck_id VARCHAR(24),
    tare INTEGER,
    trailer_1_tare INTEGER,
    trailer_2_tare INTEGER,
    total_tare INTEGER,
    manual_tare INTEGER,
    tare_date TIMESTAMP
);
