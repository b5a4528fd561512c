-- Version: 1
-- The containers of a material, with their tare and quantity.
CREATE TABLE IF NOT EXISTS "dba".vndrel30_material_container (
    row_id INTEGER NOT NULL DEFAULT AUTOINCREMENT PRIMARY KEY,
    material_row_id INTEGER NOT NULL,
    description VARCHAR(60),
    tare INTEGER DEFAULT 0,
    qty DOUBLE DEFAULT 0
);
