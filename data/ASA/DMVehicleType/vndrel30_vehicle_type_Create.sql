-- Version: 1
-- The kinds of vehicle that haul material, with their default haul charge and pay.
CREATE TABLE IF NOT EXISTS "dba".vndrel30_vehicle_type (
    row_id INTEGER NOT NULL DEFAULT AUTOINCREMENT PRIMARY KEY,
    type VARCHAR(20) NOT NULL UNIQUE,
    description VARCHAR(60),
    charge_unit VARCHAR(10),
    charge_rate DOUBLE DEFAULT 0,
    charge_fee DOUBLE DEFAULT 0,
    minimum_charge DOUBLE DEFAULT 0,
    minimum_quantity DOUBLE DEFAULT 0,
    pay_unit VARCHAR(10),
    pay_rate DOUBLE DEFAULT 0,
    pay_fee DOUBLE DEFAULT 0,
    charge_code VARCHAR(30),
    pay_code VARCHAR(30)
);
