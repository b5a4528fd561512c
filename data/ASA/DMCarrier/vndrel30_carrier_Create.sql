-- Version: 1
-- The carriers that own trucks (a truck owner is a carrier id) and employ drivers.
CREATE TABLE IF NOT EXISTS "dba".vndrel30_carrier (
    row_id INTEGER NOT NULL DEFAULT AUTOINCREMENT PRIMARY KEY,
    carrier_id VARCHAR(24) NOT NULL UNIQUE,
    name VARCHAR(60),
    addr1 VARCHAR(60),
    addr2 VARCHAR(60),
    city VARCHAR(40),
    province VARCHAR(30),
    postal_code VARCHAR(12),
    location_latitude DOUBLE,
    location_longitude DOUBLE,
    phone1_description VARCHAR(30),
    phone1 VARCHAR(30),
    phone2_description VARCHAR(30),
    phone2 VARCHAR(30),
    contact_name VARCHAR(60),
    contact_email VARCHAR(100),
    contact_other VARCHAR(100)
);
