-- Version: 1
-- The ship-to addresses of the customers.
CREATE TABLE IF NOT EXISTS vndrel30_customer_shipping (
    row_id SERIAL PRIMARY KEY,
    customer_row_id INTEGER NOT NULL,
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
    contact_name VARCHAR(60),
    contact_email VARCHAR(100),
    contact_other VARCHAR(100),
    email_ticket INTEGER DEFAULT 0,
    email_ticket_via INTEGER DEFAULT 0
);
