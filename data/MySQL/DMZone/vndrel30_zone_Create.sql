-- Version: 1
-- The haul zones, one price row per zone and vehicle type.
CREATE TABLE IF NOT EXISTS vndrel30_zone (
    row_id INTEGER NOT NULL AUTO_INCREMENT PRIMARY KEY,
    zone VARCHAR(24) NOT NULL,
    vehicle_type VARCHAR(20) NOT NULL,
    description VARCHAR(80),
    parent_name VARCHAR(60),
    charge_unit VARCHAR(10),
    charge_rate DOUBLE DEFAULT 0,
    charge_fee DOUBLE DEFAULT 0,
    minimum_charge DOUBLE DEFAULT 0,
    minimum_quantity DOUBLE DEFAULT 0,
    pay_unit VARCHAR(10),
    pay_rate DOUBLE DEFAULT 0,
    pay_fee DOUBLE DEFAULT 0,
    charge_code VARCHAR(30),
    pay_code VARCHAR(30),
    taxes_payable VARCHAR(200)
);
