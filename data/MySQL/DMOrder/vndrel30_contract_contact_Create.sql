-- Version: 1
-- The contacts of the orders.
CREATE TABLE IF NOT EXISTS vndrel30_contract_contact (
    row_id INTEGER NOT NULL AUTO_INCREMENT PRIMARY KEY,
    contract_row_id INTEGER,
    salutation VARCHAR(20),
    first_name VARCHAR(40),
    middle_name VARCHAR(40),
    last_name VARCHAR(40),
    job_title VARCHAR(60),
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
    method VARCHAR(30),
    other VARCHAR(100),
    remarks VARCHAR(255),
    email_ticket INTEGER DEFAULT 0,
    email_ticket_via INTEGER DEFAULT 0
);
