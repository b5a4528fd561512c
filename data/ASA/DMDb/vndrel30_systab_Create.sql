-- Version: 1
-- The schema register: one row per schema object made, or script run, from a script file.
IF NOT EXISTS (SELECT * FROM SYS.SYSTABLE WHERE table_name = 'vndrel30_systab') THEN
CREATE TABLE "dba".vndrel30_systab (
    row_id INTEGER NOT NULL DEFAULT AUTOINCREMENT PRIMARY KEY,
    table_name VARCHAR(128) NOT NULL,
    object_type INTEGER NOT NULL,
    object_name VARCHAR(255) NOT NULL,
    version VARCHAR(40),
    last_modified TIMESTAMP,
    remarks VARCHAR(255)
)
END IF;
