-- Version: 1
-- The destinations loads go to; a ticket keeps the description.
IF OBJECT_ID(N'dba.vndrel30_destination', N'U') IS NULL
CREATE TABLE "dba".vndrel30_destination (
    row_id INTEGER IDENTITY(1,1) PRIMARY KEY,
    description VARCHAR(80),
    location_latitude FLOAT,
    location_longitude FLOAT
);
