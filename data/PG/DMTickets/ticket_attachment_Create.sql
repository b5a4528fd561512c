-- Version: 1
-- Files kept with a ticket: camera snapshots and documents.
CREATE TABLE IF NOT EXISTS "&table_name" (
    row_id SERIAL PRIMARY KEY,
    ml_uuid VARCHAR(38),
    serial_number INTEGER NOT NULL,
    created TIMESTAMP,
    mime_type VARCHAR(100),
    attachment_data BYTEA,
    source_file_name VARCHAR(255),
    last_modified TIMESTAMP DEFAULT CURRENT_TIMESTAMP
);
