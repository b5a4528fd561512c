-- Version: 1
-- The drivers, each of the carrier that employs them.
CREATE TABLE IF NOT EXISTS vndrel30_driver (
    row_id INTEGER NOT NULL AUTO_INCREMENT PRIMARY KEY,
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
