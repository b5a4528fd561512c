-- Version: 1
-- Tares as they were stored, kept for the record.
IF OBJECT_ID(N'dba.vndrel30_tare_log', N'U') IS NULL
CREATE TABLE "dba".vndrel30_tare_log (
    row_id INTEGER IDENTITY(1,1) PRIMARY KEY,
    truck_id VARCHAR(24),
    tare INTEGER,
    trailer_1_tare INTEGER,
    trailer_2_tare INTEGER,
    total_tare INTEGER,
    manual_tare INTEGER,
    tare_date DATETIME2(0)
);
