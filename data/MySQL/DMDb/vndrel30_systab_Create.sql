-- Version: 1
-- The schema register: one row per schema object made, or script run, from a script file.
CREATE TABLE IF NOT EXISTS vndrel30_systab (
    row_id INTEGER NOT NULL AUTO_INCREMENT PRIMARY KEY,
    table_name VARCHAR(128) NOT NULL,
    object_type INTEGER NOT NULL,
    object_name VARCHAR(255) NOT NULL,
    version VARCHAR(40),
    last_modified DATETIME,
    remarks VARCHAR(255)
);
