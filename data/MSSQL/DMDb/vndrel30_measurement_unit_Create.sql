-- Version: 1
-- The units weights are shown and priced in (unit_type 1 weight, 2 quantity). The unit sets
-- of the locales (en-US imperial, en-CA metric) fill it.
IF OBJECT_ID(N'dba.vndrel30_measurement_unit', N'U') IS NULL
CREATE TABLE "dba".vndrel30_measurement_unit (
    row_id INTEGER IDENTITY(1,1) PRIMARY KEY,
    unit_id NVARCHAR(10) NOT NULL UNIQUE,
    description NVARCHAR(60),
    unit_type INTEGER NOT NULL DEFAULT 1,
    grad_size FLOAT DEFAULT 1,
    unit_label_1 NVARCHAR(20),
    conversion_factor_1 FLOAT DEFAULT 1,
    rounding_precision_1 FLOAT DEFAULT 1,
    unit_label_2 NVARCHAR(20),
    conversion_factor_2 FLOAT,
    rounding_precision_2 FLOAT
);
