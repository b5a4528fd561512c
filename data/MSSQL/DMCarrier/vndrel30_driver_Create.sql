-- Version: 1
-- The drivers, each of the carrier that employs them.
IF OBJECT_ID(N'dba.vndrel30_driver', N'U') IS NULL
CREATE TABLE "dba".vndrel30_driver (
    row_id INTEGER IDENTITY(1,1) PRIMARY KEY,
    driver_id VARCHAR(24) NOT NULL,
    carrier_id VARCHAR(24),
    name VARCHAR(60),
    city VARCHAR(40),
    province VARCHAR(30),
    postal_code VARCHAR(12),
    phone1_description VARCHAR(30),
    phone1 VARCHAR(30),
    phone2_description VARCHAR(30),
    phone2 VARCHAR(30),
    contact_name VARCHAR(60),
    contact_email VARCHAR(100),
    contact_other VARCHAR(100)
);
