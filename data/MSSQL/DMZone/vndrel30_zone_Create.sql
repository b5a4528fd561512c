-- Version: 1
-- The haul zones, one price row per zone and vehicle type.
IF OBJECT_ID(N'dba.vndrel30_zone', N'U') IS NULL
CREATE TABLE "dba".vndrel30_zone (
    row_id INTEGER IDENTITY(1,1) PRIMARY KEY,
    zone VARCHAR(24) NOT NULL,
    vehicle_type VARCHAR(20) NOT NULL,
    description VARCHAR(80),
    parent_name VARCHAR(60),
    charge_unit VARCHAR(10),
    charge_rate FLOAT DEFAULT 0,
    charge_fee FLOAT DEFAULT 0,
    minimum_charge FLOAT DEFAULT 0,
    minimum_quantity FLOAT DEFAULT 0,
    pay_unit VARCHAR(10),
    pay_rate FLOAT DEFAULT 0,
    pay_fee FLOAT DEFAULT 0,
    charge_code VARCHAR(30),
    pay_code VARCHAR(30),
    taxes_payable VARCHAR(200)
);
