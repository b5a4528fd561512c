-- Version: 1
-- The item lines of a retail ticket; parent_serial_number is the serial number of the ticket.
CREATE TABLE IF NOT EXISTS "&table_name" (
    row_id INTEGER PRIMARY KEY AUTOINCREMENT,
    ml_uuid VARCHAR(38),
    parent_serial_number INTEGER NOT NULL,
    item VARCHAR(30),
    material_code VARCHAR(30),
    description VARCHAR(60),
    item_qty REAL,
    item_uom VARCHAR(10),
    gross INTEGER DEFAULT 0,
    tare INTEGER DEFAULT 0,
    net INTEGER DEFAULT 0,
    ticket_unit VARCHAR(10),
    item_rate REAL,
    item_discount_pct REAL,
    item_discount_unit_price REAL,
    item_sub_total REAL,
    item_taxes_payable VARCHAR(255),
    item_tax_total REAL,
    item_total REAL,
    last_modified TIMESTAMP DEFAULT CURRENT_TIMESTAMP
);
