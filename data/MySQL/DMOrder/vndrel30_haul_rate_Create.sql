-- Version: 1
-- The order zones: the haul rates of an order per zone and vehicle type.
CREATE TABLE IF NOT EXISTS vndrel30_haul_rate (
    row_id INTEGER NOT NULL AUTO_INCREMENT PRIMARY KEY,
    contract_row_id INTEGER,
    contract_id VARCHAR(24),
    zone VARCHAR(24),
    vehicle_type VARCHAR(20),
    description VARCHAR(80),
    parent_name VARCHAR(60),
    charge_unit VARCHAR(10),
    charge_rate DOUBLE DEFAULT 0,
    charge_fee DOUBLE DEFAULT 0,
    minimum_charge DOUBLE DEFAULT 0,
    minimum_quantity DOUBLE DEFAULT 0,
    pr_rule_name VARCHAR(40),
    pct_discount DOUBLE DEFAULT 0,
    unit_price_discount DOUBLE DEFAULT 0,
    pay_unit VARCHAR(10),
    pay_rate DOUBLE DEFAULT 0,
    pay_fee DOUBLE DEFAULT 0,
    charge_code VARCHAR(30),
    pay_code VARCHAR(30),
    taxes_payable VARCHAR(200)
);
