-- Version: 1
-- The kinds of vehicle that haul material, with their default haul charge and pay.
IF OBJECT_ID(N'dba.vndrel30_vehicle_type', N'U') IS NULL
CREATE TABLE "dba".vndrel30_vehicle_type (
    row_id INTEGER IDENTITY(1,1) PRIMARY KEY,
    type VARCHAR(20) NOT NULL UNIQUE,
    description VARCHAR(60),
    charge_unit VARCHAR(10),
    charge_rate FLOAT DEFAULT 0,
    charge_fee FLOAT DEFAULT 0,
    minimum_charge FLOAT DEFAULT 0,
    minimum_quantity FLOAT DEFAULT 0,
    pay_unit VARCHAR(10),
    pay_rate FLOAT DEFAULT 0,
    pay_fee FLOAT DEFAULT 0,
    charge_code VARCHAR(30),
    pay_code VARCHAR(30)
);
