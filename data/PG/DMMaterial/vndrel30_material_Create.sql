-- Version: 1
-- The materials sold, bought or moved by weight, with their units, prices, costs and taxes.
CREATE TABLE IF NOT EXISTS vndrel30_material (
    row_id SERIAL PRIMARY KEY,
    material_code VARCHAR(24) NOT NULL UNIQUE,
    description VARCHAR(80),
    parent_name VARCHAR(60),
    source VARCHAR(20),
    ticket_table VARCHAR(40),
    ticket_unit VARCHAR(10),
    print_ticket INTEGER DEFAULT 1,
    print_barcode INTEGER DEFAULT 0,
    invoice_unit VARCHAR(10),
    unit_price DOUBLE PRECISION DEFAULT 0,
    additional_fee DOUBLE PRECISION DEFAULT 0,
    minimum_charge DOUBLE PRECISION DEFAULT 0,
    cost_unit VARCHAR(10),
    cost_rate DOUBLE PRECISION DEFAULT 0,
    cost_fee DOUBLE PRECISION DEFAULT 0,
    charge_code VARCHAR(30),
    cost_code VARCHAR(30),
    taxes_payable VARCHAR(200)
);
