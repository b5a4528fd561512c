-- Version: 1
-- The units weights are shown and priced in (unit_type 1 weight, 2 quantity). The unit sets
-- of the locales (en-US imperial, en-CA metric) fill it.
IF NOT EXISTS (SELECT * FROM SYS.SYSTABLE WHERE table_name = 'vndrel30_measurement_unit') THEN
CREATE TABLE "dba".vndrel30_measurement_unit (
    row_id INTEGER NOT NULL DEFAULT AUTOINCREMENT PRIMARY KEY,
    unit_id VARCHAR(10) NOT NULL UNIQUE,
    description VARCHAR(60),
    unit_type INTEGER NOT NULL DEFAULT 1,
    grad_size DOUBLE DEFAULT 1,
    unit_label_1 VARCHAR(20),
    conversion_factor_1 DOUBLE DEFAULT 1,
    rounding_precision_1 DOUBLE DEFAULT 1,
    unit_label_2 VARCHAR(20),
    conversion_factor_2 DOUBLE,
    rounding_precision_2 DOUBLE
)
END IF;
