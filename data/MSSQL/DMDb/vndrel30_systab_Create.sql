-- Version: 1
-- The schema register: one row per schema object made, or script run, from a script file.
IF OBJECT_ID(N'dba.vndrel30_systab', N'U') IS NULL
CREATE TABLE "dba".vndrel30_systab (
    row_id INTEGER IDENTITY(1,1) PRIMARY KEY,
    table_name NVARCHAR(128) NOT NULL,
    object_type INTEGER NOT NULL,
    object_name NVARCHAR(255) NOT NULL,
    version NVARCHAR(40),
    last_modified DATETIME2(0),
    remarks NVARCHAR(255)
);
