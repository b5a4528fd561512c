-- Version: 1
-- The site own companies, named by tickets and customers by their company code.
CREATE TABLE IF NOT EXISTS vndrel30_company_info (
    row_id INTEGER PRIMARY KEY AUTOINCREMENT,
    company_id VARCHAR(20) NOT NULL UNIQUE,
    name VARCHAR(60),
    addr1 VARCHAR(60),
    addr2 VARCHAR(60),
    city VARCHAR(40),
    province VARCHAR(30),
    postal_code VARCHAR(12),
    phone1_description VARCHAR(30),
    phone1 VARCHAR(30),
    phone2_description VARCHAR(30),
    phone2 VARCHAR(30),
    contact_email VARCHAR(100),
    website VARCHAR(100),
    print_ticket_heading INTEGER DEFAULT 0,
    logo_image BLOB,
    location_latitude REAL,
    location_longitude REAL,
    gst_registration VARCHAR(30),
    email VARCHAR(100)
);
