-- Version: 1
-- The kinds of vehicle that haul material, with their default haul charge and pay.
CREATE TABLE IF NOT EXISTS vndrel30_vehicle_type (
    row_id SERIAL PRIMARY KEY,
    type VARCHAR(20) NOT NULL UNIQUE,
    description VARCHAR(60),
    charge_unit VARCHAR(10),
    charge_rate DOUBLE PRECISION DEFAULT 0,
    charge_fee DOUBLE PRECISION DEFAULT 0,
    minimum_charge DOUBLE PRECISION DEFAULT 0,
    minimum_quantity DOUBLE PRECISION DEFAULT 0,
    pay_unit VARCHAR(10),
    pay_rate DOUBLE PRECISION DEFAULT 0,
    pay_fee DOUBLE PRECISION DEFAULT 0,
    charge_code VARCHAR(30),
    pay_code VARCHAR(30)
);
