-- Version: 1
-- The materials sold, bought or moved by weight, with their units, prices, costs and taxes.
IF OBJECT_ID(N'dba.vndrel30_material', N'U') IS NULL
CREATE TABLE "dba".vndrel30_material (
    row_id INTEGER IDENTITY(1,1) PRIMARY KEY,
    material_code VARCHAR(24) NOT NULL UNIQUE,
    description VARCHAR(80),
    parent_name VARCHAR(60),
    source VARCHAR(20),
    ticket_table VARCHAR(40),
    ticket_unit VARCHAR(10),
    print_ticket INTEGER DEFAULT 1,
    print_barcode INTEGER DEFAULT 0,
    invoice_unit VARCHAR(10),
    unit_price FLOAT DEFAULT 0,
    additional_fee FLOAT DEFAULT 0,
    minimum_charge FLOAT DEFAULT 0,
    cost_unit VARCHAR(10),
    cost_rate FLOAT DEFAULT 0,
    cost_fee FLOAT DEFAULT 0,
    charge_code VARCHAR(30),
    cost_code VARCHAR(30),
    taxes_payable VARCHAR(200)
);
