-- Version: 1
-- Files kept with a ticket: camera snapshots and documents.
CREATE TABLE IF NOT EXISTS "&table_name" (
    row_id INTEGER NOT NULL AUTO_INCREMENT PRIMARY KEY,
    ml_uuid VARCHAR(38),
    serial_number INTEGER NOT NULL,
    created DATETIME,
    mime_type VARCHAR(100),
    attachment_data LONGBLOB,
    source_file_name VARCHAR(255),
    last_modified TIMESTAMP NULL DEFAULT CURRENT_TIMESTAMP
);
