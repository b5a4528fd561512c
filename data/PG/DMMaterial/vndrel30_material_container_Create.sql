-- Version: 1
-- The containers of a material, with their tare and quantity.
CREATE TABLE IF NOT EXISTS vndrel30_material_container (
    row_id SERIAL PRIMARY KEY,
    material_row_id INTEGER NOT NULL,
    description VARCHAR(60),
    tare INTEGER DEFAULT 0,
    qty DOUBLE PRECISION DEFAULT 0
);
