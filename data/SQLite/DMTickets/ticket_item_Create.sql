-- Version: 3
-- The item lines of a retail sale, one per material sold; parent_serial_number is the serial
-- number of the sale. Each line has its own scale weights (gross, tare, net), the same weights
-- in the unit it is sold in (item_qty, item_tare, item_net), its price and taxes, and copies of
-- its weights in the ticket unit; priced_for_contract is the order its price was last taken for
-- (empty: none, the material's price), so that a sale stored with another order owes its lines
-- their pricing until they are priced for it.
CREATE TABLE IF NOT EXISTS "&table_name" (
    serial_number INTEGER PRIMARY KEY AUTOINCREMENT,
    ml_uuid VARCHAR(38),
    parent_serial_number INTEGER NOT NULL,
    ticket_number INTEGER,
    ticket_date TIMESTAMP,
    ticket_date_date DATE,
    time_in TIMESTAMP,
    item VARCHAR(30),
    material_code VARCHAR(30),
    item_description VARCHAR(60),
    shipto_note TEXT,
    gross INTEGER DEFAULT 0,
    tare INTEGER DEFAULT 0,
    net INTEGER DEFAULT 0,
    net_3 REAL,
    ticket_unit VARCHAR(10),
    item_uom VARCHAR(10),
    conversion_factor_1 REAL,
    conversion_factor_2 REAL,
    item_qty REAL,
    item_tare REAL,
    item_net REAL,
    item_rate REAL,
    item_discount_pct REAL,
    item_discount_unit_price REAL,
    item_sub_total REAL,
    item_taxes_payable VARCHAR(255),
    item_tax_total REAL,
    item_total REAL,
    priced_for_contract VARCHAR(30),
    ticket_gross INTEGER,
    ticket_tare INTEGER,
    ticket_net INTEGER,
    ticket_trailer_1_tare INTEGER,
    ticket_trailer_2_tare INTEGER,
    ticket_total_tare INTEGER,
    last_modified TIMESTAMP DEFAULT CURRENT_TIMESTAMP
);
