-- Version: 1
-- The sources loads come from (pits, yards), by their code.
IF OBJECT_ID(N'dba.vndrel30_source', N'U') IS NULL
CREATE TABLE "dba".vndrel30_source (
    row_id INTEGER IDENTITY(1,1) PRIMARY KEY,
    source VARCHAR(20) NOT NULL UNIQUE,
    description VARCHAR(80),
    location_latitude FLOAT,
    location_longitude FLOAT
);
